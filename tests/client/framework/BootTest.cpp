/*
 * Drives the client's start, its manager slots, pausing and single-instance components through a
 * test client, frame by frame. Boot reads the configuration at once, while managers appear over
 * the following frames, so the tests check the state between calls of Frames. The framework then
 * passes game entry and return on to the managers, and the game manager handles pauses and memory
 * clearing. Much of this state is reached through global instances, so a test makes its client
 * before it touches them.
 */
#include <gmock/gmock.h>

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Boot.h"
#include "client/framework/boot/Framework.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/boot/MonoSingleton.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/tools/TimeTool.h"
#include "client/platform/device/ScreenOrientationTool.h"
#include "engine/base/Time.h"
#include "engine/system/Screen.h"
#include "tests/support/client/TestClient.h"

namespace GameFramework {
namespace {

using Testing::TestClient;

// Asks for the bare object, so it needs no manager class and reports an empty slot as false.
bool Has(ManagerType type) {
    return Framework::Instance().GetManagerObject(type) != nullptr;
}

TEST(Boot, AddsTheManagersInTwoStepsAndThenAsksForTheUpdate) {
    TestClient client({.appConfig = R"({"ver": "1.2.3.4", "other": 1})"});
    int readies = 0;
    bool delayed = false;
    // The handler goes in before the start, so that it can't miss the event. Counting the calls
    // shows that the event is raised once, not once for each step.
    EventDispatch::Instance().AddEvent(EventConst::EVENT_AUTOUPDATE_READY, [&] {
        ++readies;
        EXPECT_EQ(GameManager::Instance()->m_gameState, GAME_STATE::AUTO_UPDATE);
        // The timers' usual home isn't there yet.
        Timer::TimeTool::Instance()->Delay(0, [&] { delayed = true; });
    });

    Boot();
    EXPECT_EQ(AppConfigManager::Instance().Version(), "1.2.3.4");
    EXPECT_TRUE(AppConfigManager::Instance().IsUpdateResource());
    EXPECT_FALSE(Has(ManagerType::Game));

    // The first frame adds the game manager and sets the frame rate; the script manager and the
    // others checked below follow within the next two.
    client.Frames(1);
    EXPECT_TRUE(Has(ManagerType::Game));
    EXPECT_FALSE(Has(ManagerType::Lua));
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 30);

    client.Frames(2);
    EXPECT_TRUE(Has(ManagerType::Lua) && Has(ManagerType::Timer) && Has(ManagerType::Data) && Has(ManagerType::Scene));
    EXPECT_EQ(readies, 1);
    EXPECT_TRUE(delayed);
    Engine::Transform& boot = GameStart::Instance()->GetTransform();
    for (const char* path : {"Support/Agent", "Support/TaskSchedule", "PostEffects", "DeviceGradingNode"}) {
        EXPECT_TRUE(boot.Find(path)) << path;
    }
    // Asking for a slot's manager as the wrong class throws instead of giving a null handle.
    EXPECT_THROW(Framework::Instance().GetManager<LuaManager>(ManagerType::Game), std::bad_cast);
    // Every slot but the resource manager's holds a manager, so that the fan-outs reach it.
    for (int slot = 0; slot < static_cast<int>(ManagerType::Max); ++slot) {
        const auto type = static_cast<ManagerType>(slot);
        const Engine::Handle<Engine::Component> manager = Framework::Instance().GetManagerObject(type);
        ASSERT_TRUE(manager) << slot;
        // The resource manager is a component but no Manager, so the cast gives null for its slot
        // and must succeed for the others.
        EXPECT_EQ(dynamic_cast<Manager*>(manager.Get()) != nullptr, type != ManagerType::ResourceMgr) << slot;
    }
}

TEST(Boot, TheStartReadsTheConfigurationWhoeverMadeItFirst) {
    // Anything that the boot scene holds may ask for the configuration before the start exists.
    TestClient client({.appConfig = R"({"isSDK": true})"});
    // This question already reads the configuration, so the start finds it made and still has to
    // take its own IsSDK from it.
    ASSERT_TRUE(AppConfigManager::Instance().IsSDK());
    Boot();
    client.Frames(1);
    EXPECT_TRUE(GameStart::Instance()->IsSDK);
}

TEST(Boot, RefusesABadConfigurationInOneLine) {
    // An array is valid JSON but no object, so it gets the same message as broken text. Values
    // aren't converted: a quoted "true" is no boolean and the number 1 is no text.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "appConfig is not a JSON object"},
        {"[]", "appConfig is not a JSON object"},
        {R"({"isSDK": "true"})", R"(appConfig: "isSDK" must be true or false)"},
        {R"({"ver": 1})", R"(appConfig: "ver" must be a text)"},
        {R"({"versionListKey": "c2hvcnQ="})",
         R"(appConfig: "versionListKey" must be the base64 of a 32-byte Ed25519 public key)"},
    };
    for (const auto& [config, message] : cases) {
        const TestClient client({.appConfig = config});
        EXPECT_THAT(Boot, testing::ThrowsMessage<std::runtime_error>(testing::StrEq(message)));
    }
}

/// Notes its hooks, and whether the scripts were running at each.
struct Witness : Manager {
    Witness(std::string name, std::string* notes) : name(std::move(name)), notes(notes) {}
    void OnEnterGame() override { Note("+"); }
    void OnReturnLogin() override { Note("-"); }
    void Note(const char* what) const { *notes += what + name + (LuaManager::IsRunning() ? "(lua) " : " "); }

    std::string name;
    std::string* notes;
};

