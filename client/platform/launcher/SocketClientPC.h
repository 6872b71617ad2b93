#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "client/platform/launcher/LauncherReader.h"

namespace GameFramework {

/// The TCP connection to the desktop launcher. What the client writes has no framing: one message to a write.
/// Both callbacks run on the connection's own thread, where `WriteMessage` may be called and nothing else.
class SocketClientPC {
public:
    static constexpr size_t MaxRead = 12288;

    SocketClientPC(std::string ip, int port, LauncherReader::Deliver deliver);
    ~SocketClientPC();

    /// Closes any earlier connection. The callback hears of success only; a failure is silent and final.
    void SendConnect(std::function<void(bool)> onConnect);
    void ReConnect() { SendConnect(nullptr); }
    /// The number of bytes handed over: 0 while there is no connection.
    int WriteMessage(std::string_view text, bool isEncrypt);
    /// What has been written goes out first, as far as the system takes it at once.
    void Close();
    void OnRemove() { Close(); }

private:
    class Connection;

    const std::string m_ip;
    const int m_port;
    const LauncherReader::Deliver m_deliver;
    /// Guards the pointer alone, and is never held while a callback runs.
    std::mutex m_lockObj;
    std::unique_ptr<Connection> m_connection;
};

}  // namespace GameFramework
