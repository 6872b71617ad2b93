#include "client/framework/scriptapi/LuaHelperBattleReport.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/data/DataFiles.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/events/ScriptCallback.h"
#include "client/network/NetworkManager.h"
#include "client/network/connection/FrameReader.h"
#include "client/network/protocol/Protocol.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/platform/sdk/Session.h"
#include "engine/base/ByteReader.h"
#include "engine/base/Encoding.h"
#include "engine/system/WebRequest.h"

namespace GameFramework::Tool::LuaHelper {
namespace {

constexpr float kTimeoutSeconds = 3000;
constexpr float kSilenceSeconds = 30;
/// Far more than the longest battle, and little enough that a service which never stops cannot fill the memory.
constexpr std::size_t kMostReportBytes = 16 << 20;
constexpr std::string_view kTooShort = "battleReportResponse is NetworkError: ";

void Unwrap(Engine::ByteSpan report) {
    Engine::ByteReader reader(report);
    reader.Skip(sizeof(std::uint16_t));  // The error code.
    const auto length = reader.ReadBigEndian<std::int32_t>();
    Debug::LogWarningFormat("result length {0}", length);
    reader.Skip(sizeof(std::uint16_t));
    const auto messageId = reader.ReadBigEndian<std::uint16_t>();
    Debug::LogWarningFormat("messageId {0}", messageId);
    if (messageId == 0) return;
    // The session's own messages (login, logout, reconnect...) come from the game server alone, never from the web.
    if (messageId < Protocol::kFirstScriptMessageId) {
        throw Engine::FormatError(fmt::format("a battle report is not message {}", messageId));
    }
    const auto decodeLength = reader.ReadBigEndian<std::int32_t>();
    Debug::LogWarningFormat("decodeLength {0}", decodeLength);

    if (length < 0) throw Engine::FormatError(fmt::format("a battle report claims {} bytes", length));
    // A claim beyond the body takes what the body holds; the message's own size is checked as a frame's is.
    const Engine::ByteSpan payload = reader.ReadBytes(std::min(static_cast<std::size_t>(length), reader.Remaining()));
    if (auto message = FrameReader::OnReadParseMsg(payload, decodeLength)) {
        NetworkManager::PushMessageToMainThread(messageId, std::move(*message));
    }
}

/// False when the body is too short even for its error code.
bool Parse(Engine::ByteSpan report) {
    if (report.size() < sizeof(std::uint16_t)) return false;
    const auto errorCode = Engine::ByteReader(report).ReadBigEndian<std::uint16_t>();
    Debug::LogWarningFormat("errorCode {0}", errorCode);
    OnParseBattleReportBytes(errorCode, report);
    return true;
}

// The body of an HTTP error is parsed like any other.
void OnRequest(Engine::WebRequest& request) {
    Debug::Log("battleReport " + request.Url());
    const std::string details = request.Error() + "    " + request.Url();
    if (request.IsNetworkError()) {
        Debug::LogError("battleReportResponse is isNetworkError: " + details);
        if (Agent::Session::IsSdkMode()) {
            Agent::SDKPlatform::Instance().OrbitkitReportNetworkError(request.Url(), "获取战报时遭遇网络错误",
                                                                      request.Error());
        }
    } else if (!Parse(request.Data())) {
        Debug::LogError(std::string(kTooShort) + details);
    }
}

}  // namespace

void SendSLGBattleHttp(const std::string& apiUrl, const std::string& reportId) {
    const std::string url = apiUrl + "api?action=battleRecord&id=" + Engine::Encoding::PercentEncode(reportId);
    // The base comes from scripts: it may name the report service, never a local file.
    if (!Engine::WebRequest::IsWebAddress(url))
        return Debug::LogError("battleReportResponse is isNetworkError: not a web address    " + url);
    const auto request = Engine::WebRequest::Get(url);
    request->SetTimeout(kTimeoutSeconds);
    // The whole time-out is long enough for any link; a service that falls silent is found out sooner.
    request->SetIdleTimeout(kSilenceSeconds);
    request->SetMaxBodySize(kMostReportBytes);
    Debug::Log(url);
    // The report goes to the scripts that asked for it; after a return to login it is nobody's.
    request->Send(Util::ForCurrentScripts<void(Engine::WebRequest&)>(&OnRequest));
}

void LoadGuideBattleReport() {
    LoadBattleReportFromLocal("GuideBattleReport/guideBattleReport");
}

void LoadBattleReportFromLocal(const std::string& name) {
    const std::string path = "Battle/" + name;
    const auto onRead = [path](Engine::ByteSpan report) {
        if (report.empty()) return Debug::LogError("没有找到加载资源->" + path);
        if (!Parse(report)) Debug::LogError(kTooShort);
    };
    if (!Data::DataFiles::ReadFromBundles(path, Data::DataFiles::Wait::Yes, onRead)) onRead({});
}

void OnParseBattleReportBytes(std::uint16_t errorCode, Engine::ByteSpan result) {
    if (errorCode != 0) return Debug::LogErrorFormat("battleReportResponse errorCode :{0}", errorCode);
    try {
        Unwrap(result);
    } catch (const Engine::FormatError& error) {
        Debug::LogErrorFormat("battleReportResponse errorCode :{0}", error.what());
    }
}

}  // namespace GameFramework::Tool::LuaHelper
