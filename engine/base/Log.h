#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace Engine {

enum class LogKind { Error, Assert, Warning, Info, Exception };

struct LogEntry {
    std::string text;
    /// Empty unless the failure brought one, as a script error does.
    std::string stack;
    LogKind kind = LogKind::Info;
};

/// An exception that knows where it came from.
class TracedError : public std::runtime_error {
public:
    TracedError(const std::string& what, std::string stack) : std::runtime_error(what), m_stack(std::move(stack)) {}

    const std::string& Stack() const { return m_stack; }

private:
    std::string m_stack;
};

/// The process's log, printed to standard error. Any thread may write to it.
namespace Log {

void Write(LogKind kind, std::string_view text, std::string_view stack = {});

/// Texts longer than this many UTF-16 units are cut short in the log, with their length: what the scripts, the server
/// or the content hand over may be of any length, and one of a megabyte a frame would fill the log and hold up the
/// frame.
inline constexpr size_t kLongestText = 4096;
/// The text as the log keeps it: every entry's, whoever writes it. A stack is kept whole.
std::string Bounded(std::string_view text);

/// With one argument the text is written as it stands; with more it is an fmt pattern.
inline void Info(std::string_view text) {
    Write(LogKind::Info, text);
}
inline void Warning(std::string_view text) {
    Write(LogKind::Warning, text);
}
inline void Error(std::string_view text) {
    Write(LogKind::Error, text);
}
template <class First, class... Rest>
void Info(fmt::format_string<First, Rest...> pattern, First&& first, Rest&&... rest) {
    Info(fmt::vformat(pattern, fmt::make_format_args(first, rest...)));
}
template <class First, class... Rest>
void Warning(fmt::format_string<First, Rest...> pattern, First&& first, Rest&&... rest) {
    Warning(fmt::vformat(pattern, fmt::make_format_args(first, rest...)));
}
template <class First, class... Rest>
void Error(fmt::format_string<First, Rest...> pattern, First&& first, Rest&&... rest) {
    Error(fmt::vformat(pattern, fmt::make_format_args(first, rest...)));
}

/// The frames that led to the call, innermost first, one a line as "Scope::Function(int) (at file:line)"; without line
/// tables, as in an optimised build, only the names. Empty when the executable cannot be read. Any thread; costly.
std::string CurrentStack();

/// Reports the exception being handled as an entry of kind `Exception`. Call it only inside a `catch`.
void CurrentException();

/// Runs a callback on behalf of a loop that must go on: what it throws is logged. False when it threw.
template <class Function>
bool Guard(Function&& function) {
    try {
        function();
        return true;
    } catch (...) {
        CurrentException();
        return false;
    }
}

/// While the log is off everything but exceptions is dropped.
bool Enabled();
void SetEnabled(bool enabled);

/// Which entries reach standard error. Listeners get them all regardless.
enum class Echo { Nothing, Problems, Everything };
void SetEcho(Echo echo);

/// Hears every entry for as long as it lives, on the thread that wrote it and one entry at a time. An exception that
/// ends the process is its last. What a listener itself logs is printed but not heard.
class Listener {
public:
    explicit Listener(std::function<void(const LogEntry&)> callback);
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    ~Listener();

    void Hear(const LogEntry& entry) const { m_callback(entry); }

private:
    std::function<void(const LogEntry&)> m_callback;
};

}  // namespace Log
}  // namespace Engine
