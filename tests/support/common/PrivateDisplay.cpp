#include "tests/support/common/PrivateDisplay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Testing {

PrivateDisplay::PrivateDisplay() {
    int numbers[2];
    if (pipe2(numbers, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, numbers[1], 3);
    const char* arguments[] = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1024x768x24", nullptr};
    const bool started =
        posix_spawnp(&m_server, "Xvfb", &actions, nullptr, const_cast<char**>(arguments), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(numbers[1]);
    // The server writes its display's number and a newline once it accepts clients, perhaps in more than one piece.
    std::string number;
    char piece = 0;
    while (started && !number.ends_with('\n')) {
        const ssize_t length = read(numbers[0], &piece, 1);
        if (length == 1) number += piece;
        if (length == 0 || (length < 0 && errno != EINTR)) break;
    }
    close(numbers[0]);
    if (!number.ends_with('\n')) return;
    setenv("DISPLAY", fmt::format(":{}", std::atoi(number.c_str())).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    // The dialogs remember their settings, and this display has no session to keep them in.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    m_ready = true;
}

PrivateDisplay::~PrivateDisplay() {
    if (m_server <= 0) return;
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
}

}  // namespace Testing
