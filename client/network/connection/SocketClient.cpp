/*
 * Runs the main thread's side of the game server connection. One attempt or live connection at a
 * time sits in m_socketState and is replaced whole, never reused. ConnectServer starts it,
 * WaitRequest is polled until it settles, and BeginRead and WriteMessage then pass work to its
 * thread. WriteMessage numbers a body, enciphers it if asked and puts the length in front.
 */
#include "client/network/connection/SocketClient.h"

#include <limits>
#include <utility>

#include <fmt/format.h>

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/network/connection/EncryptAES.h"
#include "client/network/connection/SocketState.h"
#include "engine/base/ByteWriter.h"
#include "engine/base/Time.h"

namespace GameFramework {

SocketClient::SocketClient(FrameReader::Deliver deliver) : m_deliver(std::move(deliver)) {}

SocketClient::~SocketClient() = default;

void SocketClient::Connect() {
    const AppConfigManager& config = AppConfigManager::Instance();
    Debug::Log(fmt::format("hot:{}   port:{}", config.serverHost, config.serverPort));
    ConnectServer(config.serverHost, config.serverPort);
}

void SocketClient::ConnectServer(const std::string& host, int port) {
    // Joins the previous attempt's thread, so two attempts never deliver at once.
    Close();
    m_initTime = Engine::Time::Steady();
    m_msgIndex = -1;
    m_socketState = std::make_unique<SocketState>(host, port, m_deliver);
}

bool SocketClient::WaitRequest() {
    if (!m_socketState || m_socketState->Sign() != ConnetState::Connect_Begin) return true;
    // Lookup and connecting have 5 s each, so 4 s plus 4 s passes both limits but is cut off here.
    // Restarting the clock keeps the next polls from posting further interrupts.
    if (Engine::Time::Steady() - m_initTime > TIMEOUT_SEC) {
        m_initTime = Engine::Time::Steady();
        m_socketState->Interrupt();
    }
    return false;
}

bool SocketClient::IsConnected() const {
    return m_socketState && m_socketState->Sign() == ConnetState::Connect_Successful && m_socketState->Connected();
}

bool SocketClient::TestConnected() const {
    // Asks for Connect_Begin first: in the other order, an attempt that succeeds between the two
    // reads would look like no connection.
    return (m_socketState && m_socketState->Sign() == ConnetState::Connect_Begin) || IsConnected();
}

bool SocketClient::CanSendGameProto() const {
    return IsConnected() && m_msgIndex >= 0;
}

bool SocketClient::BeginRead() {
    if (!IsConnected()) return false;
    m_socketState->BeginRead();
    return true;
}

void SocketClient::WriteMessage(Engine::ByteSpan body, std::uint16_t msgId, bool isGameProto) {
    if (!IsConnected()) return;

    constexpr std::size_t kCipherBlock = 16;
    const std::size_t plainLength = CS_PACKAGE_HEAD_LENGTH + body.size();
    // Padding adds 1 to 16 bytes: a 10-byte body makes 16 plain bytes and 32 enciphered.
    const std::size_t length = isGameProto ? (plainLength / kCipherBlock + 1) * kCipherBlock : plainLength;
    if (length > std::numeric_limits<std::uint16_t>::max()) {
        Debug::LogError(fmt::format("message {} is not sent: its {} bytes do not fit a frame", msgId, body.size()));
        return;
    }

    Engine::ByteWriter inner;
    // The first message carries 0. Only the low 16 bits are sent, so the count wraps to 0 after
    // 65535.
    inner.WriteBigEndian(static_cast<std::uint16_t>(++m_msgIndex));
    inner.WriteBigEndian(msgId);
    inner.WriteBigEndian(std::uint16_t{0});
    inner.WriteBytes(body);
    const std::optional<Engine::Bytes> block = isGameProto ? EncryptAES::AESEncrypt(inner.Data()) : inner.Take();
    if (!block) return;

    Engine::ByteWriter frame;
    frame.WriteBigEndian(static_cast<std::uint16_t>(block->size()));
    frame.WriteBytes(*block);
    m_socketState->Write(frame.Take());
}

void SocketClient::Close() {
    m_socketState.reset();
    Debug::Log("网络已关闭");
}

}  // namespace GameFramework
