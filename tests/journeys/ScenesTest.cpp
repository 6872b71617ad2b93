#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/audio/AudioManager.h"
#include "client/audio/BankManager.h"
#include "client/audio/SoundHost.h"
#include "client/camera/CameraController.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/maincity/MainCityMgr.h"
#include "client/resources/manager/ResourceItem.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/ui/shell/UIManager.h"
#include "engine/base/Time.h"
#include "engine/scene/Scene.h"
#include "engine/sound/SoundEngine.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Testing;

TEST(Scenes, EachBringsItsOwnMusic) {
    Driver::Game game(SampleGame(320, 180));
    const auto awaitOnly = [&](std::string_view music) {
        game.WaitFor(
            music,
            [&] {
                return std::ranges::all_of(
                    std::array{"Music_Login", "Music_City", "Music_World"},
                    [&](const char* name) { return Melvane::Sound().PlayingCount(name) == (name == music ? 1 : 0); });
            },
            40);
    };
    game.ReachLogin();
    awaitOnly("Music_Login");
    game.LogIn();
    awaitOnly("Music_City");
    game.Visit("world");
    awaitOnly("Music_World");
    game.Visit("city");
    awaitOnly("Music_City");
    SavePicture(game, "city-again");
    EXPECT_EQ(game.TakeProblems(), "");
}

// The unlock's music is the draw's under the unlock's state. The client sets only the state, and the hero's stage stops
// the music as it goes: come from the hero, the unlock was silent; from the city, it played the city's music.
TEST(Scenes, TheUnlockSoundsItsOwnMusicWhereverThePlayerComesFrom) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    for (const char* from : {"hero", "city", "draw"}) {
        game.Visit(from);
        game.Visit("unlock");
        game.WaitFor(
            fmt::format("the unlock's music, come from the {}", from),
            [] {
                return Melvane::Sound().PlayingCount("Music_DrawCard") == 1 &&
                       Melvane::Sound().PlayingCount("Music_City") == 0;
            },
            30);
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

// The client drops a switch asked for while a scene loads; the game keeps the last place asked for, and goes there once
// the load is over. Asking for the place that is loading takes back what waited.
TEST(Scenes, APlaceAskedForWhileTheCityLoadsFollowsOnceItHasLoaded) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.Visit("world");
    game.RunScript("Scenes.Go('city')");
    ASSERT_TRUE(MainCityMgr::Instance()->isLoading);
    game.RunScript(R"(
        Scenes.Go("draw") Scenes.Go("city")
        assert(Scenes.Waiting() == nil)
        Scenes.Go("hero") Scenes.Go("draw")
        assert(Scenes.Waiting().name == "draw"))");
    EXPECT_TRUE(MainCityMgr::Instance()->isLoading);
    game.RunScript(R"(
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "draw" end, "the draw")
        assert(Scenes.Waiting() == nil))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// A return to login, which a kick or an operator's prompt may ask for at any time, can come while a scene loads, when
// no other switch is taken: it follows once the load is over, and happens once.
TEST(Scenes, AReturnToLoginAskedForWhileTheDrawLoadsFollowsOnceItHasLoaded) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    int returns = 0;
    const EventDispatch::Handler<> count = [&] { ++returns; };
    EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, count);
    game.RunScript("Scenes.Go('draw')");
    const auto scenes = SceneManager::Instance();
    ASSERT_EQ(scenes->curScene->sceneType, SceneType::TheTenLuck);
    ASSERT_TRUE(scenes->curScene->isLoading);
    LuaManager::Instance()->DoString("LuaHelper.ReturnLogin() LuaHelper.ReturnLogin()");
    AwaitTheLoginScene(game);
    game.GetPilot().Frames(30);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(scenes->curScene->sceneType, SceneType::Login);
    EXPECT_EQ(GameManager::Instance()->LoginState(), LOGIN_STATE::UNLOGIN);

    game.LogIn();
    EXPECT_EQ(returns, 1) << "the next game is not sent back";
    EventDispatch::Instance().RemoveEvent(EventConst::RETURN_LOGIN, count);
    EXPECT_EQ(game.TakeProblems(), "");
}

