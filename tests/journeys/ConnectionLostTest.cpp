#include <string>

#include <gtest/gtest.h>

#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/resources/update/TipStrings.h"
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
    const auto scenes = SceneManager::Instance();
    game.WaitFor(
        "the login scene",
        [&] {
            return scenes->curScene->sceneType == SceneType::Login && !scenes->curScene->isLoading &&
                   !LuaManager::IsRunning();
        },
        60);

    server.Start();
    game.LogIn();
    game.Visit("world");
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
