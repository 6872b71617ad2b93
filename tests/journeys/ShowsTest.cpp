#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/audio/ListenerManager.h"
#include "client/audio/SoundHost.h"
#include "client/camera/CameraController.h"
#include "client/data/language/LanguageContent.h"
#include "client/data/language/LanguageDataParser.h"
#include "client/data/language/LanguageManager.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/scriptapi/LuaEngineCompomentHelp.h"
#include "client/platform/device/ScreenOrientationTool.h"
#include "client/render/posteffects/AvatarBloom.h"
#include "client/scenes/battle/BattleGround.h"
#include "client/scenes/show/CampShow.h"
#include "client/scenes/show/CharacterAction.h"
#include "client/scenes/show/CharacterShow.h"
#include "client/ui/shell/UIManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/SkinnedRenderer.h"
#include "engine/gui/widgets/Component.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/TextField.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Image.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Testing;

/// The sample's heroes and battle ground, as the tour shows them.
TEST(Shows, AHeroWalksInOnTheStageAndABattleGroundIsAssembled) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.Visit("hero");
    const auto show = SceneManager::Instance()->GetSceneByType<CharacterShow>(SceneType::Character);
    ASSERT_TRUE(show->ShowCharacter());
    const Engine::Handle<Engine::Transform> body = show->ShowCharacter()->GetTransform().Find("body");
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->Owner().GetComponent<CharacterAction>());
    EXPECT_TRUE(show->CurrentBackground());
    // The show's own camera is the scene's main camera while the hero is up, and the shared one gets it back after.
    ASSERT_TRUE(Engine::Camera::Main());
    EXPECT_EQ(Engine::Camera::Main()->Owner().Name(), "ShowCamera");

    game.Visit("battle");
    const auto battle = SceneManager::Instance()->GetSceneByType<BattleGround>(SceneType::Battle);
    ASSERT_TRUE(battle->BattleCamera());
    ASSERT_TRUE(battle->ShotCamera());
    EXPECT_TRUE(Engine::Lighting::Current().fog);
    EXPECT_FALSE(Engine::Lighting::Current().lightmaps.empty());
    EXPECT_TRUE(Engine::Scene::Find("standard"));
    EXPECT_TRUE(Engine::Scene::Find("Hero_Knight"));
    SavePicture(game, "battle-close-up");
    // The rank shares one controller and its clips: each soldier reports its own strike and its own end of a blow.
    game.RunScript(R"(
        Driver.Until(function() return Battle.strikes >= 6 end, "two blows of the rank")
        local ended = 0
        for _, blows in pairs(Battle.blowsEnded) do
            ended = ended + 1
            assert(blows == 1, "a soldier's blow ended " .. blows .. " times")
        end
        assert(Battle.strikes == 6 and ended == 3, Battle.strikes .. " strikes, " .. ended .. " soldiers"))");

    game.Visit("city");
    EXPECT_EQ(Engine::Camera::Main(), CameraController::Instance().mainCamera());
    EXPECT_FALSE(Engine::Scene::Find("Soldier")) << "the battle's units leave with it";
    EXPECT_FALSE(Engine::Scene::Find("Raider"));
    EXPECT_FALSE(Engine::Scene::Find("Hero_Knight"));
    EXPECT_FALSE(Engine::Scene::Find("standard"));
    // Every battle brings its heroes on afresh, so those of the last must go with it.
    EXPECT_FALSE(Engine::Scene::Find("Hero_Knight"));
    EXPECT_FALSE(Engine::Scene::Find("Hero_Raider"));
    EXPECT_FALSE(Engine::Scene::Find("[Camera]/Camera_CloseUpShot"));
    EXPECT_EQ(game.TakeProblems(), "");
}

/// The share of the screen that is washed out to white: a stage lit too brightly shows its floor and its hero so.
double WashedOut() {
    const Engine::Image image = Engine::Screen::ReadPixels();
    size_t washed = 0;
    for (size_t at = 0; at < image.pixels.size(); at += 4)
        washed += image.pixels[at] >= 235 && image.pixels[at + 1] >= 235 && image.pixels[at + 2] >= 235;
    return static_cast<double>(washed) / static_cast<double>(image.pixels.size() / 4);
}

/// The share of the screen where `lit` is a darker copy of `bare`: every channel scaled alike by 0.3 to 0.85. Where a
/// hero is shown against the same stage without him, that is his shadow; his own figure changes colour, not only
/// brightness, and the rest stays as it was, but for a few of his pixels that happen to match.
double Shadowed(const Engine::Image& lit, const Engine::Image& bare) {
    size_t shadowed = 0;
    for (size_t at = 0; at + 3 < lit.pixels.size() && at + 3 < bare.pixels.size(); at += 4) {
        const int r = bare.pixels[at], g = bare.pixels[at + 1], b = bare.pixels[at + 2];
        if (r + g + b < 60) continue;
        const double k = static_cast<double>(lit.pixels[at] + lit.pixels[at + 1] + lit.pixels[at + 2]) / (r + g + b);
        bool alike = k >= 0.3 && k <= 0.85;
        for (int c = 0; c < 3 && alike; ++c) alike = std::abs(lit.pixels[at + c] - k * bare.pixels[at + c]) <= 12;
        shadowed += alike;
    }
    return static_cast<double>(shadowed) / static_cast<double>(lit.pixels.size() / 4);
}

// The hero's stage stands on the field that the sample's hero asks for from its first frame. Its set brought a hall of
// its own, which the field replaced only once the set had drawn it, so that a frame of the hall flashed in as the
// stage came up.
TEST(Shows, TheHerosStageShowsItsFieldFromItsFirstFrame) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(
        local set
        Reads.Prefab("Prefabs/Scene/Show/Show_2D", function() return true end, function(object) set = object end)
        Driver.Until(function() return set end, "the stage's set")
        local shown = {}
        for _, background in ipairs(set.transform:Find("BG_Root"):Children()) do
            shown[#shown + 1] = background.name
        end
        set:Destroy()
        assert(table.concat(shown, " ") == "bg_field", table.concat(shown, " ")))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// The stage names its hero; the unlock says who was unlocked, and lights the hero as the stage does.
// Middle draws a show's bloom at the share of the screen that 1280 pixels make; the screen takes the size of a new
// level only at the next frame.
TEST(Shows, AHerosBloomAtMiddleTakesItsScaleFromTheScreenThatMiddleGives) {
    Driver::Game game(SampleGame(1920, 1080));
    game.LogIn();
    game.Visit("hero");
    const Engine::Handle<Engine::Camera> camera = Engine::Camera::Main();
    ASSERT_TRUE(camera);
    const Engine::Handle<AvatarBloom> bloom = camera->GetComponent<AvatarBloom>();
    ASSERT_TRUE(bloom);
    for (const int level : {0, 1}) {
        game.RunScript(fmt::format(
            "LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0}) Driver.Frames(3)", level));
    }
    EXPECT_EQ(Engine::Screen::Width(), 1920);
    EXPECT_TRUE(bloom->Enabled());
    EXPECT_FLOAT_EQ(bloom->Scale(), 1280.0f / 1920);
    EXPECT_EQ(game.TakeProblems(), "");
}

// A stage sets its shadows up for the level when what it shows stands: its hero, the unlock's, the draw's chest or the
// lord's display. A level chosen while it is up, from the settings that lie over every scene, must leave them as the
// stage has them, not as the level gives every other scene; the city behind then casts as that level does.
TEST(Shows, ALevelChosenOnAStageKeepsItsShadowsAsTheStageHasThem) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    const auto setQuality = [&](int level) {
        game.RunScript(fmt::format(
            "LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0}) Driver.Frames(2)", level));
    };
    using Engine::ShadowQuality;
    const struct {
        const char* stop;
        ShadowQuality atMiddle;
    } stages[] = {{"hero", ShadowQuality::HardOnly},
                  {"unlock", ShadowQuality::HardOnly},
                  {"draw", ShadowQuality::Off},
                  {"lord", ShadowQuality::HardOnly}};
    const Engine::Lighting& lighting = Engine::Lighting::Current();
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.stop);
        setQuality(3);
        game.Visit(stage.stop);
        ASSERT_EQ(lighting.shadows, ShadowQuality::All);
        ASSERT_EQ(lighting.shadowDistance, 10);
        for (const int level : {2, 1, 3}) {
            setQuality(level);
            EXPECT_EQ(lighting.shadows, level >= 2 ? ShadowQuality::All : stage.atMiddle) << "at " << level;
            EXPECT_EQ(lighting.shadowDistance, 10) << "at " << level;
            if (level == 2) SavePicture(game, std::string(stage.stop) + "-high-chosen-on-stage");
        }
        game.Visit("city");
        EXPECT_EQ(lighting.shadowDistance, 250);
        EXPECT_EQ(lighting.shadows, ShadowQuality::All);
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

