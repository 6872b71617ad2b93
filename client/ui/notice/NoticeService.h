#pragma once

#include <string>

/// The addresses of the publisher's notice service. Each is empty in development mode and without an operator id.
namespace GameFramework::NoticeService {

/// The language in which to ask when the player's fails.
inline constexpr const char* kFallbackLanguage = "en";

std::string CurrentLanguage();
std::string NoticesUrl(const std::string& language);
/// Empty without an account too.
std::string MaintenanceUrl(const std::string& language);

}  // namespace GameFramework::NoticeService
