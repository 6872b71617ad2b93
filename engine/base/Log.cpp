/*
 * Turns each entry into a line on standard error and then hands it to the registered listeners.
 * One process-wide state holds the listeners and switches, and its mutex is held through printing
 * and notifying, so entries from different threads don't mix. An uncaught exception is logged
 * through the same path before the process aborts.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/base/Text.h"

namespace Engine::Log {
namespace {

struct State {
    // Recursive, because a listener may log, or create and destroy listeners, while Write holds
    // it.
    std::recursive_mutex mutex;
    std::vector<const Listener*> listeners;
    bool notifying = false;
    // Atomic, as the setters change these two without the mutex.
    std::atomic<bool> enabled = true;
    std::atomic<Echo> echo = Echo::Everything;
};

/// Never destroyed, since destructors of statics log.
State& TheLog() {
    static State& state = *new State;
    return state;
}

void Print(const LogEntry& entry, Echo echo) {
    if (echo == Echo::Nothing || (echo == Echo::Problems && entry.kind == LogKind::Info)) return;
    // In the order of LogKind, whose value is the index.
    constexpr const char* kLabels[] = {"error: ", "assertion: ", "warning: ", "", "exception: "};
    const std::string line = fmt::format("{}{}\n{}{}", kLabels[static_cast<int>(entry.kind)], entry.text, entry.stack,
                                         entry.stack.empty() ? "" : "\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
}

[[noreturn]] void OnTerminate() {
    // Terminate can also be called with no exception in flight, when a rethrow would have nothing
    // to throw.
    if (std::current_exception()) CurrentException();
    std::abort();
}

[[maybe_unused]] const std::terminate_handler kPreviousHandler = std::set_terminate(OnTerminate);

}  // namespace

void Write(LogKind kind, std::string_view text, std::string_view stack) {
    State& log = TheLog();
    if (!log.enabled && kind != LogKind::Exception) return;
    const LogEntry entry{Bounded(text), std::string(stack), kind};
    const std::scoped_lock lock(log.mutex);
    Print(entry, log.echo);
    // Already true only when a listener on this same thread is logging; returning here stops
    // endless recursion.
    if (std::exchange(log.notifying, true)) return;
    // A copy, since a callback may change the list; the check below skips listeners destroyed
    // earlier in this round.
    for (const Listener* listener : std::vector(log.listeners)) {
        if (std::ranges::count(log.listeners, listener)) Guard([&] { listener->Hear(entry); });
    }
    log.notifying = false;
}

std::string Bounded(std::string_view text) {
    // Bytes are never fewer than UTF-16 units, so a text of fewer bytes fits.
    if (text.size() <= kLongestText || Text::Utf16Length(text) <= kLongestText) return std::string(text);
    // A text of 5000 ASCII letters keeps its first 4096 and ends in "… (5000 bytes in all)".
    return fmt::format("{}… ({} bytes in all)", Text::Utf16Substring(text, 0, kLongestText), text.size());
}

void CurrentException() {
    try {
        // Rethrows to learn the type. TracedError must be caught before its base std::exception,
        // or its stack would be lost.
        throw;
    } catch (const TracedError& error) {
        Write(LogKind::Exception, error.what(), error.Stack());
    } catch (const std::exception& error) {
        Write(LogKind::Exception, error.what());
    } catch (...) {
        Write(LogKind::Exception, "unknown exception");
    }
}

bool Enabled() {
    return TheLog().enabled;
}

void SetEnabled(bool enabled) {
    TheLog().enabled = enabled;
}

void SetEcho(Echo echo) {
    TheLog().echo = echo;
}

Listener::Listener(std::function<void(const LogEntry&)> callback) : m_callback(std::move(callback)) {
    const std::scoped_lock lock(TheLog().mutex);
    TheLog().listeners.push_back(this);
}

Listener::~Listener() {
    // Waits for a round of notifying on another thread to end, so the callback isn't destroyed
    // while it runs there.
    const std::scoped_lock lock(TheLog().mutex);
    std::erase(TheLog().listeners, this);
}

}  // namespace Engine::Log
