/*
 * Takes one connection attempt from host name to closed socket, as a chain of handlers on a single
 * thread. BeginConnent either parses an address or starts a Lookup; both lead to OnResolved, which
 * connects and ends in OnConnectionComplete or OnConnectionError. After success, Read re-arms
 * itself while Flush drains m_outbox. Handlers that can arrive late check m_sign first, since the
 * attempt may have been decided before they run.
 */
#include "client/network/connection/SocketState.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>

#include <asio/connect.hpp>
#include <asio/post.hpp>
#include <netdb.h>

#include "engine/base/ByteReader.h"
#include "engine/base/Log.h"

namespace GameFramework {

/// A name being resolved. The system's resolver cannot be interrupted, so it runs on a detached thread that shares
/// nothing but this object, and an attempt that ends first just walks away from it.
class SocketClient::SocketState::Lookup {
public:
    explicit Lookup(SocketState& attempt) : m_attempt(&attempt) {}

    // A failed lookup still posts its empty list: connecting to no endpoints reports an error,
    // which fails the attempt without waiting for the timeout.
    void Run(const std::string& host, std::uint16_t port) {
        const addrinfo hints{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
        addrinfo* found = nullptr;
        Endpoints endpoints;
        if (getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0) {
            for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
                // The cast holds because the hints ask for AF_INET only. address_v4 takes the
                // number in host byte order, hence ntohl.
                const in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
                endpoints.emplace_back(asio::ip::address_v4(ntohl(address.s_addr)), port);
            }
            freeaddrinfo(found);
        }

        // Held across the post, so that Abandon cannot return, and the context cannot be
        // destroyed, halfway through it.
        const std::scoped_lock lock(m_mutex);
        if (!m_attempt) return;
        asio::post(m_attempt->m_context, [attempt = m_attempt, endpoints] { attempt->OnResolved(endpoints); });
    }

    void Abandon() {
        const std::scoped_lock lock(m_mutex);
        m_attempt = nullptr;
    }

private:
    std::mutex m_mutex;
    SocketState* m_attempt;
};

// The handlers below capture `this`: the destructor joins the only thread that runs them.
SocketClient::SocketState::SocketState(std::string host, int port, FrameReader::Deliver deliver)
    : m_lookup(std::make_shared<Lookup>(*this)), m_frames(std::move(deliver)) {
    asio::post(m_context, [this, host = std::move(host), port] { BeginConnent(host, port); });
    // The work guard keeps run() from returning when idle, so only stop() or an exception ends it.
    // After a failed run a pending attempt is failed, and the loop serves the handlers that
    // remain.
    m_thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "BeginConnent");
        while (!Engine::Log::Guard([this] { m_context.run(); })) OnConnectionError();
    });
}

SocketClient::SocketState::~SocketState() {
    // Must come before the join: once the thread has ended, nothing may post to this context any
    // more.
    m_lookup->Abandon();
    // Posted rather than called, so it runs behind the writes already queued and each of them gets
    // its Flush.
    asio::post(m_context, [this] {
        InnerClose();
        m_context.stop();
    });
    m_thread.join();
}

void SocketClient::SocketState::Interrupt() {
    asio::post(m_context, [this] { OnConnectionError(); });
}

void SocketClient::SocketState::BeginConnent(std::string host, int port) {
    // Rejects -1 or 65536, which the cast below would silently turn into another port.
    if (!std::in_range<std::uint16_t>(port)) return OnConnectionError();
    const auto port16 = static_cast<std::uint16_t>(port);

    asio::error_code notAnAddress;
    const asio::ip::address_v4 address = asio::ip::make_address_v4(host, notAnAddress);
    if (!notAnAddress) return OnResolved({{address, port16}});
    RestartTimeout();
    // The thread holds its own share of the Lookup, which therefore outlives this attempt if the
    // resolver is slow.
    std::thread(&Lookup::Run, m_lookup, std::move(host), port16).detach();
}

