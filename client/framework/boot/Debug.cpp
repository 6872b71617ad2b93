/*
 * Passes the client's messages to the engine's log. The functions that take a context meet in
 * Write, which joins message and context into one line, while the plain Log stamps the time itself
 * and bypasses Write.
 */
#include "client/framework/boot/Debug.h"

#include <string>

#include <fmt/format.h>

#include "engine/base/WallClock.h"

namespace Debug {
namespace {

// The engine's log keeps the start of a long line.
void Write(Engine::LogKind kind, std::string_view message, std::string_view context, std::string_view stack = {}) {
    // The context goes last: "load failed" with "Hud" becomes "load failed (Hud)".
    Engine::Log::Write(kind, context.empty() ? std::string(message) : fmt::format("{} ({})", message, context), stack);
}

}  // namespace

void Log(std::string_view message) {
    // Tested first, so a disabled log costs no clock read or formatting.
    if (!Enabled()) return;
    const Engine::DateTime now = Engine::WallClock::LocalNow();
    Engine::Log::Info("{:02}:{:02}:{:02}: {}", now.hour, now.minute, now.second, message);
}

void Log(std::string_view message, std::string_view context) {
    Write(Engine::LogKind::Info, message, context);
}

void LogWarning(std::string_view message, std::string_view context) {
    Write(Engine::LogKind::Warning, message, context);
}

void LogError(std::string_view message, std::string_view context) {
    Write(Engine::LogKind::Error, message, context);
}

void LogException(const std::exception& exception, std::string_view context) {
    // Null for an exception of another class, which is then written with an empty stack.
    const auto* traced = dynamic_cast<const Engine::TracedError*>(&exception);
    Write(Engine::LogKind::Exception, exception.what(), context, traced ? traced->Stack() : "");
}

}  // namespace Debug
