/*
 * Passes each engine log entry to the registered callbacks, then to the console, and then to a
 * severity filter that decides whether a full report follows. The constructor hooks into both the
 * log and std::terminate, so an exception that nobody catches can be reported before the process
 * ends. Both paths meet in ReportException. That writes to the console and not to the log, so a
 * report does not come back in as a new entry.
 */
#include "client/platform/console/CollapseLog.h"

#include "client/framework/boot/Debug.h"
#include "client/platform/console/Console.h"
#include "client/platform/console/ExceptionText.h"
#include "engine/base/Object.h"
#include "engine/system/Application.h"

namespace GameFramework {

using namespace Engine;

namespace {

// The handler that was installed before ours. It is called after the report and put back by the
// destructor.
std::terminate_handler nextTerminateHandler = nullptr;

[[noreturn]] void OnTerminate() {
    // Asks for an existing instance first, so that none is created while the process is going
    // down.
    if (CollapseLog::HasInstance()) CollapseLog::Instance().OnUncaughtExceptionHandler(std::current_exception());
    nextTerminateHandler();
    // A terminate handler must not return, so this ends the process should the earlier handler
    // come back.
    std::abort();
}

std::string NameOf(LogSeverity severity) {
    // Indexed by the enumeration's value, so the order must follow LogSeverity.
    constexpr const char* kNames[] = {"Log",       "LogDebug", "LogInfo",     "LogWarning",
                                      "LogAssert", "LogError", "LogException"};
    return kNames[static_cast<size_t>(severity)];
}

}  // namespace

CollapseLog::CollapseLog() {
    RegisterExceptionHandler();
}

CollapseLog::~CollapseLog() {
    // If someone has installed another handler since, it is left in place.
    if (std::get_terminate() == &OnTerminate) std::set_terminate(nextTerminateHandler);
}

void CollapseLog::RegisterExceptionHandler() {
    // `m_listener` is the last member and so is destroyed first, before the mutex and the callback
    // list that the lambda reaches through `this`.
    m_listener.emplace([this](const LogEntry& entry) { OnLogCallbackHandler(entry.text, entry.stack, entry.kind); });
    nextTerminateHandler = std::set_terminate(&OnTerminate);
    Console::L("", "Registered the log callback in engine " + Application::EngineVersion());
}

void CollapseLog::RegisterLogCallback(LogCallbackDelegate callback) {
    const std::scoped_lock lock(m_mutex);
    logCallbackEventHandler.Add(std::move(callback));
}

void CollapseLog::UnregisterLogCallback(const LogCallbackDelegate& callback) {
    const std::scoped_lock lock(m_mutex);
    logCallbackEventHandler.Remove(callback);
}

void CollapseLog::OnLogCallbackHandler(const std::string& text, const std::string& stackTrace, LogKind kind) {
    std::unique_lock lock(m_mutex);
    // The callbacks run from a copy, without the lock, so one of them may register or unregister
    // without blocking on a mutex its own thread holds. One removed meanwhile can still be called
    // this once.
    const auto callbacks = logCallbackEventHandler.Handlers();
    lock.unlock();
    for (const auto& callback : callbacks) Log::Guard([&] { callback(text, stackTrace, kind); });

    const auto handle = [&](LogSeverity severity) { HandleException(severity, text, stackTrace, /*uncaught=*/true); };
    switch (kind) {
        case LogKind::Error:
            Console::E("", text);
            return handle(LogSeverity::LogError);
        // An assertion is not mirrored as a plain line like the other kinds. At the default
        // threshold it leaves only the "Not report" line.
        case LogKind::Assert:
            return handle(LogSeverity::LogAssert);
        case LogKind::Warning:
            Console::W("", text);
            return handle(LogSeverity::LogWarning);
        case LogKind::Info:
            Console::L("", text);
            return handle(LogSeverity::LogDebug);
        case LogKind::Exception:
            Console::E("", text);
            return handle(LogSeverity::LogException);
    }
}

void CollapseLog::HandleException(LogSeverity severity, const std::string& text, const std::string& stackTrace,
                                  bool uncaught) {
    if (severity == LogSeverity::Log) return;
    // With the default threshold LogError, a warning stops here, while an error or exception goes
    // on. A caller that passes false for `uncaught` skips the threshold.
    if (uncaught && severity < autoReportLogLevel)
        return Console::L("", "Not report exception for level " + NameOf(severity));

    ExceptionText::Parts parts;
    if (severity == LogSeverity::LogException) parts = ExceptionText::OfException(text);
    if (severity == LogSeverity::LogError) parts = ExceptionText::OfUnhandled(text);
    // Whatever the parser did not find falls back to the raw entry: a warning let through by a
    // lower threshold is named "EngineLogWarning" and has its whole text as the reason.
    ReportException(parts.name.empty() ? "Engine" + NameOf(severity) : parts.name,
                    parts.reason.empty() ? text : parts.reason, stackTrace + parts.frames);
}

void CollapseLog::OnUncaughtExceptionHandler(const std::exception_ptr& exception) {
    // std::terminate can also run with no exception in flight, and rethrowing a null pointer is
    // not allowed.
    if (!exception) return;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& thrown) {
        const std::type_info& type = typeid(thrown);
        // Compares the exact dynamic type, so a std::range_error is not reported although it
        // derives from std::runtime_error.
        if (type == typeid(std::exception) || type == typeid(std::runtime_error) || type == typeid(TracedError)) {
            HandleException(thrown);
        }
    } catch (...) {
        if (Debug::isDebugBuild) Log::Info("CollapseLog: Failed to report uncaught exception");
    }
}

void CollapseLog::HandleException(const std::exception& exception, const std::string& message) {
    // Only a TracedError brings its own stack. For others the empty string makes ReportException
    // take the stack of the present call.
    const auto* traced = dynamic_cast<const TracedError*>(&exception);
    ReportException(TypeName(typeid(exception)), exception.what() + (message.empty() ? "" : "\n***" + message),
                    traced ? traced->Stack() : "");
}

void CollapseLog::ReportException(const std::string& name, const std::string& reason, const std::string& stackTrace) {
    if (name.empty()) return;
    const std::string stack = stackTrace.empty() ? Log::CurrentStack() : stackTrace;
    Console::E("", fmt::format("EngineVersion:{}   ReportException: {} {}\n*********\n{}\n*********",
                               Application::EngineVersion(), name, reason,
                               stack.empty() ? "Empty" : ExceptionText::CleanStack(stack)));
}

}  // namespace GameFramework
