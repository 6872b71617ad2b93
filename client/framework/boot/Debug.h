#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Text.h"

/// The client's log. A `context` is the name of the object that a message is about.
namespace Debug {

/// The log switch. The boot turns it on and the login may turn it off; while it is off only exceptions are written.
/// Test it where a message is costly to build.
inline bool Enabled() {
    return Engine::Log::Enabled();
}
inline void SetEnabled(bool enabled) {
    Engine::Log::SetEnabled(enabled);
}

#ifdef NDEBUG
inline constexpr bool isDebugBuild = false;
#else
inline constexpr bool isDebugBuild = true;
#endif

using Engine::Log::Bounded;
using Engine::Log::kLongestText;

/// Writes the local time of day in front: "14:05:09: message".
void Log(std::string_view message);
void Log(std::string_view message, std::string_view context);
void LogWarning(std::string_view message, std::string_view context = {});
void LogError(std::string_view message, std::string_view context = {});
void LogException(const std::exception& exception, std::string_view context = {});

/// The pattern names its values "{0}", "{1}"...
template <class... Values>
void LogFormat(std::string_view pattern, const Values&... values) {
    if (Enabled()) Engine::Log::Info(Engine::Text::Format(pattern, values...));
}
template <class... Values>
void LogWarningFormat(std::string_view pattern, const Values&... values) {
    if (Enabled()) LogWarning(Engine::Text::Format(pattern, values...));
}
template <class... Values>
void LogErrorFormat(std::string_view pattern, const Values&... values) {
    if (Enabled()) LogError(Engine::Text::Format(pattern, values...));
}

/// Assertions are silent in every build.
inline void Assert(bool /*condition*/, std::string_view /*message*/ = {}) {}
inline void LogAssertion(std::string_view /*message*/, std::string_view /*context*/ = {}) {}

}  // namespace Debug
