#pragma once

#include <functional>

#include <sys/types.h>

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
/// desktop's libraries keep caches for the life of a process, which the leak check would otherwise report.
void InAChild(const std::function<void()>& test);

}  // namespace Testing
