#include <gtest/gtest.h>

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/lua/LuaManager.h"
#include "client/network/protocol/Messages.h"
#include "client/resources/update/TipStrings.h"
#include "client/ui/login/LoginProcess.h"
#include "client/ui/login/LoginView.h"
#include "engine/base/Time.h"
#include "engine/system/Preferences.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Testing;
using Hzn::Framework::TipStrings;

class LoginTest : public testing::Test {
protected:
    std::shared_ptr<Engine::Gui::Widget> Part(const char* name) {
        return LoginView::Instance().GetWindow()->ContentPane()->GetChild(name);
    }

    void Start() {
        Part("inputUseID")->SetText("ada");
        game.Tap(*Part("button_enter"));
    }

    Driver::Game game{SampleGame()};
    StandIns::GameServer& server = game.GetServices().game;
};

TEST_F(LoginTest, AFreshInstallUpdatesAndLogsInTwiceWithNewKeysAndScripts) {
    game.LogIn();
    game.RunScript("assert(require('Season.Season').name == 'Harvest') Marker = true");
    game.GetPilot().Seconds(4);
    const Engine::Bytes firstKey = server.Received().back().frameKey;

    LoginProcess::ReturnLogin(false);
    game.LogIn();
    game.RunScript("assert(Marker == nil)");
    game.WaitFor("a ping",
                 [&] { return server.Received().back().connection == 2 && server.Received().back().index > 0; });
    EXPECT_FALSE(firstKey.empty());
    EXPECT_NE(server.Received().back().frameKey, firstKey);
    EXPECT_EQ(AppConfigManager::Instance().serverList.size(), 1u);
    EXPECT_EQ(game.TakeProblems(), "");
}

TEST_F(LoginTest, WithoutTheVersionServiceThereIsABoxWhoseRetryWorks) {
    game.GetServices().versions.Stop();
    AwaitBox(game);
    game.GetServices().versions.Start();
    TapInBox(game, "button_ok");
    game.LogIn();
}

TEST_F(LoginTest, EachRefusalSaysWhyAndLetsThePlayerTryAgain) {
    game.ReachLogin();
    game.Tap(*Part("button_enter"));
    EXPECT_EQ(AwaitBox(game), "请输入用户名或选择服务器");
    TapInBox(game, "button_ok");

    auto& tips = TipStrings::Instance();
    const std::pair<StandIns::GameConduct, std::string> cases[] = {
        {{.refuseWith = 2}, tips.strServerMaintainTip()},
        {{.omitPlayerInfo = true}, tips.strServerBusy()},
        {{.zeroServerKey = true}, tips.strServerState_default()},
        {{.mute = true}, tips.strServerNoResponse()}};
    const Testing::LogCapture log;
    for (const auto& [conduct, text] : cases) {
        server.SetConduct(conduct);
        const float started = Engine::Time::Now();
        Start();
        EXPECT_EQ(AwaitBox(game), text);
        if (conduct.zeroServerKey) SavePicture(game, "zero-server-key");
        EXPECT_EQ(Engine::Time::Now() - started >= 10, conduct.mute);
        EXPECT_FALSE(LuaManager::IsRunning());
        TapInBox(game, "button_ok");
    }
    EXPECT_TRUE(log.Contains("loginResponse.result fail WORLD_CLOSE"));
    server.SetConduct({});
    game.LogIn();
}

TEST_F(LoginTest, OnlyAServerWhoseNameHoldsTheSavedOneIsChosen) {
    game.ReachLogin();
    for (const auto& [saved, chosen] : {std::pair{"Elsewhere", ""}, std::pair{"Stand", "Stand-in"}}) {
        Engine::Preferences::SetString("ServerID", saved);
        LoginView::Instance().Show(LoginViewState::Login);
        game.GetPilot().Frames(2);
        EXPECT_EQ(Part("serverName")->Text(), chosen) << saved;
    }
}

TEST_F(LoginTest, ReturnInTheNameFieldPlaysAsTheButtonDoes) {
    game.ReachLogin();
    game.Tap(*Part("inputUseID"));
    game.GetPilot().Type("ada");
    game.GetPilot().Press(Engine::Key::Return);
    game.WaitFor(
        "the game server", [&] { return server.AcceptedConnections() == 1; }, 60);
}

TEST_F(LoginTest, AKickEndsInABoxAndOnTheLoginScreen) {
    game.LogIn();
    server.Kick(static_cast<int>(Messages::ChannelExpireEnum::KICKED_BY_SERVER_CLOSED));
    AwaitBox(game);
    SavePicture(game, "kicked");
    TapInBox(game, "button_ok");
    game.ReachLogin();
    EXPECT_EQ(GameManager::Instance()->LoginState(), LOGIN_STATE::UNLOGIN);
    EXPECT_EQ(server.AcceptedConnections(), 1);
}

}  // namespace
}  // namespace GameFramework
