#include <stdexcept>

#include <gtest/gtest.h>

#include "client/data/records/LightingRecords.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/scriptapi/LuaHelperSceneSwitch.h"
#include "engine/graphics/Lighting.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"

namespace GameFramework {
namespace {

using enum SceneType;
namespace LuaHelper = Tool::LuaHelper;

struct FakeScene : SceneBase {
    bool isFastSwitchIn() const override { return fast; }
    void OnInitData(const std::vector<std::string>& sent) override { data = sent; }
    void OnEnterScene() override {
        if (!slow) EnterOver();
    }
    void OnLeaveScene() override {
        if (slow) return;
        if (leaveFrames == 0) return LeaveOver();
        framesToLeave = leaveFrames;
    }
    void Update() override {
        ++updates;
        if (framesToLeave > 0 && --framesToLeave == 0) LeaveOver();
        if (fails) throw std::runtime_error("a scene's step fails");
    }
    void LateUpdate() override {
        ++lateUpdates;
        if (fails) throw std::runtime_error("a scene's late step fails");
    }
    void PreLoadingEnd() override { ends.push_back(isLoading ? "loading" : "entered"); }

    bool fast = false;
    bool slow = false;    ///< The test ends its halves.
    bool fails = false;   ///< Its steps throw.
    int leaveFrames = 0;  ///< The host's half of leaving ends that many frames later.
    std::vector<std::string> data;
    int updates = 0;
    int lateUpdates = 0;
    /// Each call of `PreLoadingEnd`, and whether the scene had entered by then.
    std::vector<std::string> ends;

private:
    int framesToLeave = 0;
};

/// Starts on the login screen with the scripts running. There is no loading table, so no window covers a switch.
class SceneSwitch : public testing::Test {
protected:
    SceneSwitch() {
        client.Init();
        scenes = SceneManager::Instance();
        city = scenes->RegistScene<FakeScene>(MainCity);
        hero = scenes->RegistScene<FakeScene>(Character);
        battle = scenes->RegistScene<FakeScene>(Battle);
        scenes->SwitchScene(Login);
        client.Frames(kSettle);
        client.EnterGame();
        client.TakeEvents();
    }

    std::string Settle() {
        client.Frames(kSettle);
        return client.TakeEvents();
    }

    std::string Switch(SceneType type, LoadSceneMode mode = LoadSceneMode::Single) {
        scenes->SwitchScene(type, mode);
        return Settle();
    }

    /// The scripts ask for a switch once, as they hear the event `id` of the scene `of`.
    void SwitchOnHearing(int id, SceneType of, SceneType type, LoadSceneMode mode = LoadSceneMode::Single) {
        client.Lua().DoString(fmt::format(R"(
            local hear, asked = GameEvent.OnEvent, false
            function GameEvent.OnEvent(id, type, ...)
                hear(id, type, ...)
                if id == {} and type == {} and not asked then
                    asked = true
                    GameFramework.Tool.LuaHelper.SwitchScene({}, {})
                end
            end
        )",
                                          id, static_cast<int>(of), static_cast<int>(type), static_cast<int>(mode)));
    }

    static constexpr int kSettle = 20;

