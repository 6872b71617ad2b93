#pragma once

#include <memory>
#include <string>
#include <vector>

namespace StandIns {

/// The publisher's desktop launcher, on a free loopback port from construction. It logs its one player in as soon as
/// the client says hello, and grants every token. Any thread may use it.
class Launcher {
public:
    static constexpr const char* kAccount = "desk-player";

    Launcher();
    ~Launcher();

    /// The "key=value" words with which it would start the client.
    std::vector<std::string> Arguments() const;

    /// A JSON text, enciphered and framed.
    void Send(std::string message);
    /// The heartbeat, which the client is to echo.
    void SendHeartbeat();

    /// Every message so far, deciphered. The client's own heartbeat is "0", and its echo of ours "echo".
    std::vector<std::string> Received() const;

private:
    class Server;
    std::unique_ptr<Server> m_server;
};

}  // namespace StandIns
