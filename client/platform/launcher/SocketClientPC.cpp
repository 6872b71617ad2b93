/*
 * Keeps a TCP connection to the launcher on a thread of its own and moves messages both ways.
 * `SendConnect` builds a `Connection`, whose reads go to the shared `LauncherReader` and on to the
 * callback, on that thread. `WriteMessage` enciphers on the caller's thread and posts the bytes to
 * the outbox. `OnRegister` has to come before `SendConnect`, because a connection takes the reader
 * when it is made. `m_lockObj` guards the two pointers, while the socket and the outbox need no
 * lock.
 */
#include "client/platform/launcher/SocketClientPC.h"

#include <atomic>
#include <deque>
#include <thread>

#include <asio.hpp>

#include "client/framework/boot/Debug.h"
#include "client/platform/launcher/AESEncryption.h"

namespace GameFramework {

using asio::ip::tcp;

/// Only its thread touches the socket. The handlers capture `this`: the destructor joins that thread.
class SocketClientPC::Connection {
public:
    Connection(const tcp::endpoint& launcher, std::shared_ptr<LauncherReader> reader,
               std::function<void(bool)> onConnect)
        : m_reader(std::move(reader)) {
        // `SendConnect` has closed the last connection and joined its thread by now, so that one
        // no longer feeds the reader.
        if (m_reader) m_reader->Reset();
        m_socket.async_connect(launcher, [this, onConnect = std::move(onConnect)](asio::error_code error) {
            // On failure `m_connected` stays false, so writes return 0, and the callback isn't
            // called.
            if (error) return;
            m_socket.set_option(tcp::no_delay(true), error);
            // Set before the callback runs, or `WriteMessage` would turn down a greeting sent from
            // it.
            m_connected = true;
            Read();
            if (onConnect) onConnect(true);
        });
        // Started last, once the members are made and the connect is queued.
        m_thread = std::thread([this] { Engine::Log::Guard([this] { m_context.run(); }); });
    }

    /// Lets the queue drain through the write under way, so that each message goes out whole and after the one before.
    ~Connection() {
        // Posted like the writes, so those posted earlier are in the outbox before it is looked
        // at.
        asio::post(m_context, [this] {
            m_closing = true;
            if (m_outbox.empty()) return m_context.stop();
            // Limits how long the join can take when the launcher has stopped reading.
            m_drainTimer.expires_after(std::chrono::milliseconds(kSendTimeoutMs));
            m_drainTimer.async_wait([this](asio::error_code) { m_context.stop(); });
        });
        m_thread.join();
    }

    bool Connected() const { return m_connected; }

    void Write(Engine::Bytes message) {
        asio::post(m_context, [this, message = std::move(message)]() mutable {
            m_outbox.push_back(std::move(message));
            // A size of 1 means that no write is running. Otherwise the running write's handler
            // gets to this message, which keeps writes from overlapping.
            if (m_outbox.size() == 1) WriteNext();
        });
    }

private:
    void Read() {
        m_socket.async_read_some(asio::buffer(m_byteBuffer), [this](asio::error_code error, size_t count) {
            if (error) {
                m_connected = false;
                // The end of the stream is the launcher closing its side, which is no error to
                // log.
                if (error != asio::error::eof) Debug::LogError("OnRead异常" + error.message());
                return;
            }
            if (!m_reader) {
                m_connected = false;
                return Debug::LogError("OnRead异常: the channel was never registered, so there is nowhere to read to");
            }
            m_reader->OnReceive({m_byteBuffer.data(), count});
            // Asked for only after the reader is done, since the next read fills the same buffer.
            Read();
        });
    }

    void WriteNext() {
        // The buffer only refers to the bytes, so the message stays at the front until its write
        // has ended.
        asio::async_write(m_socket, asio::buffer(m_outbox.front()), [this](asio::error_code error, size_t) {
            if (error) {
                Debug::LogError("OnWrite异常" + error.message());
                m_outbox.clear();  // The stream is broken: what follows could only arrive without what came before.
            } else {
                m_outbox.pop_front();
            }
            if (!m_outbox.empty()) return WriteNext();
            if (m_closing) m_context.stop();
        });
    }

    asio::io_context m_context{1};
    // Keeps `run` from returning while nothing is pending, so that later posts still find a
    // running thread.
    asio::executor_work_guard<asio::io_context::executor_type> m_work = asio::make_work_guard(m_context);
    tcp::socket m_socket{m_context};
    asio::steady_timer m_drainTimer{m_context};
    std::atomic<bool> m_connected = false;
    bool m_closing = false;
    std::shared_ptr<LauncherReader> m_reader;
    std::array<char, MaxRead> m_byteBuffer;
    std::deque<Engine::Bytes> m_outbox;
    std::thread m_thread;
};

SocketClientPC::SocketClientPC(std::string ip, int port, LauncherReader::Deliver deliver)
    : m_ip(std::move(ip)), m_port(port), m_deliver(std::move(deliver)) {}

SocketClientPC::~SocketClientPC() {
    OnRemove();
}

void SocketClientPC::OnRegister() {
    const std::scoped_lock lock(m_lockObj);
    if (!m_reader) m_reader = std::make_shared<LauncherReader>(m_deliver);
}

void SocketClientPC::SendConnect(std::function<void(bool)> onConnect) {
    Close();
    asio::error_code notAnAddress;
    const asio::ip::address_v4 address = asio::ip::make_address_v4(m_ip, notAnAddress);
    // Only an IPv4 address and a port that fits 16 bits get a connection; the old one is closed
    // either way.
    if (notAnAddress || !std::in_range<std::uint16_t>(m_port)) return;
    // Held until `m_connection` is set: the new thread may already run the callback, whose
    // `WriteMessage` then waits here instead of finding no connection.
    const std::scoped_lock lock(m_lockObj);
    m_connection = std::make_unique<Connection>(tcp::endpoint(address, static_cast<std::uint16_t>(m_port)), m_reader,
                                                std::move(onConnect));
}

int SocketClientPC::WriteMessage(std::string_view text, bool isEncrypt) {
    std::optional<Engine::Bytes> bytes =
        isEncrypt ? AESEncryption::Encrypt(text) : Engine::Bytes(text.begin(), text.end());
    if (!bytes) {
        Debug::LogError("AES Encrypt error");
        return 0;
    }
    const std::scoped_lock lock(m_lockObj);
    if (!m_connection || !m_connection->Connected()) return 0;
    // Counts the bytes queued, after enciphering: 5 characters give 16. It doesn't tell whether
    // they arrived.
    const int count = static_cast<int>(bytes->size());
    m_connection->Write(std::move(*bytes));
    return count;
}

void SocketClientPC::Close() {
    // Destroyed outside the lock, for which its thread may be waiting.
    std::unique_ptr<Connection> closing;
    // Declared after `closing`, so it is released first, as locals are destroyed in reverse order.
    const std::scoped_lock lock(m_lockObj);
    closing.swap(m_connection);
}

void SocketClientPC::OnRemove() {
    Close();
    const std::scoped_lock lock(m_lockObj);
    // Dropped after the connection has ended; connecting again needs `OnRegister` first.
    m_reader.reset();
}

}  // namespace GameFramework