void SocketClient::SocketState::RestartTimeout() {
    // Setting a new expiry cancels the pending wait, whose handler then sees an error and does
    // nothing. Lookup and connecting thus get 5 s each.
    m_timeout.expires_after(std::chrono::milliseconds(TIMEOUT_MSEC));
    m_timeout.async_wait([this](asio::error_code cancelled) {
        if (!cancelled) OnConnectionError();
    });
}

void SocketClient::SocketState::OnResolved(const Endpoints& endpoints) {
    // A name resolved after a timeout or an interrupt must not open the closed socket again.
    if (m_sign != ConnetState::Connect_Begin) return;
    RestartTimeout();
    asio::async_connect(m_socket, endpoints, [this](asio::error_code error, const asio::ip::tcp::endpoint&) {
        error ? OnConnectionError() : OnConnectionComplete();
    });
}

void SocketClient::SocketState::OnConnectionComplete() {
    if (m_sign != ConnetState::Connect_Begin) return;
    asio::error_code error;
    m_socket.set_option(asio::ip::tcp::no_delay(true), error);
    // Lets write_some in Flush answer would_block instead of stalling the thread that also reads.
    m_socket.non_blocking(true, error);
    if (error) return OnConnectionError();

    m_timeout.cancel();
    // Set before m_sign, so whoever sees Connect_Successful also finds the connection up.
    m_connected = true;
    m_sign = ConnetState::Connect_Successful;
}

void SocketClient::SocketState::OnConnectionError() {
    if (m_sign != ConnetState::Connect_Begin) return;
    InnerClose();
    m_sign = ConnetState::Connect_Failed;
}

void SocketClient::SocketState::BeginRead() {
    asio::post(m_context, [this] {
        // A second loop would read into the same m_readBuffer. The flag is never reset, so reading
        // that has ended stays ended.
        if (!std::exchange(m_readBegun, true)) Read();
    });
}

void SocketClient::SocketState::Read() {
    m_socket.async_read_some(asio::buffer(m_readBuffer), [this](asio::error_code error, std::size_t count) {
        if (error) {
            // After an orderly close the server's last words may still be queued, and must not race a reconnect.
            if (error != asio::error::eof) m_connected = false;
            return;
        }
        try {
            m_frames.OnReadParseBuffer(Engine::ByteSpan(m_readBuffer).first(count));
        } catch (const Engine::FormatError&) {
            return;
        }
        Read();
    });
}

void SocketClient::SocketState::Write(Engine::Bytes frame) {
    asio::post(m_context, [this, frame = std::move(frame)] {
        // Leftover bytes mean that a wait for room is pending; its Flush will send this frame
        // after them, in order.
        const bool waitingForRoom = !m_outbox.empty();
        m_outbox.insert(m_outbox.end(), frame.begin(), frame.end());
        if (!waitingForRoom) Flush();
    });
}

void SocketClient::SocketState::Flush() {
    asio::error_code error;
    const std::size_t written = m_socket.write_some(asio::buffer(m_outbox), error);
    if (error && error != asio::error::would_block) {
        m_connected = false;
        m_outbox.clear();
        return;
    }
    // The socket may take only part: of 5000 bytes with 3000 written, the last 2000 move to the
    // front and wait. On would_block nothing is erased.
    m_outbox.erase(m_outbox.begin(), m_outbox.begin() + static_cast<std::ptrdiff_t>(written));
    if (!m_outbox.empty()) m_socket.async_wait(asio::socket_base::wait_write, [this](asio::error_code) { Flush(); });
}

void SocketClient::SocketState::InnerClose() {
    asio::error_code ignored;
    // Reads and clears the flag in one step, so a repeated close skips the shutdown.
    if (m_connected.exchange(false)) {
        m_socket.set_option(asio::socket_base::linger(true, 0), ignored);
        m_socket.shutdown(asio::socket_base::shutdown_both, ignored);
    }
    m_socket.close(ignored);
    m_timeout.cancel();
}

}  // namespace GameFramework