// A studio's scripts may switch from the hero stage with the mode that enters the new scene before the stage hides. The
// draw then casts over its own reach and the unlock draws with its own camera, though the stage hides after them; and
// the city, shown once they have gone, casts and draws as it did before the stage.
TEST(Shows, AStageSwitchedFromWithTheModeThatEntersFirstLeavesTheNewSceneItsOwn) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(
        LuaHelper.ChangeQuality(3) GameEvent.OnEvent(Event.QUALITY_CHANGED, 3) Driver.Frames(2)
        for _, scene in ipairs(Scenes.all) do
            if scene.name == "draw" or scene.name == "unlock" then scene.mode = 2 end
        end
    )");
    const Engine::Lighting& lighting = Engine::Lighting::Current();
    const Engine::Handle<Engine::Camera> shared = CameraController::Instance().mainCamera();
    game.Visit("city");
    const Engine::Lighting city = lighting;
    ASSERT_EQ(city.shadowDistance, 250);
    for (const char* over : {"draw", "unlock"}) {
        SCOPED_TRACE(over);
        game.Visit("hero");
        game.Visit(over);
        game.GetPilot().Frames(10);
        const auto hero = SceneManager::Instance()->GetSceneByType<CharacterShow>(SceneType::Character);
        ASSERT_FALSE(hero->BSceneShowed()) << "the stage has hidden";
        EXPECT_EQ(lighting.shadowDistance, 10);
        EXPECT_EQ(shared->Owner().ActiveSelf(), std::string(over) == "draw");
        SavePicture(game, std::string(over) + "-entered-over-the-stage");
        game.Visit("city");
        EXPECT_EQ(lighting.shadowDistance, city.shadowDistance);
        EXPECT_EQ(lighting.shadowResolution, city.shadowResolution);
        EXPECT_EQ(lighting.shadows, city.shadows);
        EXPECT_TRUE(shared->Owner().ActiveSelf());
        EXPECT_EQ(Engine::Camera::Main(), shared);
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

TEST(Shows, TheStageNamesItsHeroAndTheUnlockSaysWhoWasUnlocked) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(GameEvent.On("notice", function(text) said = text end))");
    game.Visit("hero");
    game.RunScript("Driver.Frames(60) assert(said == Hero.Name(200001) and said ~= '', tostring(said))");
    EXPECT_LT(WashedOut(), 0.008);
    game.Visit("unlock");
    game.RunScript(R"(Driver.Frames(60)
        assert(said == "You have unlocked Sir Aldric, Knight of the March!", tostring(said)))");
    EXPECT_LT(WashedOut(), 0.008);
    SavePicture(game, "unlock");
    // At Best the knight casts his own shadow on the plate, as a hero on the stage does: about 0.8% of the picture,
    // where a knight with no shadow of his own matches about 0.3% by chance.
    game.RunScript("LuaHelper.ChangeQuality(3) GameEvent.OnEvent(Event.QUALITY_CHANGED, 3) Driver.Frames(5)");
    const Engine::Image lit = Engine::Screen::ReadPixels();
    const auto unlock = SceneManager::Instance()->GetSceneByType<CharacterShow>(SceneType::UnLockLord);
    ASSERT_TRUE(unlock->ShowCharacter());
    unlock->ShowCharacter()->SetActive(false);
    game.RunScript("Driver.Frames(2)");
    EXPECT_GT(Shadowed(lit, Engine::Screen::ReadPixels()), 0.006);
    unlock->ShowCharacter()->SetActive(true);
    game.Visit("city");
    game.RunScript("assert(said == '', said)");
    EXPECT_EQ(game.TakeProblems(), "");
}

/// The share of the screen that is black, or nearly.
double Black(const Engine::Image& image) {
    size_t black = 0;
    for (size_t at = 0; at + 3 < image.pixels.size(); at += 4)
        black += image.pixels[at] + image.pixels[at + 1] + image.pixels[at + 2] < 30;
    return static_cast<double>(black) / static_cast<double>(image.pixels.size() / 4);
}

// The hero's stage comes at once and its hero a few frames later; the unlock has no loading screen, and shows nothing
// until its hero stands in its timeline. Whichever way the player comes, what first shows of either, once nothing
// covers the screen, is the stage with its hero: not an empty stage, nor black.
TEST(Shows, AStageFirstShowsWithItsHeroStandingOnIt) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    const struct {
        const char* from;
        const char* to;
        SceneType type;
    } ways[] = {{"city", "hero", SceneType::Character},
                {"city", "unlock", SceneType::UnLockLord},
                {"unlock", "hero", SceneType::Character},
                {"hero", "unlock", SceneType::UnLockLord}};
    for (const auto& way : ways) {
        SCOPED_TRACE(fmt::format("from the {} to the {}", way.from, way.to));
        game.Visit(way.from);
        game.GetPilot().Frames(5);
        game.RunScript(fmt::format("Scenes.Go('{}')", way.to));
        const auto stage = SceneManager::Instance()->GetSceneByType<CharacterShow>(way.type);
        int uncovered = 0;
        for (int frame = 0; frame < 150 && uncovered < 3; ++frame) {
            game.GetPilot().Frames(1);
            if (UIManager::Instance()->IsCovered()) continue;
            ++uncovered;
            const Engine::Handle<Engine::SceneObject> hero = stage->ShowCharacter();
            EXPECT_TRUE(hero && hero->ActiveInHierarchy()) << "the stage shows without its hero at frame " << frame;
            EXPECT_LT(Black(Engine::Screen::ReadPixels()), 0.5) << "black at frame " << frame;
        }
        EXPECT_EQ(uncovered, 3) << "the screen stays covered";
        game.RunScript(fmt::format("assert(Scenes.current.name == '{}', Scenes.current.name)", way.to));
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

// A translator's stray "%" in a wording that names someone shows as written, as a "%%" shows one "%": formatting it
// raised, and the notice never came.
TEST(Shows, AStrayPercentInATranslationShowsAsWritten) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    using namespace Data;
    const auto id = [](std::string_view wording) {
        return LanguageDataParser::GetLanguageStringCRC32(LanguageDataParser::SerializeStringFromShow(wording));
    };
    LanguageContent texts;
    texts.language[id("%s 已解锁！")] = "%s is 100% unlocked!";
    texts.language[id("你的领主：%s")] = "Lord %d: %s, 50%% sure%";
    LanguageManager::ResourcesInstance()->Install(texts);
    game.RunScript(R"(GameEvent.On("notice", function(text) said = text end))");
    game.Visit("unlock");
    game.RunScript(R"(Driver.Frames(60)
        assert(said == Hero.Name(200001) .. " is 100% unlocked!", tostring(said)))");
    game.Visit("lord");
    game.RunScript(R"(Driver.Frames(30)
        assert(said == "Lord %d: " .. Hero.Name(200002) .. ", 50% sure%", tostring(said)))");
    EXPECT_EQ(game.TakeProblems(), "");
}

/// A tap on the screen, and the city once the battle has led the player home.
void TapHome(Driver::Game& game) {
    game.RunScript(R"(
        Driver.Tap(160, 90)
        Driver.Until(function() return Scenes.current.name == "city" and Driver.IsInGame() end, "the city"))");
}

/// Logs in and goes to the battle with one of the client's calls that it makes put in place by `replacement`, a
/// function that may reach the call itself as `Called`; the last notice shown is kept in `said`.
void GoToBattleWithItsCall(Driver::Game& game, std::string_view call, std::string_view replacement) {
    game.LogIn();
    game.RunScript(fmt::format(R"(
        GameEvent.On("notice", function(text) said = text end)
        Called = LuaHelper.{0}
        LuaHelper.{0} = {1}
        Scenes.Go("battle"))",
                               call, replacement));
}

