#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "client/data/language/LanguageContent.h"
#include "client/data/language/LanguageManager.h"
#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scriptapi/LuaHelperBattleReport.h"
#include "client/network/NetworkManager.h"
#include "client/network/connection/EncryptAES.h"
#include "client/network/protocol/ProtobufSerializer.h"
#include "client/resources/update/TipStrings.h"
#include "engine/base/Encoding.h"
#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "engine/scene/Scene.h"
#include "engine/system/WebRequest.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"
#include "tools/standins/game/BattleReportService.h"
#include "tools/standins/game/GameServer.h"

namespace GameFramework {
namespace {

using namespace std::chrono_literals;
using Hzn::Framework::TipStrings;
using MessagePtr = std::shared_ptr<Messages::Message>;

// The Network table answers to every function name and records the call, so OnSocket(9001, body)
// adds "OnSocket(9001)" to calls and keeps the body under 9001. A later body for the same id
// replaces the earlier one. TakeCalls joins the calls with spaces and empties the list, so each
// check sees only what happened since the last.
constexpr std::string_view kScript = R"lua(
LuaHelper, calls, bodies = GameFramework.Tool.LuaHelper, {}, {}
Network = setmetatable({}, { __index = function(_, name)
    return function(first, body)
        calls[#calls + 1] = name .. "(" .. (first or "") .. ")"
        if body then bodies[first] = body end
    end
end })
function TakeCalls()
    local text = table.concat(calls, " ")
    calls = {}
    return text
end)lua";

/// A client in the game and a stand-in server. The test plays the login flow's part.
class NetworkManagerTest : public testing::Test {
protected:
    // The clocks are replaced before the server and the client start, so that both run on the
    // test's time from the beginning. The port is read only after the server has started.
    NetworkManagerTest() {
        Engine::WallClock::SetSource([this] { return ticks.load() + wallShift.load(); });
        // This clock leaves out wallShift, so a test can set the wall clock back while measured
        // time still runs forward.
        Engine::Time::SetSteadyClock([this] { return static_cast<double>(ticks.load() - start) / kTicksPerSecond; });
        server.Start();
        client.EnterGame();
        client.Lua().DoString(kScript);
        AppConfigManager::Instance().serverHost = "127.0.0.1";
        AppConfigManager::Instance().serverPort = server.Port();
        DataManager::Instance()->Account = "ada";
        network = NetworkManager::Instance();
        // Boxes are only collected; a test presses a button itself by calling onOk.
        network->BoxShown.Add([this](const NetworkManager::Box& box) { boxes.push_back(box); });

        EventDispatch::Instance().AddEvent(EventConst::EVENT_START_GAME_LOGIN, [this] {
            Messages::LoginRequest request;
            request.account = "ada";
            request.serverid = request.digest = "";
            // This is the client's half of the key exchange; LogIn completes it by handing the
            // answer's serverkey to SetKey.
            request.clientpubkey = EncryptAES::GetDiffieHellmanKey();
            network->SendProtoBufMessage(request, false);
        });
        EventDispatch::Instance().AddEvent(EventConst::EVENT_LOGIN_RESPONSE, [this](const MessagePtr& message) {
            // A message of another type, or a null one, leaves login null, and Connect goes on
            // waiting.
            login = std::dynamic_pointer_cast<Messages::LoginResponse>(message);
        });
    }

    // The clock sources capture this fixture, so they must be unhooked before its counters are
    // destroyed. The time scale is global too and would otherwise carry over into the next test.
    ~NetworkManagerTest() override {
        network->CloseSocket();
        server.Stop();
        Engine::WallClock::SetSource({});
        Engine::Time::SetSteadyClock({});
        Engine::Time::SetScale(1);
    }

    void Connect() {
        // An answer kept from an earlier login would end the wait below at once.
        login.reset();
        GameManager::Instance()->ChangeLoginState(LOGIN_STATE::CONNECT_SUC);
        network->ConnectGate();
        ASSERT_TRUE(Until([&] { return login != nullptr; }));
    }

    /// Ends with the first ping answered, and nothing heard yet.
    void LogIn() {
        network->OnEnterGame();
        // The count is static, so attempts made in an earlier round or test would otherwise count
        // against this session.
        NetworkManager::reconnectTimes = 0;
        Connect();
        ASSERT_TRUE(EncryptAES::SetKey(login->serverkey));
        DataManager::Instance()->SetPlayerData(*login);
        // With the timestamp at zero, any other value later means that a ping was answered. The
        // key has to be set first, because the session's traffic runs under it.
        Player().serverTimestamp = 0;
        client.Lua().DoString("LuaHelper.EnterGame()");
        ASSERT_TRUE(Until([&] { return Player().serverTimestamp != 0; }));
        // What the login itself caused is thrown away, so that tests can compare exact lists of
        // events, calls and boxes.
        client.TakeEvents();
        TakeCalls();
        boxes.clear();
    }

