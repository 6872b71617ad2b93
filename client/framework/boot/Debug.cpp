#include "client/framework/boot/Debug.h"

#include <string>

#include <fmt/format.h>

#include "engine/base/WallClock.h"

namespace Debug {
namespace {

void Write(Engine::LogKind kind, std::string_view message, std::string_view context, std::string_view stack = {}) {
    Engine::Log::Write(
        kind, context.empty() ? Bounded(message) : fmt::format("{} ({})", Bounded(message), Bounded(context)), stack);
}

}  // namespace

std::string Bounded(std::string_view text) {
    // Bytes are never fewer than UTF-16 units, so a text of fewer bytes fits.
    if (text.size() <= kLongestText || Engine::Text::Utf16Length(text) <= kLongestText) return std::string(text);
    return fmt::format("{}… ({} bytes in all)", Engine::Text::Utf16Substring(text, 0, kLongestText), text.size());
}

void Log(std::string_view message) {
    if (!Enabled()) return;
    const Engine::DateTime now = Engine::WallClock::LocalNow();
    Engine::Log::Info("{:02}:{:02}:{:02}: {}", now.hour, now.minute, now.second, Bounded(message));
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
    const auto* traced = dynamic_cast<const Engine::TracedError*>(&exception);
    Write(Engine::LogKind::Exception, exception.what(), context, traced ? traced->Stack() : "");
}

}  // namespace Debug