// The battle plays the server's report to its last round: the raiders fall, the winner is named, and a tap anywhere
// takes the player back to the city. Its rounds come a second apart in the game's time, whatever the frame rate, and
// each shot of the camera lasts long enough to watch.
TEST(Shows, ABattlePlaysItsReportToTheWinnerAndATapLeadsHome) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(
        heard, cuts = {}, {}
        GameEvent.On("notice", function(text) said = text heard[text] = heard[text] or Runtime.Time.time end)
        local function Cut(kind, shoot)
            return function(...)
                if #cuts == 0 or cuts[#cuts].kind ~= kind then cuts[#cuts + 1] = { kind = kind, at = Runtime.Time.time } end
                return shoot(...)
            end
        end
        Battle.Strike, Battle.Wide = Cut("close", Battle.Strike), Cut("wide", Battle.Wide))");
    game.Visit("battle");
    game.RunScript(R"(
        Driver.Until(function() return Battle.over end, "the battle's end")
        local losses = Battle.report.losses
        assert(Battle.round == #losses and Battle.landed > 0)
        local function Round(n) return L("第%s回合：山贼折损%s人。", n, losses[n]) end
        local apart = (heard[Round(#losses)] - heard[Round(1)]) / (#losses - 1)
        assert(math.abs(apart - 1) < 0.05, "rounds " .. apart .. " s apart")
        assert(#cuts >= 6, #cuts .. " shots")
        for n = 2, #cuts do
            local held = cuts[n].at - cuts[n - 1].at
            assert(held > 2.9, "a shot of " .. held .. " s")
        end
        for _, text in ipairs { Round(1), Round(#losses), L("石块砸在骑士的盾上！") } do
            assert(heard[text], "never said: " .. text)
        end
        for _, raider in ipairs(Battle.raiders) do assert(raider.transform.localEulerAngles.x > 45, "a raider stands") end
        assert(#Battle.raiders == 3)
        assert(Battle.units.right.transform.localEulerAngles.x > 45, "the beaten chief stands")
        assert(Battle.units.left.transform.localEulerAngles.x < 45, "the winning knight fell")
        -- The near bank begins where the water ends, at z = -2.5; a soldier's feet and shield reach half a unit round
        -- him, and from the wide camera's height he covers the water behind him unless he stands well back.
        assert(#Battle.soldiers == 3)
        for n = 1, #Battle.soldiers do
            local z = Battle.units["soldier" .. n].transform.position.z
            assert(z <= -4, "a soldier stands at the water, at z " .. z)
        end
        assert(said == L("%s 获胜！点击返回主城", L("边境守望者")), tostring(said))
        Driver.Frames(30)
        assert(Battle.round == #losses and Battle.over, "the battle went on"))");
    TapHome(game);
    EXPECT_EQ(game.TakeProblems(), "");
}

// The knight's rank's blows and the chief's stone sound their clash: the battle's bank has it, and a battle of only
// its music was silent under every hit. Strikes come at the first round and every sixth after it, and the stone lands
// three rounds after each, so five clashes by the thirteenth round hear the stone too.
TEST(Shows, ABattlesBlowsAndTheStoneAreHeard) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(
        struck = 0
        local strike = Battle.Strike
        Battle.Strike = function(...) strike(...) struck = struck + 1 end
        Scenes.Go("battle"))");
    int clashes = 0;
    int playing = 0;
    game.WaitFor(
        "five clashes",
        [&] {
            const int now = Melvane::Sound().PlayingCount("Battle_Clash");
            clashes += now > playing;
            playing = now;
            return clashes >= 5;
        },
        60);
    game.RunScript(
        "assert(struck <= 3 and Battle.landed >= 2, struck .. ' strikes, ' .. Battle.landed .. ' landings')");
    EXPECT_EQ(game.TakeProblems(), "");
}

// The hero's steps are heard while he walks in on his stage, from the stage's own bank, and no more once he stands,
// when the end of his walk is told once; nor once the stage is left in the middle of his walk. A show of only its
// music was silent under every stride.
TEST(Shows, TheHerosStepsAreHeardWhileHeWalksInAndStopWithHim) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    int steps = 0, playing = 0;
    const auto step = [&] {
        const int now = Melvane::Sound().PlayingCount("Commander_Step");
        steps += now > playing;
        playing = now;
    };
    const auto walking = [] {
        const auto show = SceneManager::Instance()->GetSceneByType<CharacterShow>(SceneType::Character);
        const auto body = show && show->ShowCharacter() ? show->ShowCharacter()->GetTransform().Find("body") : nullptr;
        const auto animator = body ? body->Owner().GetComponent<Engine::Animator>() : nullptr;
        return animator && animator->CurrentState().IsName("Walk");
    };
    // The steps begun over so many frames.
    const auto heard = [&](int frames) {
        steps = 0;
        game.WaitFor("the frames", [&, frame = 0]() mutable {
            step();
            return ++frame > frames;
        });
        return steps;
    };

    game.RunScript(R"(
        walksEnded = 0
        GameEvent.On("C_COMMANDER_ENDWALK", function() walksEnded = walksEnded + 1 end)
        Scenes.Go("hero"))");
    game.WaitFor(
        "two steps", [&] { return step(), steps >= 2; }, 60);
    // From where the player looks at him: the stage's camera is the ear, within the steps' full reach.
    const auto hero = SceneManager::Instance()->GetSceneByType<CharacterShow>(SceneType::Character)->ShowCharacter();
    EXPECT_LT(glm::distance(hero->GetTransform().Position(), Melvane::ListenerManager::DefaultListenerPosition()), 10);
    game.WaitFor(
        "the hero standing", [&] { return step(), !walking(); }, 60);
    heard(15);
    EXPECT_EQ(heard(90), 0) << "while the hero stands";
    // and the scripts hear once that his walk is over.
    game.RunScript(R"(assert(walksEnded == 1, "the walk-in ended " .. walksEnded .. " times"))");

    game.Visit("city");
    game.RunScript(R"(Scenes.Go("hero"))");
    steps = 0;
    game.WaitFor(
        "a step of the second walk", [&] { return step(), steps >= 1; }, 60);
    game.RunScript(R"(
        Scenes.Go("city")
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "city" end, "the city")
        Driver.Frames(10))");
    EXPECT_EQ(Melvane::Sound().PlayingCount("Commander_Step"), 0);
    // The city's camera is the ear again.
    EXPECT_LT(glm::distance(Melvane::ListenerManager::DefaultListenerPosition(),
                            CameraController::Instance().mainCamera()->GetTransform().Position()),
              1e-3f);
    EXPECT_EQ(heard(60), 0) << "once the stage was left";
    EXPECT_EQ(game.TakeProblems(), "");
}

// A battle whose ground has no description (a bundle that the update left out, a script that names another ground)
// is built with nothing on it: the player is told so and led home with a tap, and the fight does not begin.
TEST(Shows, ABattleWhoseGroundIsMissingSaysSoAndATapLeadsHome) {
    Driver::Game game(SampleGame(320, 180));
    GoToBattleWithItsCall(game, "ImportBattleScene", R"(function() Called("Nowhere") end)");
    game.RunScript(R"(
        Driver.Until(function() return said == L("战场未能载入。点击返回主城") end, "the word of the missing ground")
        Driver.Frames(90)
        assert(not Battle.ready and Battle.round == 0, "the fight began"))");
    TapHome(game);
    EXPECT_EQ(game.TakeProblems(), "battle scene description missing: Battle/Nowhere/Nowhere\n");
}

// The battle says that it waits for its report, and a report that never comes (the service has none, or has gone) ends
// the wait with a word and a tap home: the player is not left on a silent field. A report that comes after that is
// nobody's.
TEST(Shows, ABattleWhoseReportNeverComesSaysSoAndATapLeadsHome) {
    Driver::Game game(SampleGame(320, 180));
    GoToBattleWithItsCall(game, "SendSLGBattleHttp", R"(function(url) Called(url, "nowhere") end)");
    game.RunScript(R"(
        Driver.Until(function() return Battle.ready end, "the field")
        Driver.Frames(2)
        assert(said == L("正在等待战报……"), tostring(said))
        Driver.Until(function() return said == L("战报没有送达。点击返回主城") end, "the word of the missing report")
        LuaHelper.SendSLGBattleHttp = Called
        Called(LuaHelper.DataMgr().m_playerData.ApiUrl, "skirmish")
        Driver.Frames(60)
        assert(Battle.report == nil and Battle.round == 0, "a report that came too late began the fight"))");
    TapHome(game);
    EXPECT_EQ(game.TakeProblems(), "battleReportResponse errorCode :7\n");
}

// The service may answer a battle's report again, or answer once the battle was left: the fight under way goes on from
// the round it had reached, and a report that comes when no battle waits for one is nobody's.
TEST(Shows, ABattlesReportThatComesAgainOrOnceTheBattleWasLeftChangesNothing) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(
        reports = 0
        local onSocket = Network.OnSocket
        function Network.OnSocket(id, ...)
            onSocket(id, ...)
            if id == 9002 then reports = reports + 1 end
        end
        function AskAgain()
            local before = reports
            LuaHelper.SendSLGBattleHttp(LuaHelper.DataMgr().m_playerData.ApiUrl, "skirmish")
            Driver.Until(function() return reports > before end, "the report again")
        end)");
    game.Visit("battle");
    game.RunScript(R"(
        Driver.Until(function() return Battle.round >= 3 end, "three rounds")
        local played = Battle.round
        AskAgain()
        Driver.Frames(5)
        assert(Battle.round >= played, "the fight began again, at round " .. Battle.round .. " of " .. played))");
    game.Visit("city");
    game.RunScript(R"(
        AskAgain()
        assert(Battle.report == nil, "a report that no battle waits for is kept"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// The report says what happened and the scripts tell it: a player in Thai reads every round and the winner in Thai.
TEST(Shows, ABattleIsToldInThePlayersLanguage) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    Data::LanguageManager::ResourcesInstance()->LoadNextLanguage("th");
    game.WaitFor("the scripts to end", [] { return !LuaManager::IsRunning(); });
    game.LogIn();
    game.RunScript(R"(
        said = {}
        GameEvent.On("notice", function(text) if text ~= "" then said[#said + 1] = text end end))");
    game.Visit("battle");
    game.RunScript(R"(
        Driver.Until(function() return Battle.over end, "the battle's end")
        for _, text in ipairs(said) do
            assert(not text:find("%a") and text:find("\224[\184\185]"), "not in Thai: " .. text)
        end
        assert(#said > 24, #said .. " lines")
        assert(said[#said]:find(L("边境守望者"), 1, true), said[#said]))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// A "synchronous" read answers late while another read loads its bundle. The battle's heroes, soldiers and raiders that
// come once the player has gone home go with the battle they were read for: they stood at the top of the tree, the
// knight over the city, and the hero's placement raised a script error.
TEST(Shows, UnitsThatComeAfterTheBattleWasLeftGoWithIt) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript(kLateSyncReads);
    game.RunScript(R"(
        Scenes.Go("battle")
        Driver.Until(function() return Scenes.current.name == "battle" and Battle.ready and Driver.IsInGame() end, "the battle")
        assert(not Battle.units.left, "the knight is to come later")
        Scenes.Go("city")
        Driver.Until(function() return Scenes.current.name == "city" and Driver.IsInGame() end, "the city")
        Driver.Frames(60)
        for _, name in ipairs { "Hero_Knight", "Hero_Raider", "Soldier", "Raider" } do
            assert(not Engine.SceneObject.Find(name), name .. " stands in the city")
        end
        -- Late in the battle that asked, they take their places all the same.
        Scenes.Go("battle")
        Driver.Until(function() return Battle.units.left and Battle.units.right and #Battle.raiders == 3 end, "the units")
        TimelySyncReads()
        local point = Engine.SceneObject.Find("[Art]/point/left").transform.position
        local at = Battle.units.left.transform.position
        assert(math.abs(at.x - point.x) + math.abs(at.z - point.z) < 0.01, "the knight stands off his mark")
        Scenes.Go("city")
        Driver.Until(function() return Scenes.current.name == "city" and Driver.IsInGame() end, "the city"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// The lord closed while it loads, before its display has come or after it has but before its model: what comes then
// goes, where it stood over every scene after. Asked for again, one lord comes.
TEST(Shows, ALordClosedWhileItLoadsLeavesNothingStanding) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.Visit("hero");
    game.RunScript(kLateSyncReads);
    for (const int wait : {5, 45}) {
        SCOPED_TRACE(wait);
        game.RunScript(fmt::format(R"(
            Displays.Show("lord")
            Driver.Frames({})
            Displays.CloseAll()
            Driver.Frames(80)
            assert(not Displays.lord))",
                                   wait));
        EXPECT_FALSE(Engine::Scene::Find("Lord_Display"));
    }
    game.RunScript(R"(
        Displays.Show("lord")
        Displays.Show("lord")
        Driver.Until(function() return Displays.lord end, "the lord")
        Driver.Frames(40)
        TimelySyncReads())");
    int displays = 0;
    for (const auto& root : Engine::Scene::Roots()) displays += root->Name() == "Lord_Display";
    EXPECT_EQ(displays, 1);
    EXPECT_EQ(game.TakeProblems(), "");
}

/// The camera of the draw's set, which stands among the set's parts; throws where the draw shows none.
const Engine::Camera& TheDrawsCamera() {
    const auto set = Engine::Scene::Find("zebgl_lucky_scene");
    if (!set) throw std::runtime_error("the draw shows no set");
    const Engine::Handle<Engine::Transform> eye = set->GetTransform().Find("Camera");
    const Engine::Handle<Engine::Camera> camera = eye ? eye->GetComponent<Engine::Camera>() : nullptr;
    if (!camera) throw std::runtime_error("the draw's set has no camera");
    return *camera;
}

/// Each prize of the draw on show is named just under it, or where its row is crowded just over it, and no two names
/// cover each other.
void ExpectEachPrizeNamedJustUnderIt() {
    const Engine::Camera& camera = TheDrawsCamera();
    const auto names = Engine::Gui::Root::Instance().GetChild<Engine::Gui::Component>("prize names");
    ASSERT_TRUE(names);
    ASSERT_EQ(names->ChildCount(), 10);
    for (int n = 0; n < 10; ++n) {
        const auto name = std::dynamic_pointer_cast<Engine::Gui::Component>(names->GetChildAt(n));
        ASSERT_TRUE(name && name->IsShown()) << "prize " << n << " has no name";
        const Engine::Vector3 prize =
            camera.WorldToScreenPoint(camera.GetTransform().Parent()->Find(fmt::format("Won/prize{}", n))->Position());
        const Engine::Vector2 at = name->LocalToGlobal({0, 0});
        const float bottom = name->GetChildAt(0)->LocalToGlobal(name->GetChildAt(0)->Size()).y;
        const float middle = static_cast<float>(Engine::Screen::Height()) - prize.y;
        // A name's plate stands so near its prize, on the screen of a phone or on a small window.
        const float width = static_cast<float>(Engine::Screen::Width());
        const float near = std::max(30.0f, 0.06f * width);
        EXPECT_NEAR(at.x, prize.x, std::max(3.0f, 0.005f * width)) << "prize " << n;
        const bool under = at.y > middle && at.y < middle + near, over = bottom < middle && bottom > middle - near;
        EXPECT_TRUE(under || over) << "prize " << n << " at " << middle << " is named from " << at.y << " to "
                                   << bottom;
    }
    const auto box = [&](int n) {
        const auto back = std::dynamic_pointer_cast<Engine::Gui::Component>(names->GetChildAt(n))->GetChildAt(0);
        return std::pair(back->LocalToGlobal({0, 0}), back->LocalToGlobal(back->Size()));
    };
    for (int one = 0; one < 10; ++one) {
        for (int other = one + 1; other < 10; ++other) {
            const auto [from, to] = box(one);
            const auto [otherFrom, otherTo] = box(other);
            const bool apart = to.x <= otherFrom.x || otherTo.x <= from.x || to.y <= otherFrom.y || otherTo.y <= from.y;
            EXPECT_TRUE(apart) << "the names of prizes " << one << " and " << other << " cover each other";
        }
    }
}

/// Calls `check` with each name of the draw's prizes on show.
void ForEachPrizeName(const std::function<void(int, const Engine::Gui::TextField&)>& check) {
    const auto names = Engine::Gui::Root::Instance().GetChild<Engine::Gui::Component>("prize names");
    ASSERT_TRUE(names);
    for (int n = 0; n < names->ChildCount(); ++n) {
        const auto plate = std::dynamic_pointer_cast<Engine::Gui::Component>(names->GetChildAt(n));
        const auto field = std::dynamic_pointer_cast<Engine::Gui::TextField>(plate->GetChildAt(1));
        ASSERT_TRUE(field) << "prize " << n;
        check(n, *field);
    }
}

// The draw shudders the chest and bursts its lid open, and ten prizes fly out to rest facing the player; a tap while it
// plays skips to them, and one after draws again, and gives other prizes: each place shows the one that it gave.
TEST(Shows, TheDrawBurstsTheChestOpenAndATapSkipsToTheTenPrizes) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.Visit("draw");
    game.RunScript(R"(
        local set = Engine.SceneObject.Find("zebgl_lucky_scene").transform
        local lid = set:Find("Chest/Lid")
        local function Out()
            local out = 0
            for n = 0, 9 do
                if set:Find("Won/prize" .. n).localScale.x > 0.99 then out = out + 1 end
            end
            return out
        end
        local function Open() local x = lid.localEulerAngles.x return x > 200 and x < 300 end
        local function Shown()
            local shown = {}
            for n = 0, 9 do
                local active = {}
                for _, look in ipairs(set:Find("Won/prize" .. n):Children()) do
                    if look.sceneObject.activeSelf then active[#active + 1] = look.name end
                end
                assert(#active == 1 and active[1] == Draw.won[n + 1][1], "place " .. n .. " shows " .. table.concat(active, ", "))
                shown[n + 1] = active[1]
            end
            assert(shown[10] == "crown", "the rare prize is " .. shown[10])
            return table.concat(shown, " ")
        end
        -- The most that a prize at rest turns its face, +z, away from the shot that frames them, in degrees: a coin or
        -- a shield seen edge on reads as a stick, a scroll seen end on as a dot.
        local function Askew()
            local view, worst = set:Find("Prizes").forward, 0
            for n = 0, 9 do
                local face = set:Find("Won/prize" .. n).forward
                local cosine = -(face.x * view.x + face.y * view.y + face.z * view.z)
                worst = math.max(worst, math.deg(math.acos(math.max(-1, math.min(1, cosine)))))
            end
            return worst
        end
        -- The tap is answered at once: the camera leaves the first shot for the chest before the chest shudders.
        Draw.Tap()
        Driver.Frames(15)
        assert(Out() == 0 and not Open(), "the chest opened at once")
        local away = (set:Find("Camera").position - set:Find("Far").position).magnitude
        assert(away > 0.1, "half a second after the tap the camera is " .. away .. " from where it began")
        Draw.Tap()
        Driver.Frames(2)
        assert(Draw.due and Draw.skipped == true, "the tap skipped nothing")
        assert(Out() == 10 and Open(), Out() .. " prizes out")
        assert(Askew() < 30, "a skipped draw holds a prize turned " .. Askew() .. " degrees away")
        local first = Shown()
        Draw.Tap()
        Driver.Frames(5)
        assert(not Draw.due and Out() == 0, "the next draw began with its prizes out")
        Driver.Until(function() return Draw.due end, "the draw's end")
        assert(Draw.skipped == false and Open())
        Driver.Frames(40)
        assert(Out() == 10, Out() .. " prizes out")
        assert(Askew() < 30, "the draw holds a prize turned " .. Askew() .. " degrees away")
        assert(Shown() ~= first, "two draws gave the same prizes: " .. first)
        local names = Gui.Root.Instance:GetChild("prize names")
        for n = 1, 10 do
            local said = names:GetChildAt(n - 1):GetChildAt(1).text
            assert(said == L(Draw.won[n][2]), "prize " .. n .. " is named " .. said)
        end)");
    SavePicture(game, "draw-prizes");
    // The key light comes from above; a gem's lower half, which faces the camera, is lit too, and nothing is washed
    // out.
    const Engine::Image image = Engine::Screen::ReadPixels();
    const Engine::Camera& camera = TheDrawsCamera();
    int gems = 0;
    for (int gem = 0; gem < 10; ++gem) {
        const Engine::Handle<Engine::Transform> place =
            camera.GetTransform().Parent()->Find(fmt::format("Won/prize{}", gem));
        const bool isGem = std::ranges::any_of(std::array{"sapphire", "emerald", "amethyst"}, [&](const char* kind) {
            const Engine::Handle<Engine::Transform> look = place->Find(kind);
            return look && look->Owner().ActiveSelf();
        });
        if (!isGem) continue;
        ++gems;
        const Engine::Vector3 below = place->Position() - Engine::Vector3(0, 0.08f, 0);
        const Engine::Vector3 point = camera.WorldToScreenPoint(below);
        const Engine::Image::Pixel pixel = image.At(static_cast<int>(point.x), static_cast<int>(point.y));
        EXPECT_GT(pixel[0] + pixel[1] + pixel[2], 60) << "the underside of gem " << gem << " is black";
    }
    EXPECT_GT(gems, 0) << "the draw gave no gem to look at";
    ExpectEachPrizeNamedJustUnderIt();
    game.RunScript("Draw.Tap() Driver.Frames(2)");
    EXPECT_FALSE(Engine::Gui::Root::Instance().GetChild<Engine::Gui::Component>("prize names"))
        << "the next draw kept the names";
    EXPECT_LT(WashedOut(), 0.01);
    EXPECT_EQ(game.TakeProblems(), "");
}

// A run's first draw gives what the run's seed says, as every draw after it: one who plays again sees other prizes.
TEST(Shows, TheFirstDrawOfARunGivesWhatItsSeedSays) {
    const auto firstDraw = [](std::uint32_t seed) {
        Driver::GameOptions options = SampleGame(320, 180);
        options.application.seed = seed;
        Driver::Game game(options);
        game.LogIn();
        game.Visit("draw");
        game.RunScript(R"(
            Draw.Tap()
            local won = {}
            for n, prize in ipairs(Draw.won) do won[n] = prize[1] end
            firstDraw = table.concat(won, " "))");
        return LuaManager::Instance()->MainState()->Get("firstDraw").ToText();
    };
    const std::string first = firstDraw(1);
    EXPECT_EQ(std::ranges::count(first, ' '), 9) << first;
    EXPECT_NE(firstDraw(2), first);
    EXPECT_EQ(firstDraw(1), first);
}

/// The screen row, from the top, of the front of a renderer's foot as `camera` sees it: the middle of the lower edge of
/// its box that faces the camera. A round plate's front rim stands there.
float FootRow(const Engine::Camera& camera, Engine::Renderer& renderer) {
    const Engine::Bounds bounds = renderer.WorldBounds();
    const Engine::Vector3 eye = camera.GetTransform().Position();
    const float nearer = eye.z < bounds.center.z ? -bounds.extents.z : bounds.extents.z;
    const Engine::Vector3 foot = bounds.center + Engine::Vector3(0, -bounds.extents.y, nearer);
    return static_cast<float>(Engine::Screen::Height()) - camera.WorldToScreenPoint(foot).y;
}

/// Runs `look` on the sample logged in afresh at each screen size, `look` (game, width, height), and asks that nothing
/// went wrong in any.
template <class Look>
void OnEachScreen(std::initializer_list<std::pair<int, int>> sizes, Look look) {
    for (const auto [width, height] : sizes) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        Driver::Game game(SampleGame(width, height));
        game.LogIn();
        look(game, width, height);
        EXPECT_EQ(game.TakeProblems(), "");
    }
}

// The bottom bar's buttons stand over the foot of the picture. The opened chest with its plate, and the plates of the
// hero's stage and the unlock, stand wholly above the bar and within the picture, on a wide screen as on a tall one.
TEST(Shows, TheChestAndThePlatesStandClearOfTheBottomBar) {
    OnEachScreen({{320, 180}, {180, 320}}, [](Driver::Game& game, int, int) {
        const auto bar =
            Engine::Gui::Root::Instance().GetChild<Engine::Gui::Component>("Hud")->GetChild<Engine::Gui::Component>(
                "places");
        ASSERT_TRUE(bar);
        const float barTop = bar->LocalToGlobal({0, 0}).y;
        const auto expectClear = [&](const char* what, const Engine::Camera& camera, std::string_view path) {
            const Engine::Handle<Engine::Transform> part = camera.GetTransform().Parent()->Find(path);
            ASSERT_TRUE(part) << what;
            const Engine::Handle<Engine::Renderer> look = part->Owner().GetComponentInChildren<Engine::Renderer>();
            ASSERT_TRUE(look) << what;
            const float row = FootRow(camera, *look);
            EXPECT_LT(row, barTop) << what << "'s foot is under the bar";
            EXPECT_LT(row, static_cast<float>(Engine::Screen::Height()) - camera.PixelRect().y)
                << what << "'s foot is cut off by the picture's edge";
        };
        game.Visit("draw");
        game.RunScript("Draw.Tap() Driver.Frames(15) Draw.Tap() Driver.Frames(5) assert(Draw.due)");
        expectClear("the chest", TheDrawsCamera(), "Chest/Body");
        game.Visit("hero");
        expectClear("the hero's stage", *Engine::Camera::Main(), "Floor");
        game.Visit("unlock");
        game.RunScript("Driver.Frames(30)");
        expectClear("the unlock's stage", *Engine::Camera::Main(), "Floor");
    });
}

// Each shot of the draw, as the chest shudders, bursts open and the prizes fly, sees the whole chest with its open lid
// and the light that spills out: the close one cut off the lid, which on a tall screen ran into the band's edge.
TEST(Shows, EveryShotOfTheDrawSeesTheWholeChest) {
    OnEachScreen({{320, 180}, {180, 320}}, [](Driver::Game& game, int, int) {
        game.Visit("draw");
        const Engine::Camera& camera = TheDrawsCamera();
        const Engine::Handle<Engine::Transform> chest = camera.GetTransform().Parent()->Find("Chest");
        ASSERT_TRUE(chest);
        const auto due = [] {
            const Engine::Script::LuaValues answer = LuaManager::Instance()->DoString("return Draw.due or nil");
            return !answer.empty() && !answer.front().IsNil();
        };
        game.RunScript("Draw.Tap()");
        int worst = 0;
        for (int frame = 0; frame < 300 && !due(); ++frame) {
            game.GetPilot().Frames(1);
            const Engine::Rect picture = camera.PixelRect();
            for (const Engine::Handle<Engine::Renderer>& look :
                 chest->Owner().GetComponentsInChildren<Engine::Renderer>()) {
                if (!look->Owner().ActiveInHierarchy()) continue;
                const Engine::Bounds bounds = look->WorldBounds();
                if (bounds.extents.y < 0.01f) continue;
                for (const int corner : {0, 1, 2, 3, 4, 5, 6, 7}) {
                    const Engine::Vector3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f,
                                               (corner & 4) ? 1.f : -1.f);
                    const Engine::Vector3 point = camera.WorldToScreenPoint(bounds.center + bounds.extents * sign);
                    const bool inside = point.x >= picture.x - 1 && point.x <= picture.x + picture.width + 1 &&
                                        point.y >= picture.y - 1 && point.y <= picture.y + picture.height + 1;
                    if (!inside && worst++ < 3)
                        ADD_FAILURE() << look->Owner().Name() << " goes out of the picture at frame " << frame
                                      << ", at " << point.x << ", " << point.y;
                }
            }
        }
        EXPECT_EQ(worst, 0);
    });
}

/// How far down from the top a column of the screen shows the colour that a camera clears to, as a share of the
/// screen's height: the sky over a set, or what lies past the set's edge where the set ends inside the picture.
double BackdropReach(const Engine::Image& picture, int column, const Engine::Color& backdrop) {
    const float channels[3] = {backdrop.r, backdrop.g, backdrop.b};
    const auto isBackdrop = [&](const Engine::Image::Pixel& pixel) {
        for (int channel = 0; channel < 3; ++channel) {
            if (std::abs(pixel[channel] - static_cast<int>(std::lround(channels[channel] * 255))) > 12) return false;
        }
        return true;
    };
    int row = picture.height - 1;
    while (row >= 0 && isBackdrop(picture.At(column, row))) --row;
    return static_cast<double>(picture.height - 1 - row) / picture.height;
}

/// The set that a camera shows reaches past both sides of the screen: down each side the backdrop comes no lower than
/// it does in the picture's middle, where the set stands whole, but for the fall of a horizon seen aslant (some 4% of
/// the height from the battle's close shot). Where the set ended, the backdrop came down a side by 11% to 63% more.
/// The interface is hidden for the picture.
void ExpectTheSetPastBothSides(Driver::Game& game, const char* what, const Engine::Camera& camera) {
    Engine::Gui::Root::Instance().SetVisible(false);
    game.GetPilot().Frames(1);
    const Engine::Image picture = Engine::Screen::ReadPixels();
    Engine::Gui::Root::Instance().SetVisible(true);
    // The lowest that the backdrop comes in the middle fifth: the horizon, wherever a tree or a figure stands over it.
    double middle = 0;
    for (int x = picture.width * 2 / 5; x < picture.width * 3 / 5; ++x)
        middle = std::max(middle, BackdropReach(picture, x, camera.BackgroundColor()));
    for (const int side : {0, picture.width - 1}) {
        EXPECT_LE(BackdropReach(picture, side, camera.BackgroundColor()), middle + 0.06)
            << what << ": at column " << side << " the set ends inside the picture";
    }
}

/// The scene's main camera that draws on top of the others: a display's over the scene below it.
const Engine::Camera& TopMainCamera() {
    const Engine::Camera* top = nullptr;
    for (const Engine::Handle<Engine::Camera>& camera : Engine::Camera::All()) {
        if (!camera->IsActiveAndEnabled() || camera->Owner().Tag() != Engine::Camera::kMainTag) continue;
        if (!top || camera->Depth() > top->Depth()) top = &*camera;
    }
    if (!top) throw std::runtime_error("no main camera draws");
    return *top;
}

// On a phone wider than the window, at 20:9 and 21:9, the sets of the shows reach past both sides of the picture: the
// unlock's hall, the camp's ground, and the battle's banks, from its close shot and its wide one. Each ended inside
// it, with its camera's backdrop down both sides: beside the hall's back wall, and under the horizon round the
// corners of the ground.
TEST(Shows, OnAWidePhoneEachSetReachesPastBothSidesOfThePicture) {
    OnEachScreen({{440, 198}, {462, 198}}, [](Driver::Game& game, int width, int height) {
        game.Visit("unlock");
        game.RunScript("Driver.Frames(120)");
        ExpectTheSetPastBothSides(game, "the unlock's hall", TopMainCamera());
        game.Visit("camp");
        game.RunScript("Driver.Frames(30)");
        ExpectTheSetPastBothSides(game, "the camp's ground", TopMainCamera());
        game.Visit("battle");
        const auto battle = SceneManager::Instance()->GetSceneByType<BattleGround>(SceneType::Battle);
        ASSERT_TRUE(battle->ShotCamera());
        ExpectTheSetPastBothSides(game, "the battle's banks from close", *battle->ShotCamera());
        game.RunScript(R"(Driver.Until(function() return Battle.over end, "the battle's end"))");
        ASSERT_TRUE(battle->BattleCamera());
        ExpectTheSetPastBothSides(game, "the battle's banks from afar", *battle->BattleCamera());
        SavePicture(game, fmt::format("battle-{}x{}", width, height));
    });
}

// On a tall screen the draw fills a band across its middle, and its names stand under the prizes there.
TEST(Shows, OnATallScreenEachPrizeIsNamedUnderIt) {
    Driver::Game game(SampleGame(180, 320));
    game.LogIn();
    game.Visit("draw");
    game.RunScript("Draw.Tap() Driver.Frames(15) Draw.Tap() Driver.Frames(5)");
    ExpectEachPrizeNamedJustUnderIt();
    EXPECT_EQ(game.TakeProblems(), "");
}

// The band of a tall screen sets the prizes closer together than a wide screen does, but their names stay as large as
// the interface's small print, a long one going over its prize or onto a second line rather than over its neighbour's,
// in every language and in a phone's shape as well as the window's.
TEST(Shows, OnATallScreenThePrizesNamesStayReadableAndApart) {
    constexpr float kSmallPrint = 15;
    for (const auto [width, height] : std::array<std::pair<int, int>, 2>{{{180, 320}, {108, 234}}}) {
        Driver::Game game(SampleGame(width, height));
        for (const char* language : {"en", "th", "zh_cn"}) {
            SCOPED_TRACE(fmt::format("{}x{} in {}", width, height, language));
            if (std::string_view(language) != "en") {
                LuaManager::Instance()->DoString(fmt::format(
                    "GameFramework.Data.LanguageManager.ResourcesInstance:LoadNextLanguage('{}')", language));
                game.WaitFor("the login scene", [&] { return !game.IsInGame() && !LuaManager::IsRunning(); });
            }
            game.LogIn();
            game.Visit("draw");
            game.RunScript("Draw.Tap() Driver.Frames(15) Draw.Tap() Driver.Frames(5)");
            ExpectEachPrizeNamedJustUnderIt();
            ForEachPrizeName([&](int n, const Engine::Gui::TextField& field) {
                EXPECT_GE(field.Format().size, kSmallPrint) << "prize " << n << ": " << field.Text();
            });
        }
        EXPECT_EQ(game.TakeProblems(), "");
    }
}

// On a phone held upright the prizes of a row stand closer than the longest names are wide: every second name of the
// top row stands over its prize, and each keeps one line, in every language, however many of the longest a draw gives.
TEST(Shows, OnAnUprightPhoneTheLongestPrizesNamesKeepOneLine) {
    Driver::Game game(SampleGame(720, 1280));
    for (const auto [language, longest] :
         std::array<std::pair<const char*, const char*>, 2>{{{"en", "赤盾"}, {"th", "古卷"}}}) {
        SCOPED_TRACE(language);
        if (std::string_view(language) != "en") {
            LuaManager::Instance()->DoString(
                fmt::format("GameFramework.Data.LanguageManager.ResourcesInstance:LoadNextLanguage('{}')", language));
            game.WaitFor("the login scene", [&] { return !game.IsInGame() && !LuaManager::IsRunning(); });
            // The login turned the phone on its side.
            ScreenOrientationTool::ScreenOrientationChange(Engine::ScreenOrientation::Portrait, {});
            game.WaitFor("the phone upright", [] { return Engine::Screen::Height() > Engine::Screen::Width(); });
        }
        game.LogIn();
        game.Visit("draw");
        game.RunScript(fmt::format(R"(
            Draw.Tap()
            for n = 1, 9 do Draw.won[n] = {{ "shield", "{}", 0.25 }} end
            Driver.Frames(15)
            Draw.Tap()
            Driver.Frames(5))",
                                   longest));
        ASSERT_GT(Engine::Screen::Height(), Engine::Screen::Width());
        ExpectEachPrizeNamedJustUnderIt();
        ForEachPrizeName([&](int n, const Engine::Gui::TextField& field) {
            EXPECT_LT(field.TextSize().y, 1.8f * field.Format().size) << "prize " << n << ": " << field.Text();
        });
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

// The helper eases a value of the hero's own material from where it stands, and sets the hero moving again after.
// The window hands the mouse on as the first finger; a drag with it turns the hero as a finger's drag does.
TEST(Shows, AMouseDragTurnsTheHero) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.Visit("hero");
    game.RunScript("Driver.Frames(120)");
    const auto show = SceneManager::Instance()->GetSceneByType<CharacterShow>(SceneType::Character);
    ASSERT_TRUE(show->ShowCharacter());
    const Engine::Transform& hero = show->ShowCharacter()->GetTransform();
    const float before = hero.EulerAngles().y;

    namespace Inject = Engine::Input::Inject;
    Inject::MouseMove({120, 90});
    Inject::MouseDown(Engine::MouseButton::Left);
    for (int step = 1; step <= 8; ++step) {
        game.RunScript("Driver.Frames(1)");
        Inject::MouseMove({120.0f + step * 10, 90});
    }
    game.RunScript("Driver.Frames(2)");
    const float turned = std::abs(hero.EulerAngles().y - before);
    Inject::MouseUp(Engine::MouseButton::Left);
    game.RunScript("Driver.Frames(2)");
    EXPECT_GT(std::min(turned, 360 - turned), 10) << hero.EulerAngles().y;
}

TEST(Shows, AHerosMaterialValueEasesAndItsAnimatorRunsAgainAfter) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.Visit("hero");
    const auto hero = SceneManager::Instance()->GetSceneByType<CharacterShow>(SceneType::Character)->ShowCharacter();
    ASSERT_TRUE(hero);
    const auto help = hero->AddComponent<LuaEngineCompomentHelp>();
    const auto animator = hero->GetComponentInChildren<Engine::Animator>();
    const auto material = hero->GetComponentInChildren<Engine::SkinnedRenderer>()->OwnMaterial();
    const Engine::PropertyId glow("_Glow");
    help->SetMaterialProperty("_Glow", 10);
    ASSERT_EQ(material->GetFloat(glow), 10);

    help->SetAnimatorProperty(false, "");
    // The start that it is given is not where it starts.
    help->SetMaterialPropertyContinued("_Glow", 99, 2, 1);
    game.RunScript("Driver.Frames(15)");
    EXPECT_NEAR(material->GetFloat(glow), 6, 0.6f);
    EXPECT_EQ(animator->Speed(), 0);
    game.RunScript("Driver.Frames(20)");
    EXPECT_EQ(material->GetFloat(glow), 2);
    EXPECT_EQ(animator->Speed(), 1);
    EXPECT_EQ(game.TakeProblems(), "");
}

/// The first object of that name in a tree, or none.
Engine::Handle<Engine::Transform> Descendant(Engine::Transform& root, std::string_view name) {
    for (const auto& child : root.Children()) {
        if (child->Owner().Name() == name) return child;
        if (const auto found = Descendant(*child, name)) return found;
    }
    return nullptr;
}

/// The brightness of a 3 x 3 patch of the screen round the point where a camera sees a place.
int Brightness(const Engine::Image& image, const Engine::Camera& camera, const Engine::Vector3& place) {
    const Engine::Vector3 point = camera.WorldToScreenPoint(place);
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const Engine::Image::Pixel pixel = image.At(static_cast<int>(point.x) + dx, static_cast<int>(point.y) + dy);
            sum += pixel[0] + pixel[1] + pixel[2];
        }
    }
    return sum / 9;
}

// The draw has no lighting of its own, and after a switch nothing lights a set but its own lights. In the close shot,
// from off the chest's side, that side was black, its gold band too, where the key light and the fill in front of it
// both missed it: it is lit as wood, darker than the front but not black.
TEST(Shows, TheDrawsCloseShotSeesTheSideOfTheChestLit) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.Visit("draw");
    // The close shot has blended in by 1.5 s after the tap, and the lid opens at 2 s.
    game.RunScript("Draw.Tap() Driver.Frames(54)");
    const Engine::Camera& camera = TheDrawsCamera();
    const Engine::Handle<Engine::Transform> body = camera.GetTransform().Parent()->Find("Chest/Body");
    ASSERT_TRUE(body);
    // The middle of each side below the band, in the chest's own space; the camera sees the nearer one.
    const Engine::Vector3 eye = camera.GetTransform().Position();
    Engine::Vector3 side = body->TransformPoint({0.6f, 0.18f, 0});
    const Engine::Vector3 other = body->TransformPoint({-0.6f, 0.18f, 0});
    if (glm::distance(other, eye) < glm::distance(side, eye)) side = other;
    const Engine::Image image = Engine::Screen::ReadPixels();
    EXPECT_GT(Brightness(image, camera, side), 45) << "the side of the chest is black";
    EXPECT_EQ(game.TakeProblems(), "");
}

// The queen's jaw, below her lips, takes the light as her cheeks above it do, at the front and on both sides: a jaw
// in shade reads as a beard. Seen on the lord's display and on the hero's stage, which light her differently.
TEST(Shows, TheQueensJawIsLitAsHerCheeksAre) {
    Driver::Game game(SampleGame(640, 360));
    game.LogIn();
    const auto compare = [&game](std::string_view where, const Engine::Camera& camera) {
        SavePicture(game, fmt::format("queen-{}", where));
        const Engine::Image image = Engine::Screen::ReadPixels();
        // The queen whom the camera sees: the lord's display stands apart from the stage.
        const auto queen = Descendant(camera.GetTransform().Root(), "Hero_Queen");
        ASSERT_TRUE(queen) << where;
        const Engine::Handle<Engine::Transform> head = queen->Find("body/Bip001/Bip001 Spine/Bip001 Neck/Bip001 Head");
        ASSERT_TRUE(head) << where;
        // Places on her face as the model has them, round the head's joint at 1.42 units above her feet.
        const auto on = [&head](float x, float y, float z) { return head->TransformPoint({x, y - 1.42f, z}); };
        for (const float x : {-1.0f, 0.0f, 1.0f}) {
            const float across = x == 0 ? 0.04f : 0.105f * x, depth = x == 0 ? 0.165f : 0.105f;
            const int cheek = Brightness(image, camera, on(across, 1.51f, depth));
            const int jaw = Brightness(image, camera, on(across, 1.425f, depth));
            EXPECT_GT(jaw, cheek * 0.85) << where << ", " << (x == 0 ? "front" : x < 0 ? "one side" : "other side");
        }
    };
    game.RunScript(
        "Driver.Visit('hero') Hero.Show(200002)"
        "Driver.Until(function() return Hero.loaded end, 'the queen') Driver.Frames(90)");
    compare("hero", *Engine::Camera::Main());
    game.Visit("lord");
    game.RunScript("Driver.Frames(30)");
    const auto display = Engine::Scene::Find("Lord_Display");
    ASSERT_TRUE(display);
    compare("lord", *display->GetTransform().Find("ShowCamera")->GetComponent<Engine::Camera>());
    EXPECT_EQ(game.TakeProblems(), "");
}

/// The pixels of the screen that are pure black.
size_t PureBlack() {
    const Engine::Image image = Engine::Screen::ReadPixels();
    size_t black = 0;
    for (size_t at = 0; at + 3 < image.pixels.size(); at += 4)
        black += image.pixels[at] == 0 && image.pixels[at + 1] == 0 && image.pixels[at + 2] == 0;
    return black;
}

// The hero's stage is lit by its own air, which the lord's and the camp's displays on it share: a face that its lights
// miss, such as the side of the hall's right pillar that faces the middle, shows its colour in the shade, not black.
// The stage once had none, so that after a switch the ambient stayed black there, and the camp on it drew with
// whatever the scene before had left.
TEST(Shows, NoFaceOfTheStageTheLordsHallOrTheCampIsBlack) {
    Driver::Game game(SampleGame(640, 360));
    game.LogIn();
    game.Visit("hero");
    game.RunScript("Driver.Frames(60)");
    const Engine::Color air = Engine::Lighting::Current().ambient;
    EXPECT_GT(air.r + air.g + air.b, 0.3f) << "the stage's ambient is black";
    EXPECT_EQ(PureBlack(), 0u) << "on the hero's stage";
    game.Visit("lord");
    game.RunScript("Driver.Frames(30)");
    // Middle, High and the best level each draw the hall's shade as they have it.
    for (const int level : {1, 2, 3}) {
        game.RunScript(fmt::format(
            "LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0}) Driver.Frames(3)", level));
        SavePicture(game, fmt::format("lord-lit-at-{}", level));
        EXPECT_EQ(PureBlack(), 0u) << "in the lord's hall at level " << level;
    }
    for (const char* from : {"city", "world"}) {
        game.Visit(from);
        game.RunScript(R"(Displays.Show("camp")
            Driver.Until(function() return Displays.campReady end, "the camp") Driver.Frames(10))");
        const Engine::Color camp = Engine::Lighting::Current().ambient;
        EXPECT_TRUE(camp.r == air.r && camp.g == air.g && camp.b == air.b)
            << "the camp after the " << from << " drew with " << camp.r << ", " << camp.g << ", " << camp.b;
        EXPECT_EQ(PureBlack(), 0u) << "in the camp after the " << from;
        game.RunScript("Displays.CloseAll()");
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

/// A player's ways in: a second tap on the keep or the barracks takes the lord's or the camp's display to the hero's
/// stage, which lights them and shows nothing of its own; each display is named in the notice line.
TEST(Shows, TheKeepLeadsToTheLordAndTheBarracksToTheCamp) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(
        local function TapTwice(name)
            Driver.Visit("city")
            Driver.Until(function() return City.buildings[name] end, "the " .. name)
            GameEvent.OnEvent(Event.CITY_SCENE_CLICK, name)
            assert(City.selected == City.buildings[name] and Scenes.current.name == "city")
            GameEvent.OnEvent(Event.CITY_SCENE_CLICK, name)
        end
        GameEvent.On("notice", function(text) said = text end)
        -- The bar lights the place that the display belongs to, not the stage that it plays on.
        local function Lit()
            local bar, lit = Gui.Root.Instance:GetChild("Hud"):GetChild("places"), {}
            for i = 0, bar.childCount - 1 do
                if bar:GetChildAt(i).selected then lit[#lit + 1] = bar:GetChildAt(i).title end
            end
            return table.concat(lit, ",")
        end
        local lord, knight = string.format(L("你的领主：%s"), Hero.Name(200002)), Hero.Name(200001)
        TapTwice("keep")
        -- The display is up on the stage's first frame: the stage's own field and hero never show before it.
        Driver.Until(function() return Scenes.current.name == "hero" end, "the hero's stage")
        assert(Displays.lord, "the stage showed before the lord")
        assert(said == lord and not Hero.standing, tostring(said))
        assert(Lit() == L("主城"), "the keep's lord lit " .. Lit())
        -- The card takes the lord away: back to the city, or on the hero's own stage to its hero, named again.
        Displays.Back()
        Driver.Until(function() return Scenes.current.name == "city" end, "the city again")
        Driver.Visit("city")
        Driver.Visit("hero")
        Displays.Show("lord")
        assert(said == lord, tostring(said))
        assert(Lit() == L("英雄"), "the hero's own stage lit " .. Lit())
        Displays.Back()
        assert(Scenes.current.name == "hero" and Hero.standing and said == knight, tostring(said))
        TapTwice("barracks")
        Driver.Until(function() return Displays.campReady and Scenes.current.name == "hero" end, "the camp")
        assert(not Displays.lord, "the lord stayed up under the camp")
        assert(Lit() == L("主城"), "the barracks' camp lit " .. Lit())
        -- The camp says whose it is, as the lord's display does.
        assert(said == string.format(L("%s 在你的营地"), knight), tostring(said))
        -- The card shows the lord over the camp, and takes the lord away again back to the camp, not the city.
        local card = Gui.Root.Instance:GetChild("Hud"):GetChild("card")
        card.onClick:Call()
        Driver.Until(function() return Displays.lord end, "the lord over the camp")
        assert(said == lord and Lit() == L("主城"), tostring(said) .. ", lit " .. Lit())
        card.onClick:Call()
        Driver.Until(function() return Displays.campReady end, "the camp again")
        Driver.Frames(10)
        assert(Scenes.current.name == "hero" and not Displays.lord, "the card left the camp for " .. Scenes.current.name)
        assert(said == string.format(L("%s 在你的营地"), knight), tostring(said))
        assert(Lit() == L("主城"), "the camp again lit " .. Lit())
        Displays.CloseAll()
    )");
    EXPECT_EQ(game.TakeProblems(), "");
}

/// The bar lights the place that the display up belongs to, at once and with no scene switch to follow: once the
/// displays were taken down on the hero's stage, the stage's own, and so for a display opened there next. A place on
/// the bar chosen while the stage or the camp is on its way takes the display asked for with it: none comes up over
/// that place. Before, the place left stood lit over the next display, and a camp asked for stood over the world map
/// for good.
TEST(Shows, TheBarLightsWhereTheDisplayUpBelongsAndAPlaceChosenOnTheWayInLeavesNoDisplayBehind) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(
        local bar = Gui.Root.Instance:GetChild("Hud"):GetChild("places")
        function Lit()
            local lit = {}
            for i = 0, bar.childCount - 1 do
                if bar:GetChildAt(i).selected then lit[#lit + 1] = Scenes.all[i + 1].name end
            end
            return table.concat(lit, ",")
        end
        function Press(name)
            for i, scene in ipairs(Scenes.all) do
                if scene.name == name then return bar:GetChildAt(i - 1).onClick:Call() end
            end
        end)");
    game.Visit("city");
    game.RunScript(R"(
        Displays.Show("lord")
        Driver.Until(function() return Displays.lord and Scenes.current.name == "hero" end, "the lord")
        assert(Lit() == "city", "the keep's lord lit " .. Lit())
        Displays.CloseAll()
        assert(Lit() == "hero", "the stage left bare lit " .. Lit())
        Displays.Show("camp")
        Driver.Until(function() return Displays.campReady end, "the camp")
        assert(Lit() == "hero", "the camp opened on the stage lit " .. Lit())
        Displays.Show("lord")
        Driver.Until(function() return Displays.lord end, "the lord over the camp")
        assert(Lit() == "hero", "the lord over the stage's camp lit " .. Lit())
        Displays.Back()
        assert(Displays.open == "camp" and Lit() == "hero", "the way back from the lord lit " .. Lit())
        Displays.CloseAll())");
    for (const int frames : {0, 1, 4}) {
        SCOPED_TRACE(frames);
        game.Visit("city");
        game.RunScript(fmt::format(R"(
            Displays.Show("camp")
            Driver.Frames({})
            Press("world")
            Driver.Until(function() return Scenes.current.name == "world" and Driver.IsInGame() end, "the world map")
            Driver.Frames(90)
            assert(Lit() == "world", "the world map lit " .. Lit())
            assert(not Displays.open and not Displays.campReady, "a camp came with the world map"))",
                                   frames));
        EXPECT_FALSE(Engine::Scene::Find("CampShow")) << "over the world map";
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

/// The tour's camp, visited from a place that holds no hero's sounds, is shown where the barracks shows it: on the
/// hero's stage, whose bank has the knight's steps. Opened over the draw, each of his strides was a sound that no bank
/// held.
TEST(Shows, TheCampVisitedFromAnyPlaceStandsOnTheHerosStageAndItsStepsAreFound) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    for (const char* from : {"draw", "city"}) {
        SCOPED_TRACE(from);
        game.Visit(from);
        game.Visit("camp");
        EXPECT_EQ(game.TakeProblems(), "");
        game.RunScript(R"(assert(Scenes.current.name == "hero" and Displays.campReady, Scenes.current.name))");
    }
}

/// A scripted move of the camera asked for in a show stops when the show is left, or another scene is laid over it, and
/// fails, as the city's moves do. Before, it went on placing the camera of the scene that came, for as long as the
/// move lasted, and would have called back there.
TEST(Shows, ACameraMoveAskedForInAShowStopsWhenAnotherSceneComesUp) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    for (const auto& [mode, scene] : {std::pair{0, 1}, std::pair{1, 2}}) {
        SCOPED_TRACE(mode);
        game.Visit("hero");
        game.RunScript(kALongCameraMove + fmt::format(R"(
            Driver.Frames(5)
            LuaHelper.SwitchScene({1}, {0})
            Driver.Until(function() return Scenes.current.type == {1} and Driver.IsInGame() end, "the next scene")
            Driver.Frames(60))",
                                                      mode, scene));
        const Engine::Transform& camera = CameraController::Instance().mainCamera()->GetTransform();
        const Engine::Vector3 still = camera.Position();
        game.GetPilot().Frames(10);
        EXPECT_EQ(camera.Position(), still) << "the move goes on placing the next scene's camera";
        EXPECT_NO_THROW(game.RunScript("assert(ended == 'stopped', tostring(ended))"));
        if (mode == 1) game.RunScript("LuaHelper.UnloadCurScene() Driver.Until(Driver.IsInGame, 'the show')");
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

/// A camp that is up when the game goes back to login belongs to that game: kept, it would stand over the login
/// screen, and the next game's first camp would be it, whatever that one asks for.
TEST(Shows, ACampThatIsUpAtTheReturnToLoginGoesWithTheGame) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.Visit("hero");
    game.RunScript(R"(
        Displays.Show("camp")
        Driver.Until(function() return Displays.campReady end, "the camp")
    )");
    ASSERT_TRUE(Engine::Scene::Find("CampShow"));
    LuaManager::Instance()->DoString("LuaHelper.ReturnLogin()");
    game.WaitFor("the login scene", [&] { return !game.IsInGame() && !LuaManager::IsRunning(); });
    game.GetPilot().Frames(2);
    EXPECT_FALSE(Engine::Scene::Find("CampShow"));
    EXPECT_FALSE(CampShow::Instance()->IsShow());
}

/// The lord's display is the scripts' own, and goes with the game that showed it, whichever way the game ends: kept,
/// it stood over the login screen and then over the next game's city.
TEST(Shows, ALordThatIsUpAtTheReturnToLoginGoesWithTheGame) {
    Driver::Game game(SampleGame(320, 180));
    for (const char* end :
         {"LuaHelper.ReturnLogin()", "GameFramework.Data.LanguageManager.ResourcesInstance:LoadNextLanguage('th')"}) {
        SCOPED_TRACE(end);
        game.LogIn();
        game.RunScript(R"(
            Displays.Show("lord")
            Driver.Until(function() return Displays.lord end, "the lord")
        )");
        ASSERT_TRUE(Engine::Scene::Find("Lord_Display"));
        LuaManager::Instance()->DoString(end);
        game.WaitFor("the login scene", [&] { return !game.IsInGame() && !LuaManager::IsRunning(); });
        game.GetPilot().Frames(2);
        EXPECT_FALSE(Engine::Scene::Find("Lord_Display"));
        EXPECT_FALSE(Engine::Scene::Find("Hero_Queen"));
    }
    game.LogIn();
    EXPECT_FALSE(Engine::Scene::Find("Lord_Display"));
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
