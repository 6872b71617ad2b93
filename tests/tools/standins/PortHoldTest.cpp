#include <cerrno>
#include <functional>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/base/TemporaryFolder.h"
#include "tools/standins/PatchServer.h"
#include "tools/standins/game/BattleReportService.h"
#include "tools/standins/game/GameServer.h"

namespace StandIns {
namespace {

/// What another socket meets on a loopback port when it binds it, or when it connects to it: 0 when it could, or else
/// the error.
int Meets(int port, bool connecting) {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto* at = reinterpret_cast<const sockaddr*>(&address);
    const int error =
        (connecting ? connect(probe, at, sizeof address) : bind(probe, at, sizeof address)) == 0 ? 0 : errno;
    close(probe);
    return error;
}

int BindError(int port) {
    return Meets(port, false);
}

int ConnectError(int port) {
    return Meets(port, true);
}

// A stopped stand-in comes back on the port that its clients know. Meanwhile that port is refused to whoever connects,
// as a dead server's is, and the system gives it to no other socket: else another program's connection, which may be
// given any free port, could take it, and the stand-in could not start again.
TEST(PortHoldTest, AStoppedStandInKeepsItsPortUntilItStartsAgain) {
    Engine::TemporaryFolder folder;
    PatchServer patches(folder.Path());
    GameServer game;
    BattleReportService& reports = game.Reports();
    game.Start();
    patches.Start();
    struct Case {
        const char* name;
        std::function<int()> port;
        std::function<void()> stop, start;
    };
    const Case cases[] = {
        {"an HTTP stand-in", [&] { return patches.Port(); }, [&] { patches.Stop(); }, [&] { patches.Start(); }},
        {"the game server", [&] { return game.Port(); }, [&] { game.Stop(); }, [&] { game.Start(); }},
        {"its battle reports", [&] { return reports.Port(); }, [&] { game.Stop(); }, [&] { game.Start(); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const int port = each.port();
        ASSERT_NE(port, 0);
        EXPECT_EQ(ConnectError(port), 0);
        for (int round = 0; round < 2; ++round) {
            each.stop();
            EXPECT_EQ(ConnectError(port), ECONNREFUSED);
            EXPECT_EQ(BindError(port), EADDRINUSE);
            each.start();
            EXPECT_EQ(each.port(), port);
            EXPECT_EQ(ConnectError(port), 0);
        }
    }
}

}  // namespace
}  // namespace StandIns
