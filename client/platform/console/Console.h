#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "client/framework/boot/Singleton.h"
#include "client/platform/console/ConsoleContext.h"

namespace GameFramework {

enum class LogLevel { EXCEPTION, ERROR, WARNING, VERBOSE };

/// The newest lines of the log, served as a web page to a browser on the device's network (docs/device.md). Every
/// address starts with a key made at each start, which the log announces: without it the answer is 403.
/// Start and stop it on the main thread; any thread may write to it.
/// Spread over Console.cpp, ConsoleListener.cpp (the socket and its requests) and ConsolePage.cpp (the page).
class Console : public Singleton<Console> {
public:
    static constexpr size_t MAXLOGCOUNT = 100;
    /// A peer names the scopes, so the hidden ones are few and their names short.
    static constexpr size_t kMaxHiddenScopes = 64;
    static constexpr size_t kMaxScopeLength = 64;

    Console();
    ~Console();

    /// Listens on the address of the setting "console.address", by default every interface; with port 0, on a free
    /// port. Throws `std::runtime_error` when it cannot. Neither this nor `Stop` does anything a second time.
    static void Start(int port);
    static void Stop();
    /// Starts the console and the log capture when the setting "console.port" asks for them. For the boot.
    static void StartIfAsked();
    /// 0 while it is stopped.
    static int Port();
    /// The first part of every address, such as "/3f0c...e1"; empty while it is stopped.
    static std::string Root();

    /// These keep nothing while the console is stopped.
    static void L(std::string scope, std::string message) { Write(scope, message, LogLevel::VERBOSE); }
    static void W(std::string scope, std::string message) { Write(scope, message, LogLevel::WARNING); }
    static void E(std::string scope, std::string message) { Write(scope, message, LogLevel::ERROR); }
    static void X(std::string scope, std::string message) { Write(scope, message, LogLevel::EXCEPTION); }

    void Log(std::string scope, std::string message, LogLevel level);
    /// Throws std::invalid_argument for a name that is too long or holds control characters, and when hiding one
    /// more would pass `kMaxHiddenScopes`.
    void SetLogScope(const std::string& scope, bool enabled);
    bool IsScopeEnabled(const std::string& scope) const;
    /// The most talkative level that is shown.
    void SetLogLevel(LogLevel level);

    // The routes' handlers.
    static void IndexHTMLContent(ConsoleContext& context);
    void Output(ConsoleContext& context) const;
    void SetLogScope(ConsoleContext& context);
    void SetLogLevel(ConsoleContext& context);

private:
    class Listener;

    struct LogPack {
        std::string Scope;
        std::string Message;
        LogLevel Level;
    };

    static void Write(const std::string& scope, const std::string& message, LogLevel level);

    std::atomic<bool> running = false;

    /// Guards the three below.
    mutable std::recursive_mutex m_mutex;
    std::deque<LogPack> logs;
    /// Only hidden scopes are kept, since an absent one is shown.
    std::map<std::string, bool> ignoreScopes;
    LogLevel logLevel = LogLevel::VERBOSE;

    std::unique_ptr<Listener> listener;
};

}  // namespace GameFramework
