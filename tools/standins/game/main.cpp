#include <cstdio>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <unistd.h>

#include "tools/standins/game/BattleReportService.h"
#include "tools/standins/game/GameServer.h"

namespace {

constexpr const char* kCommands =
    "Commands, one a line on standard input: refuse RESULT (0 accepts), mute 0|1, dribble 0|1, kick REASON, drop, quit";

void Obey(StandIns::GameServer& server, const std::string& command, int number) {
    if (command == "kick") return server.Kick(number);
    if (command == "drop") return server.Drop();

    StandIns::GameConduct conduct = server.Conduct();
    if (command == "refuse") {
        conduct.refuseWith = number;
    } else if (command == "mute") {
        conduct.mute = number != 0;
    } else if (command == "dribble") {
        conduct.dribble = number != 0;
    } else {
        throw std::invalid_argument(kCommands);
    }
    server.SetConduct(conduct);
}

void Serve(int port) {
    StandIns::GameServer server;
    server.Start(port);
    fmt::print("game server 127.0.0.1:{}, reports at {}\n", server.Port(), server.Reports().Url());
    std::fflush(stdout);

    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words(line);
        std::string command;
        int number = 1;
        words >> command >> number;
        if (command == "quit") return;
        try {
            if (!command.empty()) Obey(server, command, number);
        } catch (const std::invalid_argument& error) {
            fmt::print(stderr, "{}\n", error.what());
        }
    }
    pause();  // With no input to obey, serve until a signal ends the process.
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Marchland's stand-in game server, on loopback.");
    app.footer(kCommands);
    app.failure_message([](const CLI::App*, const CLI::Error& error) { return std::string(error.what()) + "\n"; });
    int port = 0;
    app.add_option("--port", port, "Where to listen; by default a free port")->check(CLI::Range(0, 65535));
    CLI11_PARSE(app, argc, argv);

    try {
        Serve(port);
    } catch (const std::exception& error) {
        fmt::print(stderr, "marchland-game-server: {}\n", error.what());
        return 1;
    }
}
