/*
 * Reserves a loopback port by binding a socket to it without ever calling listen.
 */
#include "tools/standins/PortHold.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace StandIns {

bool PortHold::Hold(int port) {
    // Letting go first keeps an earlier hold on the same port from getting in the way.
    Release();
    const int held = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (held < 0) return false;
    const int yes = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The option must be set before binding to count for it. `m_socket` changes only after both
    // calls succeed.
    if (setsockopt(held, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
        bind(held, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(held);
        return false;
    }
    m_socket = held;
    return true;
}

void PortHold::Release() {
    if (m_socket < 0) return;
    close(m_socket);
    m_socket = -1;
}

}  // namespace StandIns
