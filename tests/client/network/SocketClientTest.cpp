#include <chrono>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "client/network/connection/EncryptAES.h"
#include "client/network/connection/SocketClient.h"
#include "client/network/protocol/ProtobufSerializer.h"
#include "engine/base/Time.h"
#include "tests/support/common/LogCapture.h"
#include "tools/standins/game/GameServer.h"

namespace GameFramework {
namespace {

using namespace std::chrono_literals;

/// The loopback by name, so that the resolver is on the way; by number where the machine has no name for it, as a
/// system root made by hand may lack /etc/hosts.
std::string Loopback() {
    addrinfo* found = nullptr;
    if (getaddrinfo("localhost", nullptr, nullptr, &found) != 0) return "127.0.0.1";
    freeaddrinfo(found);
    return "localhost";
}

// The condition is tried before the first sleep and then every 200 µs, so it must bear being
// called many times. After 20 s the answer is false, which the caller has to check.
template <class Condition>
bool Eventually(Condition condition) {
    for (const auto end = std::chrono::steady_clock::now() + 20s; !condition(); std::this_thread::sleep_for(200us)) {
        if (std::chrono::steady_clock::now() > end) return false;
    }
    return true;
}

class SocketClientTest : public testing::Test {
protected:
    SocketClientTest() { server.Start(); }

    // `WaitRequest` turns true when the attempt is over, even if it failed, so it is `BeginRead`
    // that tells whether there is a connection.
    bool Connect(const std::string& host, int port) {
        client.ConnectServer(host, port);
        return Eventually([&] { return client.WaitRequest(); }) && client.BeginRead();
    }

    // Gives the oldest body and throws away the others that have come by then, so it suits tests
    // that expect one reply at a time. After a timeout the test is marked as failed and the body
    // is empty.
    Engine::Bytes NextBody() {
        EXPECT_TRUE(Eventually([&] {
            const std::scoped_lock lock(mutex);
            return !inbox.empty();
        }));
        const std::scoped_lock lock(mutex);
        return inbox.empty() ? Engine::Bytes() : std::exchange(inbox, {}).front();
    }

    void LogIn(const std::string& host = "127.0.0.1") {
        // A failed ASSERT leaves `LogIn` only; the test that called it goes on.
        ASSERT_TRUE(Connect(host, server.Port()));
        EXPECT_FALSE(client.CanSendGameProto());
        Messages::LoginRequest request;
        request.account = request.serverid = request.digest = "1";
        request.clientpubkey = EncryptAES::GetDiffieHellmanKey();
        client.WriteMessage(ProtobufSerializer::Serialize(request), 1, false);
        const auto reply = ProtobufSerializer::Deserialize(typeid(Messages::LoginResponse), NextBody());
        ASSERT_TRUE(EncryptAES::SetKey(static_cast<Messages::LoginResponse&>(*reply).serverkey));
    }

    std::vector<StandIns::GameMessage> Received(std::size_t count) {
        EXPECT_TRUE(Eventually([&] { return server.Received().size() >= count; }));
        return server.Received();
    }

    StandIns::GameServer server;
    std::mutex mutex;
    std::vector<Engine::Bytes> inbox;
    // Declared last and so destroyed first, while the mutex and the inbox that its callback uses
    // still exist.
    SocketClient client{[this](std::uint16_t, Engine::Bytes body) {
        const std::scoped_lock lock(mutex);
        inbox.push_back(std::move(body));
    }};
};

TEST_F(SocketClientTest, EachConnectionCountsFromZeroUnderItsOwnKey) {
    const Engine::Bytes body = {1, 2, 3};
    for (const std::size_t frames : {3, 6}) {
        LogIn(Loopback());
        client.WriteMessage(body, 9500, true);
        client.WriteMessage({}, 9501, true);
        // The count includes the login, so each round adds three frames. Waiting here lets them
        // all arrive before the next round replaces the connection.
        Received(frames);
    }
    const auto frames = Received(6);
    ASSERT_EQ(frames.size(), 6u);
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].index, i % 3);
    EXPECT_TRUE(frames[3].frameKey.empty());
    EXPECT_EQ(frames[4].body, body);
    EXPECT_EQ(frames[5].id, 9501);
    EXPECT_NE(frames[1].frameKey, frames[4].frameKey);
}

