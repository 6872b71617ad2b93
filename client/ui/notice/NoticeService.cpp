/*
 * Builds the addresses of the notice service and the requests for them. Both address functions
 * check the ids they need, then pass a query to WithQuery, which joins it to the configured
 * address or gives an empty string. Callers test for that empty string before they hand the
 * address to Ask, and send the returned request themselves.
 */
#include "client/ui/notice/NoticeService.h"

#include "client/data/language/LanguageManager.h"
#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/GameStart.h"
#include "client/platform/sdk/Session.h"
#include "engine/base/Encoding.h"
#include "engine/base/Text.h"
#include "engine/system/WebRequest.h"

namespace GameFramework::NoticeService {
namespace {

using Engine::Encoding::PercentEncode;

constexpr float kSilenceSeconds = 30;
// 4 << 20 is 4,194,304 bytes, or 4 MiB.
constexpr std::size_t kMostReplyBytes = 4 << 20;

/// Empty when the address would not reach the web: the reply is shown, and must not be a local file.
std::string WithQuery(const std::string& query) {
    const std::string& address = AppConfigManager::Instance().noticeAddress;
    if (!Engine::WebRequest::IsWebAddress(address)) return {};
    // An address without a query gets "?action=...", while one that already ends in "?v=1" goes on
    // with "&action=...".
    return address + (Engine::Text::Contains(address, "?") ? '&' : '?') + query;
}

}  // namespace

std::string CurrentLanguage() {
    return Data::LanguageName(Data::LanguageManager::ResourcesInstance()->currentLanguage());
}

std::string NoticesUrl(const std::string& language) {
    const std::string opId = GameStart::OpId();
    if (opId.empty()) return {};
    // The operator id is escaped so that it stays one value: "a&b" goes out as "a%26b" and can't
    // start another parameter.
    return WithQuery(fmt::format("action=noticeInfo&platId={0}&lang={1}", PercentEncode(opId), language));
}

std::string MaintenanceUrl(const std::string& language) {
    const std::string opId = GameStart::OpId(), account = Agent::Session::Account();
    if (opId.empty() || account.empty()) return {};
    return WithQuery(fmt::format("action=maintenance&lang={0}&account={1}&platId={2}", language, PercentEncode(account),
                                 PercentEncode(opId)));
}

std::shared_ptr<Engine::WebRequest> Ask(const std::string& url) {
    const auto request = Engine::WebRequest::Get(url);
    request->SetIdleTimeout(kSilenceSeconds);
    request->SetMaxBodySize(kMostReplyBytes);
    return request;
}

}  // namespace GameFramework::NoticeService
