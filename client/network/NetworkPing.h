#pragma once

#include <cstdint>
#include <memory>

#include "client/network/protocol/Messages.h"
#include "engine/base/Lifetime.h"

namespace GameFramework {

/// The heartbeat: its replies keep the server clock in step, and their absence tells that the connection is lost.
/// The network manager makes a new one at each entry into the game, and supplies the timers.
class NetworkPing {
public:
    // In seconds.
    static constexpr int PING_INTERVAL = 3;
    static constexpr int PING_CHECK_INTERVAL = 1;
    static constexpr int NETWORK_TIMEOUT = 3 * PING_INTERVAL;
    static constexpr int PING_SEND_TIMEOUT = PING_INTERVAL - PING_CHECK_INTERVAL;
    static constexpr int PING_RECV_TIMEOUT = NETWORK_TIMEOUT - PING_INTERVAL - PING_CHECK_INTERVAL;

    /// Listens for replies for as long as this object lives.
    void Init();

    /// Counts this moment as that of the last reply.
    void Restart();
    /// Counts a reply that arrived at `steadySeconds` on the steady clock, however long it then waits in the queue.
    void NoteArrival(double steadySeconds);

    void SendPing();
    /// False once a reply has been outstanding for more than 1.5 s and none has come for more than 5 s.
    bool CheckPingIsKeep() const;

    Engine::Lifetime::Watcher Watch() const { return m_lifetime.Watch(); }

private:
    void OnReceivePing(const std::shared_ptr<Messages::Message>& message);

    // Seconds on the machine's steady clock, not the server's: the server and the scripts may set that to anything,
    // and the device's clock beneath it may be set back, and either would make a silence look like a reply.
    double m_lastSendPingTime = 0;
    double m_lastRecvPingTime = 0;
    Messages::PingRequest m_pingRequest;
    Engine::Lifetime m_lifetime;
};

}  // namespace GameFramework
