#pragma once

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Testing {

/// An X display of the test's own, on which the desktop's dialogs and windows show and nowhere else; DISPLAY names
/// it while it lives. Main thread only.
class PrivateDisplay {
public:
    PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    ~PrivateDisplay();

    /// False when the display server could not be started.
    bool Ready() const { return m_ready; }

private:
    pid_t m_server = 0;
    bool m_ready = false;
};

/// Runs a test in a child process that ends as soon as it has run, and fails when the child's test failed. The
/// desktop's libraries keep caches for the life of a process, which the leak check would otherwise report. Inline, so
/// that only tests, which link the test framework, carry it: the benchmarks link this library too.
inline void InAChild(const std::function<void()>& test) {
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test();
        std::fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's failures are above";
}

}  // namespace Testing
