/*
 * Exercises the helper functions that scripts call, mostly by running Lua source in a started game
 * and checking the values returned, the errors raised or the events the scripts hear. The chat
 * cache answers through events instead of return values, so its test collects them after the
 * calls. Delays and screen turns need frames to pass before their outcome can be checked. The last
 * test calls the hierarchy helpers straight from C++ on a small tree of objects.
 */
#include <gtest/gtest.h>

#include "client/framework/data/DataManager.h"
#include "client/framework/tools/Hierarchy.h"
#include "client/platform/device/ScreenOrientationTool.h"
#include "engine/base/File.h"
#include "engine/scene/Layers.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/common/SetVariable.h"

namespace GameFramework {
namespace {

using Engine::SceneObject;
using Testing::Evaluate;

class ScriptApi : public testing::Test {
protected:
    // Taking the events here drops those of the game's start, so that a test sees just what its
    // own calls cause. H and timers are globals because a local would end with its chunk, and each
    // Run is a chunk of its own.
    ScriptApi() {
        client.EnterGame();
        client.TakeEvents();
        Run("H = GameFramework.Tool.LuaHelper timers = GameFramework.Timer.TimeTool.Instance");
    }

    void Run(std::string_view source) const { client.Lua().DoString(source); }

    Testing::TestClient client;
};

TEST_F(ScriptApi, MeasuresAndCutsTexts) {
    // A player whose locale writes a full stop in sizes; the machine that runs this may have another.
    const Testing::SetVariable all("LC_ALL", "C");
    // The last two arguments are the widths of a narrow and a wide character: 'ab城' is 1 + 1 + 2 =
    // 4. The emoji counts as two narrow units, 2 and not 5. Cutting stops once the limit is
    // reached, and the character that crosses it stays: nine letters and 城 make 11 for a limit of
    // 10. An emoji that would be split at the limit is dropped whole, so 'a😀' cut at 2 gives 'a'.
    // Replaced text is not searched again, and an empty search text changes nothing.
    Testing::ExpectValues(
        client.Lua(),
        {
            {"H.GetStringLength('ab城', 1, 2), H.GetStringLength('😀', 1, 5)", "4,2"},
            {"H.GetStringLegalLength('abcdefghi城x', 10, 1, 2)", "abcdefghi城"},
            {"H.GetStringLegalLength('a😀', 2, 1, 2), H.GetStringLegalLength('a', 0, 1, 2)", "a,"},
            {"H.GetSizeString(1023), H.GetSizeString(1536), H.GetSizeString(H.MB)", "1023.00B,1.50KB,1.00MB"},
            {"H.ChatChangeText('aXbX', 'X', 'XX'), H.ChatChangeText('ab', '', '-')", "aXXbXX,ab"},
        });
}

TEST_F(ScriptApi, RefusesCallsThatFitNoOverload) {
    // The first two calls fail while an overload is being chosen, by their count or types of
    // arguments. The third is refused for its missing screen, so its message differs.
    Testing::ExpectErrors(
        client.Lua(),
        {
            {"H.SwitchScene(1, 0, 0, 0)", "invalid arguments to method: GameFramework.Tool.LuaHelper.SwitchScene"},
            {"timers:Delay(1, 2)", "invalid arguments to method: GameFramework.Timer.TimeTool.Delay"},
            {"H.TransitionIn(nil, true)", "no transition screen"},
        });
}

TEST_F(ScriptApi, TimeScaleZeroHoldsDelaysButNotTheRunTime) {
    // The delay is started before time stops, and the callback stores its argument's x in the
    // global got, which stays nil until it runs.
    Run("start = H.AppRunTime() timers:Delay(0.1, function(t) got = t.x end, { x = 5 }) H.SetTimeScale(0)");
    client.Frames(30);
    // More than 0.9 s in 30 frames means over 0.03 s a frame, far past the delay of 0.1 s had it
    // been running. The 5 frames after the scale is restored, about 0.15 s or more, are then
    // enough to end it.
    EXPECT_EQ(Evaluate(client.Lua(), "got, H.AppRunTime() - start > 0.9"), "nil,true");
    Run("H.SetTimeScale(1)");
    client.Frames(5);
    EXPECT_EQ(Evaluate(client.Lua(), "got"), "5");
}

TEST_F(ScriptApi, AddsAComponentOnceAndSetsLayersByName) {
    const auto root = SceneObject::Create("Root");
    const auto child = SceneObject::Create("Child", root->GetTransform());
    client.Lua().Globals().Set("root", root);
    client.Lua().Globals().Set("transform", &root->GetTransform());
    Run("H.SetObjectLayerRecursively(transform, 'UI')");
    EXPECT_EQ(child->Layer(), Engine::Layers::kUi);
    // The short and the full class name must lead to the same class, and the second call must
    // return the component already there instead of adding another.
    EXPECT_EQ(Evaluate(client.Lua(), "H.AddComponent(root, 'Link') == H.AddComponent(root, 'GameFramework.Link')"),
              "true");
    Testing::ExpectErrors(client.Lua(), {{"H.AddComponent(root, 'Nothing')", "no component class Nothing"}});
}

TEST_F(ScriptApi, TheChatCacheAnswersWithBytesAndThenNilForEachPlayer) {
    const std::filesystem::path folder = Engine::Device::PersistentFolder() + "/ChatMailCache";
    Run("H.GetLocalRoomIDs()");
    EXPECT_EQ(client.TakeEvents(), "GetLocalRoomIDs(nil)");
    // Asking for a list that was never stored must not create the folder.
    EXPECT_FALSE(exists(folder));

    DataManager::Instance()->m_playerData->SetPlayerID(7);
    // The raw string leaves \0 for Lua to read, so the detail holds a zero byte in its middle. All
    // three bytes must reach the file, whose name joins the player's ID and the room's.
    Run(R"(H.SetLocalRoomIDs('rooms') H.SetLocalRoomDetail(-42, 'a\0b') H.SetLocalRoomMsgVer(-42, 'v'))");
    EXPECT_EQ(Engine::File::ReadBytes(folder / "7_-42_LocalRoomsDetail.bytes"), (Engine::Bytes{'a', 0, 'b'}));
    Run("H.GetLocalRoomMsgVer(-42) H.DeleteRoomCache(-42) H.GetLocalRoomMsgVer(-42) H.GetLocalRoomDetail(-42) "
        "H.GetLocalRoomIDs()");
    // A stored value is answered first and a nil follows it; where nothing is stored, the nil
    // comes alone. Deleting the room removes its version and detail but leaves the list of rooms.
    EXPECT_EQ(client.TakeEvents(),
              "GetLocalRoomMsgVer(v) GetLocalRoomMsgVer(nil) GetLocalRoomMsgVer(nil) GetLocalRoomDetail(nil) "
              "GetLocalRoomIDs(rooms) GetLocalRoomIDs(nil)");

    // Another player must not see the list stored for player 7, and storing an empty text creates
    // no file.
    DataManager::Instance()->m_playerData->SetPlayerID(8);
    Run("H.GetLocalRoomIDs() H.SetLocalRoomIDs('') H.GetLocalRoomIDs()");
    EXPECT_EQ(client.TakeEvents(), "GetLocalRoomIDs(nil) GetLocalRoomIDs(nil)");
    EXPECT_FALSE(exists(folder / "8_LocalRoomIDs.bytes"));
}

TEST_F(ScriptApi, AJumpOnTheMapTurnsTheScreenByTheRecordedOrientation) {
    using Engine::ScreenOrientation;
    // The screen has just turned to portrait, and the record still says landscape: the jump leaves it be.
    Engine::Screen::SetOrientation(ScreenOrientation::Portrait);
    client.Frames(1);
    ScreenOrientationTool::SetCurrentOrientation(ScreenOrientation::LandscapeLeft);
    Run("H.GoToIdx(5)");
    client.Frames(1);
    EXPECT_EQ(Engine::Screen::Orientation(), ScreenOrientation::Portrait);

    // The screen is in portrait in both halves of the test, so the record alone decides: landscape
    // leaves the screen, portrait turns it.
    ScreenOrientationTool::SetCurrentOrientation(ScreenOrientation::Portrait);
    Run("H.GoToIdx(5)");
    client.Frames(1);
    EXPECT_TRUE(ScreenOrientationTool::IsLandscape(Engine::Screen::Orientation()));
}

TEST(Hierarchy, SearchesLevelByLevelAndNamesPaths) {
    // The client is needed here without a game entered, since no script takes part.
    const Testing::TestClient client;
    const auto x = SceneObject::Create("X");
    const auto y = SceneObject::Create("Y", x->GetTransform());
    const auto z = SceneObject::Create("Z", y->GetTransform());
    // Depth 0 looks at the direct children, so Z, a grandchild, is missed; depth 1 goes one level
    // further and finds it.
    EXPECT_FALSE(Util::FindNameRecursively(x->GetTransform(), "Z", 0));
    EXPECT_TRUE(Util::FindNameRecursively(x->GetTransform(), "Y", -1));
    EXPECT_EQ(Util::FindNameRecursively(x->GetTransform(), "Z", 1).Get(), &z->GetTransform());
    // The new Z comes after Y among X's children. A search that went down into Y first would still
    // return the deeper one.
    const auto nearer = SceneObject::Create("Z", x->GetTransform());
    EXPECT_EQ(Util::FindNameRecursively(x->GetTransform(), "Z", 1).Get(), &nearer->GetTransform());

    EXPECT_EQ(TransformPathExtensions::GetPath(z->GetTransform()), "X/Y/Z");
    // The path starts at the named ancestor, itself included. Names are compared by case, so 'y'
    // matches none and the path runs from the root.
    EXPECT_EQ(TransformPathExtensions::GetPath(z->GetTransform(), "Y"), "Y/Z");
    EXPECT_EQ(TransformPathExtensions::GetPath(z->GetTransform(), "y"), "X/Y/Z");
    EXPECT_EQ(EngineObjectExtensions::GetComponentsInChildrenWithoutSelf<Engine::Transform>(*y),
              std::vector{Engine::Handle(z->GetTransform())});

    // The flags go down from Y to Z and never up to X.
    Util::SetHideFlagsRecursively(*y, Engine::HideFlags::Hidden);
    EXPECT_EQ(GetHideFlags(*z), Engine::HideFlags::Hidden);
    EXPECT_EQ(GetHideFlags(*x), Engine::HideFlags::None);

    // Depth first in child order: a layer the engine refuses names them in that order.
    const Testing::LogCapture log;
    EngineObjectExtensions::SetLayerRecursively(*x, 40);
    std::vector<std::string> order;
    // Each message opens with the object's quoted name, so the text before the first space tells
    // which object was refused.
    for (const std::string& error : log.Errors()) order.push_back(error.substr(0, error.find(' ')));
    EXPECT_EQ(order, (std::vector<std::string>{"\"X\"", "\"Y\"", "\"Z\"", "\"Z\""}));
}

}  // namespace
}  // namespace GameFramework