    Testing::TestClient client;
    Engine::Handle<SceneManager> scenes;
    std::shared_ptr<FakeScene> city, hero, battle;
};

TEST_F(SceneSwitch, LeavesTheOldAndEntersTheNewEvenWhenTheyAreTheSame) {
    EXPECT_EQ(Switch(Battle), "10(0) 9(4) 11(4,0) 6(4) 8(4)");
    EXPECT_EQ(battle->sceneDetailLoadingType, 15);
    EXPECT_EQ(DataManager::Instance()->m_playerData->CurrentSceneName, "Battle");

    battle->fast = true;
    EXPECT_EQ(Switch(Battle), "10(4) 9(4) 11(4,0) 6(4) 8(4)");
    EXPECT_TRUE(battle->BSceneShowed() && battle->rootObj->ActiveSelf());

    EXPECT_EQ(Switch(SceneEnd) + Switch(SceneType(3)) + Switch(SceneType(-1)), "");
    EXPECT_EQ(scenes->curScene, battle);
}

// A mode the switch does not know lays the new scene over the old, as the additive one does; a scene it does not know
// switches nothing, but is the player's scene by name, as a switch asked for during another is.
TEST_F(SceneSwitch, AnUnknownModeLaysTheSceneOverAndAnUnknownSceneIsOnlyNamed) {
    Switch(MainCity);
    EXPECT_EQ(Switch(Character, LoadSceneMode(5)), "12(1) 9(5) 11(5,5) 6(5) 8(5)");
    EXPECT_EQ(Switch(SceneType(3)), "");
    EXPECT_EQ(scenes->curScene, hero);
    EXPECT_EQ(DataManager::Instance()->m_playerData->CurrentSceneName, "3");
    scenes->UnloadCurScene();
    EXPECT_EQ(Settle(), "10(5) 9(1) 13(1,5) 6(1) 8(1)");
}

TEST_F(SceneSwitch, HoldsForBothHalvesAndIgnoresRequestsMeanwhile) {
    Switch(MainCity);
    client.Lua().DoString("AnswerScenes = false");
    city->slow = hero->slow = true;

    EXPECT_EQ(Switch(Character), "10(1)");
    LuaHelper::LuaLeaveSceneComplete();
    EXPECT_EQ(Switch(Battle), "");
    EXPECT_TRUE(city->rootObj->ActiveSelf());
    city->LeaveOver();
    EXPECT_EQ(Settle(), "9(5) 11(5,0)");
    EXPECT_FALSE(city->rootObj->ActiveSelf());

    hero->EnterOver();
    EXPECT_EQ(Switch(Battle), "");
    LuaHelper::LuaEnterSceneComplete();
    LuaHelper::LuaEnterSceneComplete();
    hero->EnterOver();
    EXPECT_EQ(Settle(), "6(5) 8(5)");
    EXPECT_FALSE(hero->isLoading);
}

TEST_F(SceneSwitch, TakesDataOnlyBeforeEntering) {
    client.Lua().DoString(R"(
        local hear = GameEvent.OnEvent
        function GameEvent.OnEvent(id, ...)
            GameFramework.Tool.LuaHelper.LuaSceneInitData({ "during", tostring(id) })
            hear(id, ...)
        end
    )");
    Switch(MainCity);
    EXPECT_EQ(city->data, (std::vector<std::string>{"during", "9"}));
}

TEST_F(SceneSwitch, UnloadingAnAdditiveSceneShowsTheOneBeneath) {
    Switch(MainCity);
    scenes->UnloadCurScene();
    EXPECT_EQ(Settle(), "");

    EXPECT_EQ(Switch(Character, LoadSceneMode::Additive), "12(1) 9(5) 11(5,1) 6(5) 8(5)");
    EXPECT_FALSE(city->rootObj->ActiveSelf());
    scenes->UnloadCurScene();
    EXPECT_EQ(Settle(), "10(5) 9(1) 13(1,1) 6(1) 8(1)");

    city->updates = hero->updates = 0;
    client.Frames(1);
    EXPECT_EQ(std::pair(city->updates, hero->updates), std::pair(1, 0));
}

// Under a scene whose step throws (a script's callback from the ten-draw's end, say), the scenes loaded after it went
// without their steps for that frame.
TEST_F(SceneSwitch, AScenesStepThatFailsCostsTheOtherLoadedScenesNone) {
    Switch(MainCity);
    Switch(Character, LoadSceneMode::Additive);
    Testing::LogCapture log;
    city->fails = true;
    hero->updates = hero->lateUpdates = 0;
    client.Frames(3);
    EXPECT_EQ(std::pair(hero->updates, hero->lateUpdates), std::pair(3, 3));
    EXPECT_EQ(log.Count("a scene's step fails"), 3);
    EXPECT_EQ(log.Count("a scene's late step fails"), 3);
}

// Taking the top scene away is a switch too, and is ignored while another is under way: asked for as the scenes left
// for another switch, the scene on top was asked to leave twice and the one beneath shown, the switch asked for first
// never ended, and it kept the sound banks it had taken.
TEST_F(SceneSwitch, UnloadingIsIgnoredWhileASwitchIsUnderWay) {
    Switch(MainCity);
    Switch(Character, LoadSceneMode::Additive);
    hero->leaveFrames = 3;
    scenes->SwitchScene(Battle);
    scenes->UnloadCurScene();
    EXPECT_EQ(Settle(), "10(1) 10(5) 9(4) 11(4,0) 6(4) 8(4)");
    EXPECT_EQ(scenes->curScene->sceneType, Battle);
    EXPECT_FALSE(scenes->IsSwitching());
}

// A scene hidden beneath another may be laid over it again, and so stand twice in the stack. Taken away from the top,
// it has left, and no later switch asks it to leave again: the scripts heard it leave twice.
TEST_F(SceneSwitch, ASceneTakenAwayFromTheTopLeavesOnceThoughItStoodBeneathToo) {
    for (const LoadSceneMode mode : {LoadSceneMode::Additive, LoadSceneMode::AdditiveThenLeave}) {
        SCOPED_TRACE(ToString(mode));
        Switch(MainCity);
        Switch(Character, LoadSceneMode::Additive);
        Switch(MainCity, mode);
        scenes->UnloadCurScene();
        EXPECT_EQ(Settle(), fmt::format("10(1) 9(5) 13(5,{}) 6(5) 8(5)", static_cast<int>(mode)));
        EXPECT_FALSE(scenes->IsLoaded(MainCity));
        EXPECT_EQ(Switch(Battle), "10(5) 9(4) 11(4,0) 6(4) 8(4)");
    }
}

TEST_F(SceneSwitch, LightingGoesWhileASceneIsHiddenAndComesBackWithIt) {
    const Engine::Lighting& lighting = Engine::Lighting::Current();
    Switch(MainCity);
    auto record = std::make_shared<Data::scene_lighting>();
    record->fambientColorB = 0x3800;
    record->fog = true;
    record->fogMode = 1;
    record->fogEndDistance = 0x5640;
    city->SetLightingData(record);

    Switch(Character, LoadSceneMode::Additive);
    EXPECT_EQ(std::pair(lighting.fog, lighting.ambient.b), std::pair(false, 0.0f));
    scenes->UnloadCurScene();
    Settle();
    EXPECT_EQ(std::tuple(lighting.fog, lighting.ambient.b, lighting.fogEnd), std::tuple(true, 0.5f, 100.0f));
}

// With the mode that enters the new scene before the old one hides, the old one's leaving comes after the new one has
// lit itself: that lighting stays. A new scene without a lighting of its own is lit as after any other switch.
TEST_F(SceneSwitch, ASceneEnteredBeforeTheOldOneHidesKeepsItsOwnLighting) {
    const Engine::Lighting& lighting = Engine::Lighting::Current();
    auto record = std::make_shared<Data::scene_lighting>();
    record->fambientColorB = 0x3800;
    record->fog = true;
    Switch(MainCity);
    city->SetLightingData(record);
    Switch(Character, LoadSceneMode::AdditiveThenLeave);
    EXPECT_EQ(std::pair(lighting.fog, lighting.ambient.b), std::pair(false, 0.0f)) << "the hero has none";

    Switch(MainCity, LoadSceneMode::AdditiveThenLeave);
    EXPECT_EQ(std::pair(lighting.fog, lighting.ambient.b), std::pair(true, 0.5f)) << "the city shown again has its own";
    Switch(Battle, LoadSceneMode::Single);
    EXPECT_EQ(std::pair(lighting.fog, lighting.ambient.b), std::pair(false, 0.0f));
}

TEST_F(SceneSwitch, CanEnterBeforeHidingAndThenReturnBySingleSwitch) {
    Switch(MainCity);
    EXPECT_EQ(Switch(Character, LoadSceneMode::AdditiveThenLeave), "9(5) 11(5,2) 6(5) 8(5) 12(1)");
    scenes->BackMainScene();
    EXPECT_EQ(Settle(), "10(5) 9(1) 13(1,0) 6(1) 8(1)");
}

// A scene laid over itself hides and shows again, whichever of the two modes asks: with the one that enters first it
// was entered again while up, and then hidden beneath nothing.
TEST_F(SceneSwitch, ASceneLaidOverItselfHidesAndShowsAgain) {
    Switch(MainCity);
    for (const LoadSceneMode mode : {LoadSceneMode::Additive, LoadSceneMode::AdditiveThenLeave}) {
        const int number = static_cast<int>(mode);
        EXPECT_EQ(Switch(MainCity, mode), fmt::format("12(1) 9(1) 13(1,{0}) 6(1) 8(1)", number));
        EXPECT_TRUE(city->BSceneShowed() && city->rootObj->ActiveSelf());
    }
    scenes->UnloadCurScene();
    Settle();
    EXPECT_TRUE(city->BSceneShowed() && city->rootObj->ActiveSelf());
}

// With the mode that enters the new scene first, the old one hides a frame after the new one has entered. A switch
// asked for in between, as by a script that hears of the arrival, finds the old scene hidden, whatever it asks: the
// city that such a switch had made leave was hidden on top, and came back shown with nothing in it; one whose leave
// took a frame longer ended its leave as a hide, and the switch waited for it for good.
TEST_F(SceneSwitch, ASwitchAskedForBeforeTheOldSceneHidesFindsItHidden) {
    const struct {
        SceneType target;
        LoadSceneMode mode;
        int leaveFrames;
        std::string events;
    } cases[] = {
        {MainCity, LoadSceneMode::Single, 0, "12(1) 10(5) 9(1) 13(1,0) 6(1) 8(1)"},
        {MainCity, LoadSceneMode::Single, 3, "12(1) 10(5) 9(1) 13(1,0) 6(1) 8(1)"},
        {Battle, LoadSceneMode::Single, 3, "12(1) 10(1) 10(5) 9(4) 11(4,0) 6(4) 8(4)"},
        {MainCity, LoadSceneMode::Additive, 0, "12(1) 12(5) 9(1) 13(1,1) 6(1) 8(1)"},
        {Battle, LoadSceneMode::AdditiveThenLeave, 0, "12(1) 9(4) 11(4,2) 6(4) 8(4) 12(5)"},
    };
    for (const auto& [target, mode, leaveFrames, events] : cases) {
        SCOPED_TRACE(fmt::format("{} {} {}", ToString(target), ToString(mode), leaveFrames));
        Switch(MainCity);
        city->leaveFrames = leaveFrames;
        SwitchOnHearing(6, Character, target, mode);
        scenes->SwitchScene(Character, LoadSceneMode::AdditiveThenLeave);
        EXPECT_EQ(Settle(), "9(5) 11(5,2) 6(5) " + events);
        EXPECT_EQ(scenes->curScene->sceneType, target);
        EXPECT_FALSE(scenes->IsSwitching());
        EXPECT_EQ(city->BSceneShowed(), target == MainCity);
        EXPECT_EQ(city->rootObj->ActiveSelf(), target == MainCity);
        city->leaveFrames = 0;
    }
}

// The old scene hides as another switch starts, and the scripts that hear of it may switch themselves: that switch is
// under way, and the one that made the old scene hide comes too late.
TEST_F(SceneSwitch, ASwitchAskedForAsTheOldSceneHidesTakesThePlaceOfTheOneThatHidIt) {
    Switch(MainCity);
    SwitchOnHearing(6, Character, MainCity);
    SwitchOnHearing(12, MainCity, Battle);
    scenes->SwitchScene(Character, LoadSceneMode::AdditiveThenLeave);
    EXPECT_EQ(Settle(), "9(5) 11(5,2) 6(5) 12(1) 10(1) 10(5) 9(4) 11(4,0) 6(4) 8(4)");
    EXPECT_EQ(scenes->curScene->sceneType, Battle);
    EXPECT_FALSE(scenes->IsSwitching());
}

// A script that hears of an arrival may switch again at once. What is left of the first switch's end then belongs to
// the second: the second scene was told its load had ended twice, once before it had even entered, and the first never.
TEST_F(SceneSwitch, ASwitchAskedForOnHearingOfAnArrivalEndsOnce) {
    Switch(MainCity);
    SwitchOnHearing(6, Character, Battle);
    EXPECT_EQ(Switch(Character), "10(1) 9(5) 11(5,0) 6(5) 10(5) 9(4) 11(4,0) 6(4) 8(4)");
    EXPECT_EQ(hero->ends, std::vector<std::string>{});
    EXPECT_EQ(battle->ends, std::vector<std::string>{"entered"});
}

// A script that fails to hear of a step stops nothing, whether it had given its word or not: one that failed as the
// scene was about to enter kept it from entering, and one that failed as a scene left kept the others from being asked
// to; one that failed before its word left the switch waiting for it. Either waited for good.
TEST_F(SceneSwitch, AScriptThatFailsToHearOfAStepStopsNoSwitch) {
    Switch(MainCity);
    Switch(Character, LoadSceneMode::Additive);
    for (const bool beforeItsWord : {false, true})
        for (const int event : {9, 10, 11, 12, 13}) {
            SCOPED_TRACE(fmt::format("event {}, {} its word", event, beforeItsWord ? "before" : "after"));
            Testing::LogCapture log;
            client.Lua().DoString(fmt::format(R"(
            local hear, failed = GameEvent.OnEvent, false
            function GameEvent.OnEvent(id, ...)
                local fails = id == {} and not failed
                if not (fails and {}) then hear(id, ...) end
                if fails then
                    failed = true
                    error("a script that fails to hear")
                end
            end
        )",
                                              event, beforeItsWord));
            const SceneType target = scenes->curScene == city ? Character : MainCity;
            Switch(target, LoadSceneMode::Additive);
            if (event == 10) Switch(target);
            EXPECT_EQ(scenes->curScene->sceneType, target);
            EXPECT_FALSE(scenes->IsSwitching());
            EXPECT_TRUE(scenes->curScene->BSceneShowed());
            EXPECT_TRUE(log.Contains("a script that fails to hear"));
        }
}

TEST_F(SceneSwitch, EntersOnceWhenTheLastLoadedSceneIsTheHiddenOne) {
    for (const SceneType target : {Battle, MainCity}) {
        Switch(MainCity);
        Switch(Character, LoadSceneMode::Additive);
        Switch(MainCity, LoadSceneMode::Additive);
        EXPECT_EQ(Switch(target), fmt::format("10(1) 10(5) 9({0}) 11({0},0) 6({0}) 8({0})", static_cast<int>(target)));
    }
}

TEST_F(SceneSwitch, ReturningToTheLoginScreenEndsTheScriptsAndNeedsNone) {
    Switch(MainCity);
    for (int logouts = 0; logouts < 2; ++logouts) {
        scenes->SwitchScene(Login);
        client.Frames(kSettle);
        EXPECT_FALSE(LuaManager::IsRunning());
        EXPECT_FALSE(scenes->curScene->isLoading);
    }
}

TEST_F(SceneSwitch, StopsWaitingForScriptsThatHaveGone) {
    client.Lua().DoString("AnswerScenes = false");
    Switch(MainCity);
    EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
    EXPECT_TRUE(client.RunUntil([&] { return !city->isLoading; }));
}

}  // namespace
}  // namespace GameFramework