// The scripts may stop the game's clock, as for a pause; a game that ends while it stands still, as at a kick, takes
// its clock with it. Kept, the next game ran with no time: its waits never ended, and the world map never loaded.
TEST(Scenes, AClockThatTheScriptsStoppedRunsAgainInTheNextGame) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript("LuaHelper.SetTimeScale(0) Driver.Frames(2)");
    ASSERT_EQ(Engine::Time::Scale(), 0);
    const auto scenes = SceneManager::Instance();
    LuaManager::Instance()->DoString("LuaHelper.ReturnLogin()");
    AwaitTheLoginScene(game);
    ASSERT_EQ(Engine::Time::Scale(), 1);

    game.LogIn();
    game.Visit("world");
    EXPECT_EQ(scenes->curScene->sceneType, SceneType::OuterCity);
    EXPECT_EQ(game.TakeProblems(), "");
}

// A return to login asked for while a scene loads waits for the load to end. A script's handler of the scene's arrival
// or of the load's end may fail: the switch goes on, and so does the return, which was lost otherwise, and the player
// who had logged out stayed in the game.
TEST(Scenes, AReturnToLoginAskedForDuringALoadWhoseEndAScriptFailsToHearStillComes) {
    Driver::Game game(SampleGame(320, 180));
    for (const char* event : {"SCENE_CHANGE", "SCENE_LOAD_COMPLETED"}) {
        SCOPED_TRACE(event);
        game.LogIn();
        game.Expect("a handler that fails to hear");
        game.RunScript(fmt::format(R"(
            GameEvent.On(Event.{}, function() error("a handler that fails to hear") end)
            Scenes.Go("world")
        )",
                                   event));
        ASSERT_TRUE(SceneManager::Instance()->IsSwitching());
        LuaManager::Instance()->DoString("LuaHelper.ReturnLogin()");
        AwaitTheLoginScene(game);
    }
    game.LogIn();
    game.Visit("world");
    EXPECT_EQ(game.TakeProblems(), "");
}

// Each game makes the world's weather anew, once the last game's has gone, and its tint holds the same bundle again.
// The ended game's references lay beneath the new one's, where no check reaches while the new one lives: three more
// a login, for as long as the process runs.
TEST(Scenes, ABundleThatEachGameHoldsAgainKeepsNoReferenceOfTheGamesBefore) {
    Driver::Game game(SampleGame(320, 180));
    const auto references = [] {
        const auto item = Hzn::Framework::Managers::ResourceMgr::Instance()->GetResItemByBundleName(
            nullptr, "misc/weather/material/brightness");
        return item ? item->LifeRefCount() : 0;
    };
    std::vector<size_t> counts;
    for (int login = 0; login < 4; ++login) {
        game.LogIn();
        counts.push_back(references());
        LuaManager::Instance()->DoString("LuaHelper.ReturnLogin()");
        AwaitTheLoginScene(game);
    }
    ASSERT_GT(counts.front(), 0u);
    EXPECT_EQ(counts, std::vector<size_t>(counts.size(), counts.front()));
    EXPECT_EQ(game.TakeProblems(), "");
}

/// How many hold the sound bank; 0 when it is not loaded.
int Holds(const std::string& bank) {
    const auto& banks = Melvane::BankManager::LoadedBankList();
    const auto found = banks.find(bank);
    return found == banks.end() ? 0 : found->second;
}

/// Logs in and gives the scripts `Over(type, mode)` and `Back()`, each of which returns once its switch has ended.
void LogInWithSwitchSteps(Driver::Game& game) {
    game.LogIn();
    game.RunScript(kSwitchSteps);
}

