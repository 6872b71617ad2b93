#include <string>

#include <gtest/gtest.h>

#include "client/framework/boot/GameManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/resources/update/TipStrings.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Transform.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Testing;
using Hzn::Framework::TipStrings;

struct Withheld {
    std::string name;
    /// The scripts' report that they keep back until the server has answered.
    std::string report;
    /// What they then do.
    std::string then;
};

void PrintTo(const Withheld& withheld, std::ostream* out) {
    *out << withheld.name;
}

class ConnectionLost : public testing::TestWithParam<Withheld> {};

// A game's scripts may report a scene's arrival or its leave only once the server has said what stands there, or has
// taken what the player left. A server that is gone by then never answers, and the player who gives up waiting for it
// and goes back to the login screen gets there, into a next game that plays as the first did.
TEST_P(ConnectionLost, AReturnToLoginWaitsNoLongerForScriptsThatWaitForTheServer) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript("LuaHelper." + GetParam().report + " = function() end " + GetParam().then);
    StandIns::GameServer& server = game.GetServices().game;
    server.Stop();
    EXPECT_EQ(AwaitBox(game), TipStrings::Instance().strReconnectFailure() + "(1101)");
    SavePicture(game, "connection-lost-" + GetParam().name);
    TapInBox(game, "button_cancle");
    AwaitTheLoginScene(game);
    const auto scenes = SceneManager::Instance();

    // The next game's scenes wait for its scripts again.
    server.Start();
    game.LogIn();
    game.RunScript(R"(Complete = LuaHelper.LuaEnterSceneComplete
                      LuaHelper.LuaEnterSceneComplete = function() end
                      Scenes.Go('world') Driver.Frames(60))");
    EXPECT_TRUE(scenes->curScene->isLoading);
    game.RunScript("LuaHelper.LuaEnterSceneComplete = Complete Complete()");
    game.Visit("city");
    EXPECT_EQ(scenes->curScene->sceneType, SceneType::MainCity);
    EXPECT_EQ(game.TakeProblems(), "");
}

const Withheld kWithheld[] = {
    {"ArrivalOnTheWorldMap", "LuaEnterSceneComplete", "Scenes.Go('world')"},
    {"LeaveOfTheCity", "LuaLeaveSceneComplete", ""},
};

INSTANTIATE_TEST_SUITE_P(Journeys, ConnectionLost, testing::ValuesIn(kWithheld),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace GameFramework

namespace GameFramework {
namespace {

// The scripts ask the server what stands round the camera once it settles. A view asked for while the connection is
// being made again cannot be sent; once it is back, the scripts ask again, and the player does not look at empty
// ground until the camera is moved.
TEST(ConnectionRestored, TheWorldMapAsksAgainForTheViewThatItAskedForWhileTheConnectionWasDown) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(Driver.Visit('world')
                      Driver.Until(function() return next(WorldUnits.monsters) end, "the server's units"))");
    StandIns::GameServer& server = game.GetServices().game;
    const auto state = [] { return GameManager::Instance()->LoginState(); };
    server.SetConduct({.mute = true});
    server.Drop();
    game.WaitFor(
        "the loss to be noticed", [&] { return state() == LOGIN_STATE::RECONNECT; }, 15);
    const int asked = 200 + 520 * 720;
    game.RunScript("LuaHelper.GoToIdx(" + std::to_string(asked) + ") Driver.Frames(30)");
    server.SetConduct({});
    game.WaitFor(
        "the reconnect", [&] { return state() == LOGIN_STATE::LOGINED; }, 30);
    game.GetPilot().Frames(30);

    int lastConnection = 0;
    for (const StandIns::GameMessage& message : server.Received()) lastConnection = message.connection;
    int viewsAsked = 0;
    for (const StandIns::GameMessage& message : server.Received()) {
        viewsAsked += message.connection == lastConnection && message.id == 9003;
    }
    EXPECT_GE(viewsAsked, 1) << "no view was asked for on the connection made again";
    game.RunScript(R"(Driver.Until(function()
                          local at = GameFramework.WorldTool.IdxToGirdPos()" +
                   std::to_string(asked) + R"()
                          for _, units in ipairs({ WorldUnits.territories, WorldUnits.monsters }) do
                              for cell in pairs(units) do
                                  local there = GameFramework.WorldTool.IdxToGirdPos(cell)
                                  if math.abs(there.x - at.x) + math.abs(there.y - at.y) < 16 then return true end
                              end
                          end
                      end, "the units round the new view"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// A server that stops while the player plays: the notice says that it is being reached again, and how many tries of
// how many, not the count alone; once it is back, the notice goes and the game goes on.
TEST(ConnectionRestored, TheNoticeSaysThatTheServerIsBeingReachedAgain) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.Visit("city");
    StandIns::GameServer& server = game.GetServices().game;
    const auto state = [] { return GameManager::Instance()->LoginState(); };
    const std::string notice = "Gui.Root.Instance:GetChild('Hud'):GetChild('notice').text";
    server.SetConduct({.mute = true});
    server.Drop();
    game.WaitFor(
        "the loss to be noticed", [&] { return state() == LOGIN_STATE::RECONNECT; }, 15);
    game.GetPilot().Frames(2);
    game.RunScript("local shown = " + notice + " assert(shown == L('正在重新连接服务器…') .. ' 1/3', shown)");
    server.SetConduct({});
    game.WaitFor(
        "the reconnect", [&] { return state() == LOGIN_STATE::LOGINED; }, 30);
    game.GetPilot().Frames(2);
    game.RunScript("assert(" + notice + " == '', " + notice + ")");
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
