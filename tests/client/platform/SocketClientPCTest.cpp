/*
 * Runs a socket client against a real loopback server living in a thread of the same process. The
 * server greets, then collects bytes until the connection ends and hands them over through a
 * promise, so a test that asks for them waits for the client's hang-up. One test checks what
 * closing does to queued messages, the other how registration decides whether incoming text
 * reaches the callback.
 */
#include <future>
#include <thread>

#include <asio.hpp>
#include <gtest/gtest.h>

#include "client/platform/launcher/SocketClientPC.h"
#include "tests/support/common/LogCapture.h"

namespace GameFramework {
namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

/// A launcher that says one thing on connecting, then keeps all that it hears until the client hangs up.
class Listener {
public:
    explicit Listener(std::string greeting = {}) : m_greeting(std::move(greeting)) {
        // Started in the body, once every member the thread uses has been built.
        m_thread = std::thread([this] {
            tcp::socket peer = m_acceptor.accept();
            asio::error_code error;
            if (!m_greeting.empty()) asio::write(peer, asio::buffer(m_greeting), error);
            std::string heard;
            std::array<char, 4096> buffer;
            // A slow reader, so that the client's queue is still full when it closes.
            while (const size_t count = peer.read_some(asio::buffer(buffer), error)) {
                heard.append(buffer.data(), count);
                // Only the first 64 KiB are slowed: at 4096 bytes a read that is at least 15
                // pauses, after which it reads at full speed.
                if (heard.size() < 64 * 1024) std::this_thread::sleep_for(1ms);
            }
            m_heard.set_value(std::move(heard));
        });
    }
    // Blocks until a client has connected and hung up.
    ~Listener() { m_thread.join(); }

    int Port() const { return m_acceptor.local_endpoint().port(); }
    // Call it once: a promise gives out its future a single time and throws on a second request.
    std::string Heard() { return m_heard.get_future().get(); }

private:
    std::string m_greeting;
    asio::io_context m_context;
    // Port 0 lets the system pick a free one, which Port() reports.
    tcp::acceptor m_acceptor{m_context, {asio::ip::address_v4::loopback(), 0}};
    std::promise<std::string> m_heard;
    std::thread m_thread;
};

bool Connect(SocketClientPC& client) {
    std::promise<bool> connected;
    client.SendConnect([&](bool success) { connected.set_value(success); });
    return connected.get_future().wait_for(5s) == std::future_status::ready;
}

TEST(SocketClientPCTest, ClosingSendsEveryQueuedMessageWholeAndInOrder) {
    Listener launcher;
    SocketClientPC client("127.0.0.1", launcher.Port(), [](std::string) {});
    client.OnRegister();
    ASSERT_TRUE(Connect(client));

    std::string sent;
    for (int message = 0; message < 64; ++message) {
        // Neighbouring messages differ in letter, so a swap or a cut shows; 64 of 256 KiB make 16
        // MiB.
        const std::string text(256 * 1024, static_cast<char>('a' + message % 26));
        ASSERT_EQ(client.WriteMessage(text, false), std::ssize(text));
        sent += text;
    }
    client.Close();
    EXPECT_EQ(client.WriteMessage("late", false), 0);
    const std::string heard = launcher.Heard();
    ASSERT_EQ(heard.size(), sent.size());
    // A plain truth check keeps a failure from printing both 16 MiB strings.
    EXPECT_TRUE(heard == sent);
}

TEST(SocketClientPCTest, OnlyARegisteredChannelReadsWhatTheLauncherSays) {
    for (const bool registered : {true, false}) {
        Listener launcher("0");
        const Testing::LogCapture log;
        std::promise<std::string> first;
        SocketClientPC client("127.0.0.1", launcher.Port(), [&](std::string text) { first.set_value(text); });
        if (registered) client.OnRegister();
        ASSERT_TRUE(Connect(client));
        if (registered) {
            auto heard = first.get_future();
            ASSERT_EQ(heard.wait_for(5s), std::future_status::ready);
            EXPECT_EQ(heard.get(), "0");
        } else {
            // Polls for up to 500 x 10 ms, 5 seconds.
            for (int wait = 0; wait < 500 && log.Errors().empty(); ++wait) std::this_thread::sleep_for(10ms);
            ASSERT_EQ(log.Errors().size(), 1u);
            EXPECT_TRUE(log.Errors()[0].starts_with("OnRead异常"));
        }
        client.OnRemove();
    }
}

}  // namespace
}  // namespace GameFramework