    // Moves the device's clock and runs the frames without any real pause, so a reply from the
    // server may well arrive only after the last frame. A test that needs the reply follows this
    // with Until. At thirty frames to a second, Pass(4.5) is 135 frames.
    void Pass(double seconds) {
        for (int frame = 0; frame < std::lround(seconds / client.kFrame); ++frame) {
            // Rounded up, so that thirty frames make at least a second on the heartbeat's clock.
            ticks += (Engine::WallClock::kTicksPerSecond + 29) / 30;
            client.Frames(1);
        }
    }

    /// Runs frames with the device's clock stopped, so that a slow machine never looks like a silent server.
    bool Until(const std::function<bool()>& condition) {
        // Fifteen short waits catch the quick answers; the other 135 of 100 ms each bring the
        // limit to about 13.5 seconds of real time.
        for (int frame = 0; frame < 150 && !condition(); ++frame) {
            std::this_thread::sleep_for(frame < 15 ? 2ms : 100ms);
            client.Frames(1);
        }
        // Asked once more, because the last frame may have brought about what was awaited.
        return condition();
    }

    /// Runs frames until the ping that a reconnect's heartbeat starts with is answered, before the test mutes the
    /// server again: frames that outrun a reply still on its way would date it seconds late, and the silence would come
    /// after the frames counted for it.
    void AwaitTheFirstPing() {
        Player().serverTimestamp = 0;
        ASSERT_TRUE(Until([] { return Player().serverTimestamp != 0; }));
    }

    static Data::PlayerData& Player() { return *DataManager::Instance()->m_playerData; }
    static LOGIN_STATE State() { return GameManager::Instance()->LoginState(); }
    // Several expressions separated by commas come back as one string, such as "true,false,2".
    std::string Lua(std::string_view expression) const { return Testing::Evaluate(client.Lua(), expression); }
    std::string TakeCalls() const { return Lua("TakeCalls()"); }

