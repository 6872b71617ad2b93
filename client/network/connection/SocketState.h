#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include "client/network/connection/SocketClient.h"

namespace GameFramework {

/// One connection attempt and, once it has succeeded, the live connection. Never reused.
/// The public functions only post to the attempt's thread, which alone touches the socket; what the main thread needs
/// to know is published through two atomics.
class SocketClient::SocketState {
public:
    SocketState(std::string host, int port, FrameReader::Deliver deliver);
    /// Hands the frames queued so far to the system as far as it takes them at once, closes, and ends the thread.
    ~SocketState();

    ConnetState Sign() const { return m_sign; }
    bool Connected() const { return m_connected; }

    /// Fails the attempt if it is still connecting.
    void Interrupt();
    void BeginRead();
    void Write(Engine::Bytes frame);

private:
    class Lookup;
    using Endpoints = std::vector<asio::ip::tcp::endpoint>;

    void BeginConnent(std::string host, int port);
    void RestartTimeout();
    void OnResolved(const Endpoints& endpoints);
    void OnConnectionComplete();
    void OnConnectionError();
    void Read();
    void Flush();
    void InnerClose();

    std::atomic<ConnetState> m_sign = ConnetState::Connect_Begin;
    std::atomic<bool> m_connected = false;

    asio::io_context m_context{1};
    asio::executor_work_guard<asio::io_context::executor_type> m_work = asio::make_work_guard(m_context);
    asio::ip::tcp::socket m_socket{m_context};
    asio::steady_timer m_timeout{m_context};
    std::shared_ptr<Lookup> m_lookup;

    FrameReader m_frames;
    std::array<std::uint8_t, MAX_READ> m_readBuffer;
    bool m_readBegun = false;
    Engine::Bytes m_outbox;  ///< Frames, or the rest of one, that the socket has not taken yet.

    std::thread m_thread;
};

}  // namespace GameFramework
