#include "engine/system/ProcessorHold.h"

#include <charconv>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include "engine/scene/Scene.h"
#include "engine/system/Window.h"

namespace Engine::ProcessorHold {
namespace {

struct State {
    cpu_set_t processors{};  ///< Those that the thread had before it was held.
    int held = -1;
    pid_t thread = 0;
    long threads = 0;  ///< In the process when the hold began.
};

State g_state;

/// The process's threads, from its status line, read through a descriptor kept open; 0 if it cannot be read.
long ThreadCount() {
    static const int file = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    char text[1024];
    const ssize_t length = file < 0 ? -1 : pread(file, text, sizeof text - 1, 0);
    if (length <= 0) return 0;
    std::string_view line(text, static_cast<size_t>(length));
    // The name in parentheses may hold spaces and parentheses of its own; the count is the 18th field after it.
    const size_t end = line.rfind(')');
    if (end == std::string_view::npos) return 0;
    line.remove_prefix(end + 1);
    for (int field = 0; field < 18; ++field) {
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) return 0;
        line.remove_prefix(space + 1);
    }
    long count = 0;
    std::from_chars(line.data(), line.data() + line.size(), count);
    return count;
}

bool IsHeldHere(pid_t thread, int processor) {
    cpu_set_t set;
    if (sched_getaffinity(thread, sizeof set, &set) != 0) return false;
    return CPU_COUNT(&set) == 1 && CPU_ISSET(processor, &set);
}

/// A thread started while the hold stood took it on; it is given what the held thread had.
void FreeThreadsStartedMeanwhile() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        pid_t thread = 0;
        const std::string name = entry.path().filename().string();
        std::from_chars(name.data(), name.data() + name.size(), thread);
        if (thread <= 0 || thread == g_state.thread || !IsHeldHere(thread, g_state.held)) continue;
        sched_setaffinity(thread, sizeof g_state.processors, &g_state.processors);
    }
}

void HoldWhileDrawing() {
    if (Window::Current()) Hold();
}

// Around the pictures, and from the frame's present on, through the wait for the driver, until the next frame.
const FrameHook kHoldForPictures(FramePhase::Render, HoldWhileDrawing, -1000);
const FrameHook kLetGoForRoutines(FramePhase::Render, LetGo, 1000);
const FrameHook kHoldForPresent(FramePhase::Present, HoldWhileDrawing, -1000);
const FrameHook kLetGoForLogic(FramePhase::Input, LetGo, -2000);

}  // namespace

void Hold() {
    if (g_state.held >= 0) return;
    cpu_set_t processors;
    if (sched_getaffinity(0, sizeof processors, &processors) != 0 || CPU_COUNT(&processors) < 2) return;
    const int processor = sched_getcpu();
    if (processor < 0 || processor >= CPU_SETSIZE || !CPU_ISSET(processor, &processors)) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) return;
    g_state = {.processors = processors, .held = processor, .thread = gettid(), .threads = ThreadCount()};
}

void LetGo() {
    if (g_state.held < 0) return;
    sched_setaffinity(g_state.thread, sizeof g_state.processors, &g_state.processors);
    if (ThreadCount() > g_state.threads) FreeThreadsStartedMeanwhile();
    g_state.held = -1;
}

int HeldProcessor() {
    return g_state.held;
}

}  // namespace Engine::ProcessorHold