TEST(Framework, EntersUpwardsAndReturnsDownwards) {
    TestClient client;
    client.Init();
    std::string notes;
    Framework& framework = Framework::Instance();
    // Init has filled the slot, so its manager is taken out before the witness goes in.
    framework.RemoveManager(ManagerType::Timer);
    framework.AddManager(ManagerType::Timer, framework.AppGameManager()->AddComponent<Witness>("3", &notes));
    framework.RemoveManager(ManagerType::SpriteAnim);
    framework.AddManager(ManagerType::SpriteAnim, framework.AppGameManager()->AddComponent<Witness>("8", &notes));

    client.EnterGame();
    EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
    // Entry runs from the lower slot to the higher and return runs backwards. The marks also fix
    // the scripts' place: they run before slot 3 is entered and stop only after slot 3 has
    // returned.
    EXPECT_EQ(notes, "+3(lua) +8(lua) -8(lua) -3(lua) ");
    EXPECT_FALSE(LuaManager::IsRunning());
}

TEST(GameManager, PassesAPauseOnOnlyOnceASceneHasBeenEntered) {
    TestClient client;
    client.Boot();
    std::vector<bool> switches;
    EventDispatch::Instance().AddEvent(EventConst::EVENT_BACKGROUND_SWITCH,
                                       [&](bool away) { switches.push_back(away); });
    // No scene has been entered yet, so neither the pause nor the resume may reach the handler.
    client.App().SetPaused(true);
    client.App().SetPaused(false);
    EXPECT_TRUE(switches.empty());

    client.Init();
    SceneManager::Instance()->SwitchScene(SceneType::Login);
    client.Frames(20);
    client.EnterGame();
    // Drops the events that the entry itself sent, leaving just those of the pause and the resume
    // to compare.
    client.TakeEvents();
    const int width = Engine::Screen::Width();
    client.App().SetPaused(true);
    client.App().SetPaused(false);
    EXPECT_EQ(client.TakeEvents(), "31() 60() 32()");
    EXPECT_EQ(switches, (std::vector{true, false}));
    client.Frames(1);
    // On a landscape screen a resume makes the width one pixel smaller, which shows once a frame
    // has passed. The next two tests use this to tell whether a resume touched the size.
    EXPECT_EQ(Engine::Screen::Width(), width - 1);
}

TEST(GameManager, AResumeGoesByTheRecordedOrientation) {
    TestClient client;
    client.Boot();
    // The screen has just turned to landscape, and the record, by which the GUI is laid out, still says portrait.
    ASSERT_TRUE(ScreenOrientationTool::IsLandscape(Engine::Screen::Orientation()));
    ScreenOrientationTool::SetCurrentOrientation(Engine::ScreenOrientation::Portrait);
    const int width = Engine::Screen::Width();
    client.App().SetPaused(true);
    client.App().SetPaused(false);
    client.Frames(1);
    // Had the resume gone by the screen itself, which is landscape, the width would now be one
    // pixel smaller.
    EXPECT_EQ(Engine::Screen::Width(), width);
}

// Held upside down, the screen is as much portrait as held the right way up: a resume leaves it tall, also once the
// level's size comes back.
TEST(GameManager, AResumeLeavesAScreenHeldUpsideDownTall) {
    using enum Engine::ScreenOrientation;
    TestClient client;
    client.EnterGame();
    bool turned = false;
    ScreenOrientationTool::ScreenOrientationChange(PortraitUpsideDown, [&] { turned = true; });
    // The turn finishes some frames later and reports through the callback. The limit of 30 frames
    // makes a turn that never finishes fail the assertion below instead of hanging the test.
    for (int frame = 0; frame < 30 && !turned; ++frame) client.Frames(1);
    ASSERT_TRUE(turned);
    ASSERT_EQ(ScreenOrientationTool::CurrentOrientation(), PortraitUpsideDown);
    const int width = Engine::Screen::Width(), height = Engine::Screen::Height();
    // Makes sure that the screen really is tall before the resume; otherwise the comparisons after
    // it would prove little.
    ASSERT_LT(width, height);
    client.App().SetPaused(true);
    client.App().SetPaused(false);
    client.Frames(1);
    EXPECT_EQ(Engine::Screen::Width(), width);
    EXPECT_EQ(Engine::Screen::Height(), height);
    client.Frames(30);
    EXPECT_LT(Engine::Screen::Width(), Engine::Screen::Height());
}

TEST(GameManager, ClearsMemoryOverTwoFrameEnds) {
    TestClient client;
    client.Boot();
    bool done = false;
    // The callback must wait for the second frame end, so code that relies on the cleared memory
    // belongs in it and not after the call.
    GameManager::Instance()->ClearMemory([&] { done = true; });
    client.Frames(1);
    EXPECT_FALSE(done);
    client.Frames(1);
    EXPECT_TRUE(done);
}

// Has nothing of its own, so the test sees the base class's behaviour alone.
struct Lone : MonoSingleton<Lone> {};

TEST(MonoSingleton, KeepsTheFirstAndIsRemadeWhenThatGoes) {
    const TestClient client;
    const auto first = Engine::SceneObject::Create("First")->AddComponent<Lone>();
    const auto second = Engine::SceneObject::Create("Second")->AddComponent<Lone>();
    EXPECT_EQ(Lone::Instance(), first);
    first->DestroyNow();
    // The second component wasn't destroyed for coming late: it stays in the scene and takes over
    // when the first goes.
    EXPECT_EQ(Lone::Instance(), second);
    second->DestroyNow();
    // With both gone, asking for the instance makes a new one, on an object of this name.
    EXPECT_EQ(Lone::Instance()->Name(), "UpdateManager");
}

}  // namespace
}  // namespace GameFramework