    static constexpr double kTicksPerSecond = Engine::WallClock::kTicksPerSecond;
    std::atomic<std::int64_t> ticks = Engine::WallClock::UtcTicks();
    // Copies the counter, so it must be declared after it. The counters also stand before the
    // server and the client, which are destroyed first and may read the clocks until then.
    const std::int64_t start = ticks;
    /// How far the device's clock was set, which the steady clock doesn't follow.
    std::atomic<std::int64_t> wallShift = 0;
    StandIns::GameServer server;
    Testing::TestClient client;
    Engine::Handle<NetworkManager> network;
    std::shared_ptr<Messages::LoginResponse> login;
    std::vector<NetworkManager::Box> boxes;
    const TipStrings& tips = TipStrings::Instance();
};

TEST_F(NetworkManagerTest, AScriptTalksToTheServerInTheSamplesSchema) {
    LogIn();
    const Testing::ServedResources served;
    client.Lua().DoString(R"(pb = require "protobuf_c"
                             pb.register(LuaHelper.GetProtocalBuffer())
                             LuaHelper.SendByteMessage(9001, pb.encode("sample.Echo", { text = "ho", times = 9000 })))");
    ASSERT_TRUE(Until([&] { return Lua("#calls") == "1"; }));
    // The text is 18,000 bytes long, so the answer is also a test of a large body.
    EXPECT_EQ(Lua("pb.decode('sample.Echo', bodies[9001]).text == ('ho'):rep(9000)"), "true");

    client.Lua().DoString("LuaHelper.SendSLGBattleHttp('" + Player().ApiUrl + "', 'skirmish')");
    // The list of calls wasn't emptied after the echo, so the report's call is the second.
    ASSERT_TRUE(Until([&] { return Lua("#calls") == "2"; }));
    EXPECT_EQ(Lua("#pb.decode('sample.SkirmishReport', bodies[9002]).losses"), "24");
    EXPECT_EQ(Lua("LuaHelper.IsOnlineEnv(), LuaHelper.IsReviewEnv(), LuaHelper.GetServerEnv()"), "true,false,2");

    GameManager::Instance()->OnPause(true);
    EXPECT_TRUE(Until([&] { return server.Received().back().id == 1003; }));
}

// A report that a game asked for and that answers after the return to login is no message of the next game's.
TEST_F(NetworkManagerTest, ABattleReportAnsweringAfterAReturnToLoginIsDropped) {
    LogIn();
    client.Lua().DoString("LuaHelper.SendSLGBattleHttp('" + Player().ApiUrl + "', 'skirmish')");
    // Going back happens before any frame has run, so the request is still open or its answer
    // unread. The recording script is loaded again for the new game.
    client.EnterGame();
    client.Lua().DoString(kScript);
    // Waiting for the request to finish matters: without it the check below could pass just
    // because the answer was late.
    ASSERT_TRUE(Until([&] { return Engine::WebRequest::RunningCount() == 0; }));
    client.Frames(2);
    EXPECT_EQ(Lua("bodies[9002] == nil"), "true") << TakeCalls();
}

TEST_F(NetworkManagerTest, FiveMessagesAreDispatchedAFrame) {
    // Starts as a message and not as null, so that null at the end proves the handler ran: an
    // empty body for id 121 raises the event without a message.
    MessagePtr raised = std::make_shared<Messages::Message>();
    EventDispatch::Instance().AddEvent(EventConst::EVENT_GM_COMMAND, [&](const MessagePtr& each) { raised = each; });
    for (std::uint16_t id = 9001; id <= 9011; ++id) NetworkManager::PushMessageToMainThread(id, {});
    NetworkManager::PushMessageToMainThread(121, {});
    // Twelve messages are queued, eleven for the scripts and one for the client, and five leave
    // with each frame: 12, 7, 2, 0.
    for (const std::size_t left : {7, 2, 0}) {
        client.Frames(1);
        EXPECT_EQ(NetworkManager::QueuedMessages(), left);
    }
    EXPECT_EQ(Lua("#calls, calls[1], calls[11], #bodies[9011]"), "11,OnSocket(9001),OnSocket(9011),0");
    EXPECT_EQ(raised, nullptr);
}

TEST_F(NetworkManagerTest, PingsMoveTheServerClock) {
    LogIn();
    const std::int64_t before = Player().serverTime();
    // The server's clock jumps ahead by 60,000 ms, and the three seconds that pass add 3,000,
    // which gives the 63,000 expected below.
    server.SetConduct({.clockOffsetMs = 60'000});
    Pass(3);
    ASSERT_TRUE(Until([&] { return Player().serverTimestamp > before; }));
    EXPECT_NEAR(static_cast<double>(Player().serverTime() - before), 63'000, 1000);
    // One ping comes from LogIn and one from the three seconds.
    EXPECT_EQ(std::ranges::count(server.Received(), 2, &StandIns::GameMessage::id), 2);
    EXPECT_EQ(State(), LOGIN_STATE::LOGINED);
}

TEST_F(NetworkManagerTest, ALongFrameWithAReplyWaitingIsNoSilence) {
    LogIn();
    const auto pings = [&] { return std::ranges::count(server.Received(), 2, &StandIns::GameMessage::id); };
    // Single frames with a real pause between them let the loop stop as soon as the second ping
    // has reached the server. No frame runs after that, so the reply waits in the queue while the
    // clock jumps.
    for (int frame = 0; frame < 150 && pings() < 2; ++frame) {
        Pass(client.kFrame);
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(200ms);
    // The reply is eight seconds old when it sets the server's clock, which counts them.
    ticks += 8 * Engine::WallClock::kTicksPerSecond;
    client.Frames(1);
    EXPECT_NEAR(static_cast<double>(Player().serverTime() - server.Now()), 0, 500);
    Pass(2.5);
    // A heartbeat that looked at the clock before the waiting reply would have begun a reconnect,
    // and the scripts would have heard ShowWaiting.
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_EQ(server.AcceptedConnections(), 1);
}

TEST_F(NetworkManagerTest, WhatAnAttemptReceivedDiesWithIt) {
    LogIn();
    for (int message = 0; message < 20; ++message) server.Push(9001, {});
    // No frame runs here, so nothing is dispatched and the queue fills from the socket alone.
    for (int wait = 0; wait < 500 && NetworkManager::QueuedMessages() < 20; ++wait) std::this_thread::sleep_for(2ms);
    ASSERT_EQ(NetworkManager::QueuedMessages(), 20u);
    // A stored report belongs to no attempt.
    NetworkManager::PushMessageToMainThread(9002, {});
    // Of the 21 messages queued, the twenty that came over the old connection are dropped and the
    // stored report stays. It reaches the scripts after the reconnect's own calls, as the list
    // below shows.
    network->ReconnectGate();
    EXPECT_EQ(NetworkManager::QueuedMessages(), 1u);
    ASSERT_TRUE(Until([] { return State() == LOGIN_STATE::LOGINED; }));
    EXPECT_EQ(TakeCalls(), "ShowWaiting() SetWaitingTip( 1/3) OnSocket(9002)");

    for (int message = 0; message < 20; ++message) server.Push(9001, {});
    for (int wait = 0; wait < 500 && NetworkManager::QueuedMessages() < 20; ++wait) std::this_thread::sleep_for(2ms);
    network->CloseSocket();
    EXPECT_EQ(NetworkManager::QueuedMessages(), 0u);
}

TEST_F(NetworkManagerTest, SilenceLeadsToAReconnectEveryTime) {
    LogIn();
    // Four rounds are one more than the three attempts a run allows. A count that didn't start
    // again after each success would show in the tip, which must read 1/3 every time.
    for (int round = 0; round < 4; ++round) {
        server.SetConduct({.mute = true});
        Pass(4.5);
        EXPECT_EQ(State(), LOGIN_STATE::LOGINED);
        // Going one frame at a time stops the clock's advance as soon as the reconnect starts, so
        // the new attempt doesn't lose time to frames run after it.
        for (int frame = 0; frame < 150 && State() == LOGIN_STATE::LOGINED; ++frame) Pass(client.kFrame);
        ASSERT_EQ(State(), LOGIN_STATE::RECONNECT);
        // Nothing can be sent while a reconnect is under way.
        EXPECT_FALSE(network->SendProtoBufMessage(Messages::PingRequest(), true));

        server.SetConduct({});
        // With the name cleared, finding it again shows that the reconnect's answer filled in the
        // player anew.
        Player().Name.clear();
        Player().serverTimestamp = 0;
        ASSERT_TRUE(Until([&] { return Player().serverTimestamp != 0; })) << "no ping went out under the new key";
        EXPECT_EQ(Player().Name, "ada");
        EXPECT_EQ(client.TakeEvents(), "68() 5()");
        // The waiting display stays until the scripts report that they are ready, which is why
        // HideWaiting comes last.
        client.Lua().DoString("LuaHelper.ReconnectProtoAllReady()");
        EXPECT_EQ(TakeCalls(), "ShowWaiting() SetWaitingTip( 1/3) HideWaiting()");
    }
}

// The device's clock measures the heartbeat, so game time must not be what paces it.
TEST_F(NetworkManagerTest, NoTimeScaleHidesASilence) {
    LogIn();
    // Scale 0 stops game time, and a heartbeat paced by it would never notice the silence. At
    // scale 3 the 4.5 seconds below would count as 13.5, and the reconnect would come too early.
    // The second 0 repeats the check after reconnects have taken place.
    for (const float scale : {0.0f, 3.0f, 0.0f}) {
        Engine::Time::SetScale(scale);
        server.SetConduct({.mute = true});
        Pass(4.5);
        EXPECT_EQ(State(), LOGIN_STATE::LOGINED);
        for (int frame = 0; frame < 150 && State() == LOGIN_STATE::LOGINED; ++frame) Pass(client.kFrame);
        ASSERT_EQ(State(), LOGIN_STATE::RECONNECT) << "at a time scale of " << scale;

        server.SetConduct({});
        ASSERT_TRUE(Until([] { return State() == LOGIN_STATE::LOGINED; })) << "at a time scale of " << scale;
        client.Lua().DoString("LuaHelper.ReconnectProtoAllReady()");
        AwaitTheFirstPing();
    }
}

// The server and the scripts may set the server's clock to anything, and the device's may be set back too: none of
// them may make a silence look like a reply.
TEST_F(NetworkManagerTest, NoClockSetBackHidesASilence) {
    LogIn();
    const std::function<void()> setBack[] = {
        [&] {
            server.SetConduct({.clockOffsetMs = -3'600'000});
            // A ping has to go out and be answered before the client holds the server's earlier
            // time; the cleared timestamp shows when that has happened.
            Player().serverTimestamp = 0;
            Pass(3.5);
            ASSERT_TRUE(Until([&] { return Player().serverTimestamp != 0; }));
        },
        [&] {
            client.Lua().DoString(
                "local p = GameFramework.DataManager.Instance.m_playerData p.serverTime = p.serverTime - 3600000");
        },
        [&] { wallShift -= 3600 * Engine::WallClock::kTicksPerSecond; },
    };
    for (size_t way = 0; way < std::size(setBack); ++way) {
        setBack[way]();
        // SetConduct replaces the whole conduct, so the offset has to be passed along or muting
        // the server would also put its clock right again.
        server.SetConduct({.mute = true, .clockOffsetMs = server.Conduct().clockOffsetMs});
        // 300 frames are ten seconds. If the hour set back counted against the silence, the
        // reconnect would be an hour away.
        for (int frame = 0; frame < 300 && State() == LOGIN_STATE::LOGINED; ++frame) Pass(client.kFrame);
        ASSERT_EQ(State(), LOGIN_STATE::RECONNECT) << "set back in way " << way;

        server.SetConduct({});
        ASSERT_TRUE(Until([] { return State() == LOGIN_STATE::LOGINED; })) << "set back in way " << way;
        client.Lua().DoString("LuaHelper.ReconnectProtoAllReady()");
        AwaitTheFirstPing();
    }
}

// Back from a long stay away, the heartbeat's silence and the return's check of the socket both find the connection
// lost, in the same frame: they must make one reconnect between them, and the login is never sent again.
TEST_F(NetworkManagerTest, AReturnAfterALongStayAwayReconnectsOnce) {
    const auto count = [&](std::uint16_t id) {
        return std::ranges::count(server.Received(), id, &StandIns::GameMessage::id);
    };
    struct Case {
        const char* away;
        std::function<void()> happen;
        /// What the scripts hear, which says how many attempts were made.
        std::string heard;
    };
    const std::string reconnects = "ShowWaiting() SetWaitingTip( 1/3)";
    const Case cases[] = {
        {"the server closed the connection", [&] { server.Drop(); }, reconnects},
        {"the server fell silent", [&] { server.SetConduct({.mute = true}); }, reconnects},
        {"a ping went unanswered as the game left",
         [&] {
             // The ping that falls due in these three seconds goes unanswered, so the heartbeat is
             // already waiting when the pause begins.
             server.SetConduct({.mute = true});
             Pass(3);
             server.Drop();
         },
         reconnects},
        {"a message that cannot be read waited", [&] { server.Push(8, Engine::Bytes{1}); },
         "DeserializeFailure(8) " + reconnects},
        {"nothing happened", [] {}, ""},
    };
    for (const Case& away : cases) {
        SCOPED_TRACE(away.away);
        server.SetConduct({});
        LogIn();
        // Counted after LogIn, which connects and logs in itself, so that only what the return
        // causes is compared.
        const int connections = server.AcceptedConnections();
        const auto logins = count(1);
        const auto requests = count(5);

        Engine::Scene::NotifyPause(true);
        away.happen();
        std::this_thread::sleep_for(100ms);  // For the socket's thread to hear of it.
        ticks += 3 * 3600 * Engine::WallClock::kTicksPerSecond;
        // Only a ping answered after the return can set this again, so the wait further down can't
        // end on an old value.
        Player().serverTimestamp = 0;
        Engine::Scene::NotifyPause(false);
        // A case in which the scripts hear nothing is one in which the connection holds, and no
        // new connection or request is expected.
        const bool lost = !away.heard.empty();
        // A silence takes the heartbeat's time to be heard; a server that answers must not look silent meanwhile.
        for (int frame = 0; lost && frame < 150 && State() == LOGIN_STATE::LOGINED; ++frame) Pass(client.kFrame);
        server.SetConduct({});
        ASSERT_TRUE(Until([] { return State() == LOGIN_STATE::LOGINED && Player().serverTimestamp != 0; }));

        // Two reconnects in one frame would show here as a second connection, and in the scripts'
        // calls as a further tip.
        EXPECT_EQ(server.AcceptedConnections(), connections + (lost ? 1 : 0));
        EXPECT_EQ(count(5), requests + (lost ? 1 : 0));
        // Message 1 is the login and message 5 the request that resumes a session; a return may
        // send only the second.
        EXPECT_EQ(count(1), logins);
        EXPECT_EQ(TakeCalls(), away.heard);
        client.Lua().DoString("LuaHelper.ReconnectProtoAllReady()");
        TakeCalls();
    }
}

TEST_F(NetworkManagerTest, ADeadServerGetsThreeAttemptsAndThenTheBox) {
    LogIn();
    server.Stop();
    ASSERT_TRUE(Until([] { return !NetworkManager::IsConnected(); }));
    client.Lua().DoString("LuaHelper.SendByteMessage(9001, '')");
    // The clock stands still during this wait, so all three attempts have to fail by themselves
    // and not by running out of time.
    ASSERT_TRUE(Until([&] { return !boxes.empty(); }));
    EXPECT_EQ(TakeCalls(), "ShowWaiting() SetWaitingTip( 1/3) SetWaitingTip( 2/3) SetWaitingTip( 3/3)");
    EXPECT_EQ(boxes[0].content, tips.strReconnectFailure() + "(1101)");

    // A server that listens but never answers costs one attempt in nine seconds.
    server.Start();
    server.SetConduct({.mute = true});
    // Accepting the box starts a new run, whose tips count from 1/3 again.
    boxes[0].onOk();
    ASSERT_TRUE(Until([&] { return server.Received().back().id == 5; }));
    // The request has already arrived and stays unanswered, so this attempt is lost. Only the next
    // one meets a server that answers.
    server.SetConduct({});
    EXPECT_EQ(TakeCalls(), "SetWaitingTip( 1/3)");
    // Just over the nine seconds an attempt may take, so the second attempt begins within these
    // frames.
    Pass(9.1);
    ASSERT_TRUE(Until([] { return State() == LOGIN_STATE::LOGINED; }));
    EXPECT_EQ(TakeCalls(), "SetWaitingTip( 2/3)");
    // The second attempt succeeded, so no box joined the first.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(NetworkManagerTest, ACompressedFrameThatLiesAboutItsSizeCostsOnlyItself) {
    LogIn();
    // A block that decodes to two bytes, claimed as one, then a plain message.
    const Engine::Bytes stream = *Engine::Encoding::FromHex(
        "000000030000232900000001206869"
        "000000020000232a000000006869");
    // In the first frame the length is 3, the id 0x2329 or 9001, and the decoded length 1. The
    // second has length 2, id 9002 and a decoded length of 0, which marks a plain body. Both
    // arrive on the same connection, and the single call recorded must be the second frame's.
    server.PushRaw(stream);
    ASSERT_TRUE(Until([&] { return Lua("#calls") == "1"; }));
    EXPECT_EQ(Lua("calls[1], bodies[9002]"), "OnSocket(9002),hi");
    Pass(1);
    EXPECT_EQ(State(), LOGIN_STATE::LOGINED);
    EXPECT_EQ(server.AcceptedConnections(), 1);
}

TEST_F(NetworkManagerTest, ARefusalOrASuccessWithoutAPlayerIsRefused) {
    const std::pair<StandIns::GameConduct, std::string> cases[] = {
        {{.refuseWith = 10}, tips.strLoginLimitedCD()},
        {{.refuseWith = 57}, tips.strConnectFailureReturnLogin()},
        {{.zeroServerKey = true}, tips.strConnectFailureReturnLogin()},
        {{.omitPlayerInfo = true}, tips.strConnectFailureReturnLogin()},
    };
    for (const auto& [conduct, content] : cases) {
        // LogIn needs a server that accepts, so the conduct under test is set only afterwards and
        // meets the reconnect.
        server.SetConduct({});
        LogIn();
        server.SetConduct(conduct);
        server.Push(8, Engine::Bytes{1});  // An unknown message starts a reconnect.
        ASSERT_TRUE(Until([&] { return !boxes.empty(); }));
        EXPECT_EQ(Lua("calls[1]"), "DeserializeFailure(8)");
        EXPECT_EQ(boxes[0].content, content);
        EXPECT_EQ(State(), LOGIN_STATE::RECONNECT);

        // The answer ends the run: no further attempt starts behind the box.
        const int connections = server.AcceptedConnections();
        // Twenty seconds would be enough for two more attempts of nine seconds each.
        Pass(20);
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(server.AcceptedConnections(), connections);
    }
    // The last conduct, a success without a player, still holds. An ordinary login gets the same
    // check, so its answer reaches the login flow with a result other than success.
    Connect();
    EXPECT_NE(login->result, Messages::LoginResult::LOGIN_SUCCESS);

    // The box still leads back to the login screen.
    boxes[0].onOk();
    EXPECT_EQ(State(), LOGIN_STATE::UNLOGIN);
    EXPECT_FALSE(NetworkManager::IsConnected());
}

TEST_F(NetworkManagerTest, AKickShowsItsBoxAndStartsNoReconnect) {
    const std::tuple<int, std::string, std::string, std::string> cases[] = {
        {1, tips.strOnlineBreak(), tips.strDownlineTip(), tips.strRestart()},
        {2, tips.strOnlineBreak(), tips.strAccountLogOut(), tips.strReturnLogin()},
        {4, tips.strOnlineBreak(), tips.strSystemMaintain(), tips.strReturnLogin()},
        {5, tips.strOnlineBreak(), tips.strClosureTip(), tips.strRestart()},
        {6, tips.strWarmPrompt(), tips.strBanContent(), tips.strReturnLogin()},
    };
    for (const auto& [reason, title, content, button] : cases) {
        LogIn();
        const int connections = server.AcceptedConnections();
        server.Kick(reason);
        ASSERT_TRUE(Until([&] { return !boxes.empty(); }));
        // Neither a script that sends after the kick nor ten seconds without an answer may start a
        // reconnect or add a second box.
        client.Lua().DoString("LuaHelper.SendByteMessage(9001, '')");
        Pass(10);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(std::tie(boxes[0].title, boxes[0].content, boxes[0].okText), std::tie(title, content, button));
        EXPECT_EQ(server.AcceptedConnections(), connections);
    }

    LogIn();
    // The two bytes are protobuf for 3 in field 1, a reason that the table above leaves out. It
    // shows no box and leaves the connection open, so the single box below is the prompt's.
    NetworkManager::PushMessageToMainThread(4, {0x08, 3});
    Messages::SCOperatePrompt prompt;
    prompt.content = "Siege at dawn";
    prompt.banEndTime = "noon";
    NetworkManager::PushMessageToMainThread(151, ProtobufSerializer::Serialize(prompt));
    client.Frames(1);
    ASSERT_EQ(boxes.size(), 1u);
    // The end of the ban goes on a line of its own beneath the server's text.
    EXPECT_EQ(boxes[0].content, "Siege at dawn\n" + tips.strClosureEndTip() + "noon");
    EXPECT_TRUE(NetworkManager::IsConnected());
}

TEST_F(NetworkManagerTest, ATranslationWhoseFieldsDontFitItsValuesIsShownAsItStands) {
    // The login wait and the ban, each with a field that no value fills or a stray brace.
    Data::LanguageContent texts;
    texts.language[0x1CFD9D8E] = "Wait until {1}";
    texts.language[0xAB263321] = "Banned: {0} {";
    Data::LanguageManager::ResourcesInstance()->Install(texts);
    const Testing::LogCapture log;

    LogIn();
    server.SetConduct({.refuseWith = 10});
    server.Push(8, Engine::Bytes{1});  // An unknown message starts a reconnect.
    ASSERT_TRUE(Until([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0].content, "Wait until {1}");

    // LogIn would be refused as long as the server still refused with 10.
    server.SetConduct({});
    LogIn();
    server.Kick(6);
    ASSERT_TRUE(Until([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0].content, "Banned: {0} {");
    boxes[0].onOk();
    EXPECT_EQ(State(), LOGIN_STATE::UNLOGIN);
    // The text is shown unfilled, and the log is where the mismatch can be found.
    EXPECT_TRUE(log.Contains("can't be filled in"));
}

TEST_F(NetworkManagerTest, NoiseFromTheServerIsSurvived) {
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(9);
    const auto noise = [&](std::size_t size) {
        Engine::Bytes bytes(size);
        // About three bytes in four are below 24. Read as protobuf tags these name fields 0 to 2,
        // since 23 >> 3 is 2, so more of the noise gets past the first tag than evenly spread
        // bytes would.
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : random() % 24);
        return bytes;
    };
    for (int round = 0; round < 20'000; ++round) {
        const std::uint16_t ids[] = {1, 5, 7, 2000, 2001};
        // The result is ignored, since noise may happen to parse; the test is that none of the
        // 20,000 calls throws or crashes.
        NetworkManager::DeserializeProtoBufMessage(ids[round % 5], noise(1 + random() % 24));
    }
    for (int round = 0; round < 12; ++round) {
        LogIn();
        for (const std::uint16_t id : {2, 4, 5, 151}) server.Push(id, noise(2));
        // Up to 4,999 bytes without any framing, so the reader takes its lengths and ids from
        // noise.
        server.PushRaw(noise(random() % 5000));
        std::this_thread::sleep_for(5ms);
        Pass(8);
        network->CloseSocket();
        // Closing drops what came over the connection; the frames here work off anything else
        // before the next login.
        client.RunUntil([] { return NetworkManager::QueuedMessages() == 0; });
    }
    LogIn();
    EXPECT_TRUE(NetworkManager::IsConnected());
}

TEST_F(NetworkManagerTest, OnlyASoundBattleReportIsDelivered) {
    // A report is two bytes, then the same 12-byte header as on the socket, then the body. Unlike
    // a socket frame, it may say it is longer than the bytes present, and what follows the stated
    // length is ignored. A negative length, or a header that ends early, is logged as an error. Id
    // 0 and a block that doesn't decode to its claim are dropped without one.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"000000000002000023290000000068690000", "hi", 0},
        {"00000000006400002329ffffffff6869", "hi", 0},  // Fewer bytes than it says.
        {"00007fffffff00002329000000006869", "hi", 0},  // Far fewer.
        {"000000000003000023290000000220"
         "6869",
         "hi", 0},
        {"000000000003000023290000000320"
         "6869",
         "nil", 0},  // Decodes short.
        {"00000000000200000000000000006869", "nil", 0},
        {"0000ffffffff00002329000000006869", "nil", 1},
        {"000000000003000023297fffffff206869", "nil", 0},  // Claims more than three bytes could hold.
        {"00000000000200002329", "nil", 1},
    };
    for (const auto& [hex, body, errors] : cases) {
        const Testing::LogCapture log;
        // Emptied for each case, so that nil means this report wasn't delivered and not that an
        // earlier body is missing.
        client.Lua().DoString("bodies = {}");
        Tool::LuaHelper::OnParseBattleReportBytes(0, Engine::Encoding::FromHex(hex).value());
        client.Frames(1);
        EXPECT_EQ(Lua("bodies[9001]"), body) << hex;
        EXPECT_EQ(std::ssize(log.Errors()), errors) << hex;
    }

    {
        // The session's messages, a logout among them, are the game server's to send.
        const Testing::LogCapture log;
        // The report carries id 4, and an unchanged queue shows that it was refused on arrival and
        // not dropped later.
        const std::size_t queued = NetworkManager::QueuedMessages();
        Tool::LuaHelper::OnParseBattleReportBytes(
            0, Engine::Encoding::FromHex("00000000000000000004000000000000").value());
        EXPECT_EQ(NetworkManager::QueuedMessages(), queued);
        EXPECT_EQ(std::ssize(log.Errors()), 1);
    }

    const Testing::LogCapture log;
    // The id must be escaped in the address. Otherwise the service would see a second id parameter
    // naming a report that exists, and wouldn't answer with code 7.
    Tool::LuaHelper::SendSLGBattleHttp(server.Reports().Url(), "a&id=skirmish");
    EXPECT_TRUE(Until([&] { return log.Contains("battleReportResponse errorCode :7"); }));
    Tool::LuaHelper::LoadBattleReportFromLocal("x");
    EXPECT_TRUE(log.Contains("没有找到加载资源->Battle/x"));

    const Engine::Bytes guide = StandIns::BattleReportService::Wrap(9003, Engine::AsBytes("first blood"));
    Testing::TestContent content;
    content.Text("Battle/GuideBattleReport/guideBattleReport.bytes", std::string(Engine::AsText(guide)))
        .Publish("1.0.0.1");
    // Must stay alive until the guide's report has been loaded, as that is where the published
    // content is served from.
    const Testing::ServedResources served(content.Release());
    Tool::LuaHelper::LoadGuideBattleReport();
    client.Frames(1);
    EXPECT_EQ(Lua("bodies[9003]"), "first blood");
}

TEST_F(NetworkManagerTest, AnHttpRequestAnswersItsTextOrAnErrorCode) {
    using namespace StandIns;
    server.Reports().Route("/echo", [](const HttpRequest& request) { return HttpResponse::Text(request.body); });
    std::string heard;
    // The mark is added after the error's code, so "(1001)!" says that the error callback ran
    // first and the event followed. A success raises no event.
    EventDispatch::Instance().AddEvent(EventConst::UPDATE_LOGIN_FAIL_CD, [&] { heard += "!"; });
    const Engine::TemporaryFolder folder;
    const std::string file = (folder.Path() / "secret").string();
    Engine::File::Write(file, "secret");
    // A local file is neither read nor sent to.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {server.Reports().Url("/echo"), "hail", "hail"},
        {server.Reports().Url("/nowhere"), "hail", "(1001)!"},
        {"file://" + file, "", "(1100)!"},
        {file, "", "(1100)!"},
        {"file://" + file, "hail", "(1100)!"}};
    for (const auto& [url, userData, expected] : cases) {
        heard.clear();
        network->SendhHttpRequest(
            url, userData, [&](const std::string& text) { heard += text; },
            [&](const std::string&, auto code) { heard += Hzn::Framework::ErrorHelper::AddErrorString(code); }, true);
        // The whole text is compared, so after an error the wait also covers the event's mark.
        EXPECT_TRUE(Until([&, text = expected] { return heard == text; })) << url << ": " << heard;
    }
    // The case that sends "hail" to the file's address would have changed this if it had written
    // there.
    EXPECT_EQ(Engine::File::ReadText(file), std::optional<std::string>("secret"));
}

TEST_F(NetworkManagerTest, ABattleReportComesOnlyFromTheWeb) {
    const Engine::TemporaryFolder folder;
    // Where the report of "x" lies when a script names the folder as the service.
    Engine::File::Write(folder.Path() / "api?action=battleRecord&id=x", std::string("\0\7", 2));
    // The folder is named once as a file address and once as a bare path, since either could lead
    // to the local file.
    for (const std::string& base : {"file://" + folder.Path().string() + "/", folder.Path().string() + "/"}) {
        const Testing::LogCapture log;
        Tool::LuaHelper::SendSLGBattleHttp(base, "x");
        client.Frames(10);
        EXPECT_TRUE(log.Contains("not a web address")) << base;
        // The file holds the bytes 0 and 7, so code 7 in the log would mean that it had been read
        // as a report.
        EXPECT_FALSE(log.Contains("battleReportResponse errorCode :7")) << base;
    }
}

}  // namespace
}  // namespace GameFramework