TEST_F(SocketClientTest, LargeFramesStayWholeAndOversizeOnesAreRefused) {
    constexpr std::size_t kLargestBody = 65513;
    constexpr std::size_t kFrames = 150;
    const Testing::LogCapture log;
    LogIn();
    // One byte over the limit. The refused frame must not use up an index either: the login has 0,
    // and the first frame below is expected to have 1.
    client.WriteMessage(Engine::Bytes(kLargestBody + 1), 9500, true);
    EXPECT_EQ(log.Errors().size(), 1u);

    for (std::size_t i = 1; i <= kFrames; ++i) {
        client.WriteMessage(Engine::Bytes(kLargestBody, static_cast<std::uint8_t>(i)), 9500, true);
    }
    // A body comes back only after the server has got past the large frames, so the list below
    // needs no wait of its own.
    client.WriteMessage({}, 9001, true);
    NextBody();
    const auto frames = server.Received();
    ASSERT_EQ(frames.size(), kFrames + 2);
    for (std::size_t i = 1; i <= kFrames; ++i) {
        ASSERT_EQ(frames[i].index, i);
        ASSERT_TRUE(frames[i].body == Engine::Bytes(kLargestBody, static_cast<std::uint8_t>(i))) << i;
    }
}

TEST_F(SocketClientTest, DribbledAndCompressedRepliesArriveIntact) {
    server.SetConduct({.dribble = true});
    LogIn();
    client.BeginRead();  // A second call must not start a second reader.
    const Engine::Bytes body(30'000, 'm');
    server.Push(9001, body);
    EXPECT_EQ(NextBody(), body);
}

TEST_F(SocketClientTest, FailuresEndTheAttemptOrTheConnection) {
    LogIn();
    server.Stop();
    EXPECT_TRUE(Eventually([&] { return !client.TestConnected(); }));
    EXPECT_FALSE(Connect("127.0.0.1", server.Port()));
    // Cut to 16 bits, 70,000 would become the valid port 4464, so it has to be refused before
    // that.
    EXPECT_FALSE(Connect("127.0.0.1", 70'000));
    EXPECT_FALSE(Connect("", 1));
    EXPECT_TRUE(client.WaitRequest());
}

TEST_F(SocketClientTest, TheWatchdogEndsAnAttemptThatHangs) {
    // A listener whose queue is full leaves further connections hanging.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof(address);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    listen(listener, 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    // The system completes this connection though nobody accepts it, and it fills the queue for
    // the next one.
    ASSERT_TRUE(Connect("127.0.0.1", ntohs(address.sin_port)));

    const auto start = std::chrono::steady_clock::now();
    client.ConnectServer("127.0.0.1", ntohs(address.sin_port));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(client.TestConnected());
    Engine::Time::SetSteadyClock([] { return 1e6; });
    EXPECT_FALSE(client.WaitRequest());
    EXPECT_TRUE(Eventually([&] { return client.WaitRequest(); }));
    EXPECT_FALSE(client.TestConnected());
    // Less real time than the timeout has passed, so it was the leap of the clock that ended the
    // attempt.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(SocketClient::TIMEOUT_MSEC));
    close(listener);
    Engine::Time::SetSteadyClock({});
}

TEST_F(SocketClientTest, ClosingAtAnyMomentIsSafe) {
    for (int round = 0; round < 300; ++round) {
        client.ConnectServer(round % 2 == 0 ? Loopback() : "127.0.0.1", server.Port());
        // Every third round leaves its attempt under way, and the next `ConnectServer` comes on
        // top of it.
        if (round % 3 == 0) continue;
        Eventually([&] { return client.WaitRequest(); });
        client.BeginRead();
        server.Push(9001, Engine::Bytes(100));
        client.WriteMessage(Engine::Bytes(10), 7, false);
        if (round % 5 == 0) client.Close();
    }
    client.Close();
    EXPECT_TRUE(Eventually([&] { return server.OpenConnections() == 0; }));
    // Pushed bodies may be left over, and `NextBody` would take one of them for the login reply.
    inbox.clear();
    LogIn();
    EXPECT_TRUE(client.CanSendGameProto());
}

}  // namespace
}  // namespace GameFramework
