#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "client/network/connection/FrameReader.h"
#include "engine/base/ByteReader.h"
#include "engine/base/Bytes.h"

namespace GameFramework {

enum class ConnetState : std::int32_t { Connect_None, Connect_Begin, Connect_Successful, Connect_Failed };

/// The one TCP connection to the game server. It knows bytes and message ids; when to connect and what the messages
/// mean is the network manager's business.
///
/// Each attempt has a thread of its own, which resolves, connects, reads and writes. Every function here belongs to
/// the main thread, and none waits for the network. When reading fails the connection just goes quiet, and it is for
/// the heartbeat to notice.
class SocketClient {
public:
    static constexpr std::size_t MAX_READ = 8192;
    static constexpr std::size_t CS_PACKAGE_HEAD_LENGTH = 6;
    /// For resolving the name, and again for connecting.
    static constexpr int TIMEOUT_MSEC = 5000;
    /// For the whole attempt, on the steady clock.
    static constexpr float TIMEOUT_SEC = 7.5f;

    /// `deliver` is called on the attempt's thread, and never after `Close` has returned.
    explicit SocketClient(FrameReader::Deliver deliver);
    ~SocketClient();

    /// Starts an attempt at the server of the application's configuration.
    void Connect();
    /// Closes the current attempt and starts another. Poll `WaitRequest` for the outcome.
    void ConnectServer(const std::string& host, int port);
    /// False while an attempt is still connecting. Gives up on one that has taken more than `TIMEOUT_SEC`.
    bool WaitRequest();
    /// Stays true after the server has closed its side, until a read or a write fails.
    bool IsConnected() const;
    /// Connected, or still connecting.
    bool TestConnected() const;
    /// The login or reconnect request, which must go first, has been written.
    bool CanSendGameProto() const;

    /// Starts reading, unless this connection already does. False when not connected.
    bool BeginRead();
    /// Queues one frame, enciphered when `isGameProto`. Does nothing when not connected.
    void WriteMessage(Engine::ByteSpan body, std::uint16_t msgId, bool isGameProto);
    void Close();
    void Dispose() { Close(); }
    /// A client is ready once it is made.
    void Init() {}

    /// What is left to read; 0 for no stream.
    static std::int64_t RemainStreamLength(const Engine::ByteReader* stream) {
        return stream ? static_cast<std::int64_t>(stream->Remaining()) : 0;
    }

private:
    class SocketState;

    FrameReader::Deliver m_deliver;
    std::unique_ptr<SocketState> m_socketState;
    double m_initTime = 0;
    std::int64_t m_msgIndex = -1;
};

}  // namespace GameFramework
