#include <functional>

#include <gtest/gtest.h>

#include "client/framework/boot/GameManager.h"
#include "client/resources/update/TipStrings.h"
#include "engine/system/Input.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Testing;
using Hzn::Framework::TipStrings;

class ReconnectTest : public testing::Test {
protected:
    ReconnectTest() {
        game.LogIn();
        game.RunScript("Notices = '' GameEvent.On('notice', function(text) Notices = Notices .. text .. ';' end)");
    }

    static LOGIN_STATE State() { return GameManager::Instance()->LoginState(); }
    void AwaitState(LOGIN_STATE state) {
        game.WaitFor("the login state to change", [&] { return State() == state; });
    }
    /// A "~" in `notices` stands for the scripts' word that the server is being reached again.
    void ExpectNotices(const std::string& notices) {
        game.RunScript("local expected = ('" + notices +
                       "'):gsub('~', L('正在重新连接服务器…')) assert(Notices == expected, Notices) Notices = ''");
    }

    Driver::Game game{SampleGame()};
    StandIns::GameServer& server = game.GetServices().game;
};

TEST_F(ReconnectTest, ADeadServerCostsThreeAttemptsAndABoxWhoseRetryWorks) {
    server.Stop();
    EXPECT_EQ(AwaitBox(game), TipStrings::Instance().strReconnectFailure() + "(1101)");
    SavePicture(game, "reconnect-failed");
    ExpectNotices(";~ 1/3;~ 2/3;~ 3/3;");

    server.Start();
    TapInBox(game, "button_ok");
    AwaitState(LOGIN_STATE::LOGINED);
    ExpectNotices("~ 1/3;;");
    EXPECT_FALSE(OpenBox());
    EXPECT_EQ(game.TakeProblems(), "");
}

// The quit question may come from the scripts or the launcher while the failure box is up. Declined, by its button, its
// cross or the back key, it must give that box back: nothing else is left that retries or returns to login.
TEST_F(ReconnectTest, AQuitQuestionDeclinedOverTheFailureBoxGivesItBack) {
    server.Stop();
    const std::string failure = TipStrings::Instance().strReconnectFailure() + "(1101)";
    EXPECT_EQ(AwaitBox(game), failure);
    const std::function<void()> declines[] = {
        [&] { TapInBox(game, "button_cancle"); },
        [&] { TapInBox(game, "PanelBg.btnClose"); },
        [&] { game.GetPilot().Press(Engine::Key::Escape); },
    };
    for (const auto& decline : declines) {
        game.RunScript("LuaHelper.ExitGame()");
        EXPECT_EQ(AwaitBox(game), TipStrings::Instance().strQuit());
        game.RunScript("LuaHelper.ExitGame()");
        decline();
        game.GetPilot().Frames(2);
        ASSERT_TRUE(OpenBox());
        EXPECT_EQ(AwaitBox(game), failure);
    }
    SavePicture(game, "quit-declined");

    server.Start();
    TapInBox(game, "button_ok");
    AwaitState(LOGIN_STATE::LOGINED);
    EXPECT_FALSE(OpenBox());
    EXPECT_EQ(game.TakeProblems(), "");
}

TEST_F(ReconnectTest, ARefusalLeadsToTheLoginScreenAndTheNextSessionReconnectsAfresh) {
    server.SetConduct({.refuseWith = 2});
    server.Drop();
    EXPECT_EQ(AwaitBox(game), TipStrings::Instance().strConnectFailureReturnLogin());
    SavePicture(game, "reconnect-refused");

    server.SetConduct({});
    TapInBox(game, "button_ok");
    game.LogIn();
    server.Drop();
    AwaitState(LOGIN_STATE::RECONNECT);
    AwaitState(LOGIN_STATE::LOGINED);
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
