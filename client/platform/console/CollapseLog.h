#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <string>

#include "client/framework/boot/Singleton.h"
#include "engine/base/Event.h"
#include "engine/base/Log.h"

namespace GameFramework {

enum class LogSeverity { Log, LogDebug, LogInfo, LogWarning, LogAssert, LogError, LogException };

/// From its first use on, mirrors the engine's log into the `Console`, and follows each error and exception there with
/// a tidied report. Nothing in the client makes it. It works on whichever thread logs.
class CollapseLog : public Singleton<CollapseLog> {
public:
    using LogCallbackDelegate =
        Engine::Delegate<void(const std::string& text, const std::string& stackTrace, Engine::LogKind)>;

    CollapseLog();
    ~CollapseLog();

    /// These hear the raw log, whether or not the console runs.
    void RegisterLogCallback(LogCallbackDelegate callback);
    void UnregisterLogCallback(const LogCallbackDelegate& callback);

    void OnLogCallbackHandler(const std::string& text, const std::string& stackTrace, Engine::LogKind kind);
    /// Reports only plain exceptions, and leaves those of derived types to whoever knows them.
    void OnUncaughtExceptionHandler(const std::exception_ptr& exception);

    /// What is `uncaught` is reported only from `autoReportLogLevel` up.
    void HandleException(LogSeverity severity, const std::string& text, const std::string& stackTrace, bool uncaught);
    void HandleException(const std::exception& exception, const std::string& message = {});
    void ReportException(const std::string& name, const std::string& reason, const std::string& stackTrace);

    std::atomic<LogSeverity> autoReportLogLevel = LogSeverity::LogError;

private:
    void RegisterExceptionHandler();

    /// Guards the list, but is not held while it is called.
    std::mutex m_mutex;
    Engine::Event<const std::string&, const std::string&, Engine::LogKind> logCallbackEventHandler;
    std::optional<Engine::Log::Listener> m_listener;
};

}  // namespace GameFramework
