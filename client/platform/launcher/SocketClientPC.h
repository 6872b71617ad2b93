#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "client/platform/launcher/LauncherReader.h"

namespace GameFramework {

/// The TCP connection to the desktop launcher. What the client writes has no framing: one message to a write.
/// Both callbacks run on the connection's own thread, where `WriteMessage` may be called and nothing else.
/// `OnRegister` comes first: it makes the staging buffer that every connection reads into, and `OnRemove` ends both.
class SocketClientPC {
public:
    static constexpr size_t MaxRead = 12288;
    /// How long a closing connection waits for the launcher to take what is still queued (ms).
    static constexpr int kSendTimeoutMs = 1000;

    SocketClientPC(std::string ip, int port, LauncherReader::Deliver deliver);
    ~SocketClientPC();

    /// Makes the staging buffer of what the launcher sends. A connection without one logs an error at its first read.
    void OnRegister();
    /// Closes any earlier connection. The callback hears of success only; a failure is silent and final.
    void SendConnect(std::function<void(bool)> onConnect);
    void ReConnect() { SendConnect(nullptr); }
    /// The number of bytes handed over: 0 while there is no connection.
    int WriteMessage(std::string_view text, bool isEncrypt);
    /// What has been written goes out first, whole and in order, for as long as the launcher takes it within
    /// `kSendTimeoutMs`.
    void Close();
    /// Closes, and drops the staging buffer.
    void OnRemove();

private:
    class Connection;

    const std::string m_ip;
    const int m_port;
    const LauncherReader::Deliver m_deliver;
    /// Guards the two pointers alone, and is never held while a callback runs.
    std::mutex m_lockObj;
    std::unique_ptr<Connection> m_connection;
    /// Shared with the connection's thread, which alone reads into it while a connection lasts.
    std::shared_ptr<LauncherReader> m_reader;
};

}  // namespace GameFramework
