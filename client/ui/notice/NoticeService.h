#pragma once

#include <memory>
#include <string>

namespace Engine {
class WebRequest;
}

/// The addresses of the publisher's notice service. Each is empty in development mode, without an operator id, and
/// when the version service named no http or https address for it.
namespace GameFramework::NoticeService {

/// The language in which to ask when the player's fails.
inline constexpr const char* kFallbackLanguage = "en";

std::string CurrentLanguage();
std::string NoticesUrl(const std::string& language);
/// Empty without an account too.
std::string MaintenanceUrl(const std::string& language);

/// A request for one of those addresses, not yet sent. It fails when the service goes silent for long or answers at
/// more length than any notice needs.
std::shared_ptr<Engine::WebRequest> Ask(const std::string& url);

}  // namespace GameFramework::NoticeService