// A scene hidden beneath another keeps its sound banks, and its ambience plays on. Shown again, by a switch to it or by
// taking the scene above away, it takes them no second time: taken again, each show laid over the city held its banks
// once more for good, and leaving the city let go of one. Left, however that comes, it ends its ambience and gives its
// banks back: taken away from over the map, or left from beneath a show, the city was told the loading of the scene
// before it, so its birds and rain played on over the map, and its banks were held once more, for good.
TEST(Scenes, ASceneShownAgainTakesNoSecondHoldOnItsSoundBanksAndOneLeftGivesThemBack) {
    Driver::Game game(SampleGame(320, 180));
    LogInWithSwitchSteps(game);
    ASSERT_EQ(Holds("Ambience_City"), 1);
    for (const char* back : {"Over(1, 0)", "Back()", "Over(1, 0)", "Back()"}) {
        SCOPED_TRACE(back);
        game.RunScript(std::string("Over(5, 1) ") + back);
        EXPECT_EQ(Holds("Ambience_City"), 1);
        EXPECT_EQ(Holds("Commander_Idle"), 0);
        EXPECT_EQ(Melvane::Sound().PlayingCount("Ambience_City_2D_Play"), 1);
    }
    game.Visit("world");
    EXPECT_EQ(Holds("Ambience_City"), 0);
    EXPECT_EQ(Holds("Outer"), 1);
    for (const char* leave : {"Over(1, 1) Back()", "Over(1, 1) Back()", "Over(1, 0) Over(5, 1) Over(2, 0)"}) {
        SCOPED_TRACE(leave);
        game.RunScript(std::string(leave) + " Driver.Frames(45)");
        EXPECT_EQ(SceneManager::Instance()->curScene->sceneType, SceneType::OuterCity);
        EXPECT_EQ(Holds("Ambience_City"), 0);
        EXPECT_EQ(Melvane::Sound().PlayingCount("Ambience_City_2D_Play"), 0);
        EXPECT_EQ(Melvane::Sound().PlayingCount("Outer_Weather_Play"), 1);
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

// A scene laid over itself, in either mode that lays one scene over another, hides and shows again: it keeps the banks
// it holds, and gives them back when it is left. Each such switch held them once more, for good.
TEST(Scenes, ACityLaidOverItselfHoldsItsSoundBanksOnce) {
    Driver::Game game(SampleGame(320, 180));
    LogInWithSwitchSteps(game);
    game.RunScript("Over(1, 1) Over(1, 2)");
    EXPECT_EQ(Holds("Ambience_City"), 1);
    game.Visit("world");
    EXPECT_EQ(Holds("Ambience_City"), 0);
    EXPECT_EQ(game.TakeProblems(), "");
}

// A script that hears of an arrival, or of what the scene does as the loading window goes (the city's zoom ends then),
// may switch again at once, to a scene that takes long to enter. The loading window stays until that scene has
// entered, and each scene hears of its load's end once: the first switch's end stopped the window that the second had
// just started, which then went after half a second, from over a map still being made, and the map heard of its
// load's end twice, the first time before it had entered.
TEST(Scenes, ASwitchAskedForAsAnotherEndsKeepsTheLoadingWindowUntilItsSceneHasEntered) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    const struct {
        const char* from;
        int first;
        int heard;
    } cases[] = {{"city", 4, 6}, {"world", 1, 26}};
    game.RunScript(R"(
        loads, holding = {}, false
        GameEvent.On(Event.SCENE_LOAD_COMPLETED, function(type) loads[#loads + 1] = type end)
        for _, id in ipairs { 6, 26 } do
            GameEvent.On(id, function()
                if trigger == id then
                    trigger = nil
                    LuaHelper.SwitchScene(2, 0)
                end
            end)
        end
        Report = LuaHelper.LuaEnterSceneComplete
        LuaHelper.LuaEnterSceneComplete = function()
            if holding and trigger == nil and Scenes.current.type == 2 then held = true else Report() end
        end)");
    for (const auto& [from, first, heard] : cases) {
        SCOPED_TRACE(heard);
        game.Visit(from);
        game.RunScript(fmt::format(R"(
            loads, holding, held, trigger = {{}}, true, false, {}
            LuaHelper.SwitchScene({}, 0)
            Driver.Until(function() return held end, "the map's arrival"))",
                                   heard, first));
        for (int frame = 0; frame < 60; ++frame) {
            game.GetPilot().Frames(1);
            ASSERT_TRUE(UIManager::Instance()->IsCovered()) << "frame " << frame;
        }
        game.RunScript(R"(
            holding = false
            Report()
            Driver.Until(Driver.IsInGame, "the map")
            Driver.Frames(30)
            assert(table.concat(loads, " ") == "2", table.concat(loads, " ")))");
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

// With the mode that enters the new scene first, the old one hides a frame after the new one has entered. A return to
// login in between, as a kick may ask for, left the city, and then hid it: the next game's city came back as one shown
// again, its scripts were told so, and it stood without its buildings.
TEST(Scenes, AReturnToLoginJustAfterAShowEnteredOverTheCityLetsTheNextGameEnterTheCityAfresh) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript("LuaHelper.SwitchScene(5, 2) LuaHelper.ReturnLogin()");
    AwaitTheLoginScene(game);
    game.GetPilot().Frames(5);
    EXPECT_FALSE(MainCityMgr::Instance()->sceneHided);
    game.LogIn();
    SavePicture(game, "city-after-a-return-over-a-show");
    EXPECT_EQ(game.TakeProblems(), "");
}

// A battle keeps the main camera from the player. The city laid over it gives it him; shown again, the battle takes
// it back, as entering does. Meanwhile the ground, which stands at the top of the tree, is switched off, and its
// cameras with it.
TEST(Scenes, ABattleShownAgainAfterTheCityLayOverItKeepsTheCameraFromThePlayer) {
    Driver::Game game(SampleGame(320, 180));
    LogInWithSwitchSteps(game);
    game.RunScript("Over(4, 0)");
    const CameraController& camera = CameraController::Instance();
    ASSERT_FALSE(camera.TouchEnabled());
    ASSERT_TRUE(Engine::Scene::Find("[Root]/banks") && Engine::Scene::Find("[Camera]"));
    game.RunScript("Over(1, 1) Driver.Frames(30)");
    ASSERT_TRUE(camera.TouchEnabled()) << "the city's";
    EXPECT_FALSE(Engine::Scene::Find("[Root]/banks")) << "the ford under the city";
    EXPECT_FALSE(Engine::Scene::Find("[Camera]"));
    game.RunScript("Back()");
    EXPECT_EQ(SceneManager::Instance()->curScene->sceneType, SceneType::Battle);
    EXPECT_FALSE(camera.TouchEnabled());
    EXPECT_TRUE(Engine::Scene::Find("[Root]/banks") && Engine::Scene::Find("[Camera]"));
    EXPECT_EQ(game.TakeProblems(), "");
}

// The state of the city's weather outlives the city, and the city that is left sets it to "Normal" without posting.
// Each visit posts its weather's sound all the same, and once: a clear city found the state that it sets already there,
// and from the second visit of the process on, a return to login included, a studio's clear-weather sound never came.
TEST(Scenes, EachVisitToTheCityPostsItsWeathersSoundOnce) {
    Driver::Game game(SampleGame(320, 180));
    const auto posted = [&] {
        game.RunScript("Driver.Frames(30)");
        EXPECT_EQ(Melvane::AudioManager::GetState("City_Weather"), "Normal");
        return Melvane::Sound().PlayingCount("Ambience_City_Weather_Play");
    };
    game.LogIn();
    EXPECT_EQ(posted(), 1) << "the first visit";
    game.Visit("world");
    EXPECT_EQ(posted(), 0) << "the city's ambience ends with the visit";
    game.Visit("city");
    EXPECT_EQ(posted(), 1) << "the second visit";
    LuaManager::Instance()->DoString("LuaHelper.ReturnLogin()");
    AwaitTheLoginScene(game);
    game.LogIn();
    EXPECT_EQ(posted(), 1) << "the next game's visit";
    EXPECT_EQ(game.TakeProblems(), "");
}

// A battle laid over the city hides it. The city keeps its banks, and its town's ambience plays on, as until it is
// left; but its weather sets "City_Weather" to "Normal", and the city's rain, which follows that state, falls silent.
// Shown again, the city posts the rain's sound once more, and once.
TEST(Scenes, TheCitysRainFallsSilentUnderABattleLaidOverItAndComesBackOnce) {
    Driver::Game game(SampleGame(320, 180));
    LogInWithSwitchSteps(game);
    // Rain falls at High. Each step's sounds are counted once its fades are over.
    for (const auto& [steps, weather] :
         {std::pair{"LuaHelper.ChangeQuality(2) Engine.Preferences.SetInt(City.WEATHER_KEY, 4) "
                    "City.ApplyWeather()",
                    "Rain"},
          {"Over(4, 1)", "Normal"},
          {"Back()", "Rain"}}) {
        SCOPED_TRACE(steps);
        game.RunScript(std::string(steps) + " Driver.Frames(45)");
        EXPECT_EQ(Melvane::AudioManager::GetState("City_Weather"), weather);
        EXPECT_EQ(Melvane::Sound().PlayingCount("Ambience_City_2D_Play"), 1) << "the town's ambience";
        EXPECT_EQ(Melvane::Sound().PlayingCount("Ambience_City_Weather_Play"), 1) << "the weather's, once";
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
