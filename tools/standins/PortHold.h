#pragma once

namespace StandIns {

/// Keeps the loopback port of a stopped stand-in for its return: bound, so that the system gives it to no other socket
/// (another program's outgoing connection, or a server that asks for any free port), and not listening, so that a
/// client that connects meanwhile is refused as by a closed port. The stand-in listens with its address reusable, which
/// a bound socket that does not listen leaves free. Owned by one stand-in; not for several threads at once.
class PortHold {
public:
    PortHold() = default;
    PortHold(const PortHold&) = delete;
    PortHold& operator=(const PortHold&) = delete;
    ~PortHold() { Release(); }

    /// Holds `port` of 127.0.0.1, and lets go of what it held before. False, holding nothing, when the port is taken.
    bool Hold(int port);
    void Release();

private:
    int m_socket = -1;
};

}  // namespace StandIns
