// Reports of the player's role: to the publisher's server list, or to the SDK in the domestic area.

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/tools/Util.h"
#include "client/platform/orbitkit/Orbitkit.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/platform/sdk/Session.h"
#include "engine/base/Encoding.h"
#include "engine/system/Settings.h"
#include "engine/system/WebRequest.h"

namespace GameFramework::Agent {

using namespace OrbitkitV4;
using enum GameDistributionArea;
using Engine::WebRequest;

namespace {

constexpr float kTimeoutSeconds = 3000;
constexpr std::size_t kMostAnswerBytes = 1 << 20;
constexpr int kUpdateIntervalSeconds = 60;
constexpr int kDesktopPlatformId = 3;

// The members of each request, in the ordinal order on which the signature depends.
constexpr const char* roleInfomationKeys[] = {"account", "appId", "gameId", "game_op_id", "is_mix",   "job",
                                              "level",   "opId",  "roleId", "roleName",   "serverId", "timestamp"};
constexpr const char* singleServerRoleInformationKeys[] = {"account", "appId",    "gameId",   "is_mix",
                                                           "opId",    "serverId", "timestamp"};
constexpr const char* playerServerInformationKeys[] = {"account", "appId", "gameId", "game_op_id",
                                                       "is_mix",  "limit", "opId",   "timestamp"};

void Send(const std::shared_ptr<WebRequest>& request, void (*onAnswer)(const std::string&)) {
    request->SetTimeout(kTimeoutSeconds);
    // The answer is only logged: a service that talks on and on gets no further than an error.
    request->SetMaxBodySize(kMostAnswerBytes);
    request->Send(
        [onAnswer](WebRequest& done) { done.Failed() ? Debug::LogError(done.Error()) : onAnswer(done.Text()); });
}

void AskServerList(const char* path, std::span<const char* const> keys) {
    const std::string service = Engine::Settings::Text("publisher.serverListUrl");
    if (!WebRequest::IsWebAddress(service))
        return Debug::LogWarning("No role is reported: the setting publisher.serverListUrl is no web address");

    const auto player = Session::PlayerOrBlank();
    const auto data = DataManager::Instance();
    const std::map<std::string, std::string> values = {{"account", Session::Account()},
                                                       {"appId", SDKPlatform::AppID()},
                                                       {"gameId", GameStart::GameId()},
                                                       {"game_op_id", GameStart::OpGameId()},
                                                       {"is_mix", "1"},
                                                       {"job", "0"},
                                                       {"level", std::to_string(player->MainCastleLevel)},
                                                       {"limit", "0"},
                                                       {"opId", GameStart::OpId()},
                                                       {"roleId", std::to_string(player->PlayerID())},
                                                       {"roleName", player->Name},
                                                       {"serverId", std::to_string(player->ServerID)},
                                                       {"timestamp", std::to_string(data ? data->TimeStamp : 0)}};
    SDKAgent::Form form;
    for (const char* key : keys) form[key] = values.at(key);

    const std::string sign = Util::md5String(SDKAgent::CreateUrlEncodeData(form, keys) + SDKPlatform::AppKey());
    Send(WebRequest::Get(service + path + SDKAgent::CreateGetData(form) + "&sign=" + sign),
         &SDKAgent::RoleReportingCallBack);
}

}  // namespace

void SDKAgent::RoleReporting() {
    if (SdkArea() == GDA_Overseas || Session::IsLauncherMode()) {
        RoleInformationReporting();
        SingleServerRoleInformationReporting();
        PlayerServerInformationReporting();
        return;
    }
    XSDKQueryServers();
    XSDKQueryLastRole();
    XSDKQueryRoles();
}

void SDKAgent::RoleInformationReporting() {
    AskServerList("/addMyServer?", roleInfomationKeys);
}

void SDKAgent::SingleServerRoleInformationReporting() {
    AskServerList("/getRoles?", singleServerRoleInformationKeys);
}

void SDKAgent::PlayerServerInformationReporting() {
    AskServerList("/index?", playerServerInformationKeys);
}

std::string SDKAgent::CreateUrlEncodeData(const Form& form, std::span<const char* const> keys) {
    std::string text;
    for (const char* key : keys) text += fmt::format("{}{}={}", text.empty() ? "" : "&", key, form.at(key));
    return text;
}

std::string SDKAgent::CreateGetData(const Form& form) {
    std::string text;
    for (const auto& [key, value] : form) {
        text += fmt::format("{}{}={}", text.empty() ? "" : "&", key, Engine::Encoding::PercentEncode(value));
    }
    return text;
}

std::string SDKAgent::UrlEncode(Text text) {
    std::string encoded;
    for (const unsigned char byte : text) encoded += fmt::format("%{:02x}", byte);
    return encoded;
}

void SDKAgent::RoleReportingCallBack(Text text) {
    Debug::Log("角色上报返回数据:" + text);
}

void SDKAgent::XSDKQueryServers() {
    if (SdkArea() != GDA_Domestic) return;
    Orbitkit::getInstance().Invoke(
        "xsdk", "queryServers",
        {{"opid", GameStart::OpId()}, {"opgameid", GameStart::OpGameId()}, {"vt_game_id", GameStart::GameId()}});
}

void SDKAgent::QueryXSDK(const char* function) {
    if (SdkArea() != GDA_Domestic) return;
    Orbitkit::getInstance().Invoke("xsdk", function,
                                   {{"opid", GameStart::OpId()},
                                    {"vt_game_id", GameStart::GameId()},
                                    {"osdk_user_id", Session::Account()},
                                    {"opgameid", GameStart::OpGameId()}});
}

void SDKAgent::ReportToXSDK(const char* function) {
    if (SdkArea() != GDA_Domestic) return;
    const auto player = Session::PlayerOrBlank();
    Orbitkit::getInstance().Invoke("xsdk", function,
                                   {{"opid", GameStart::OpId()},
                                    {"vt_game_id", GameStart::GameId()},
                                    {"osdk_user_id", Session::Account()},
                                    {"level", player->MainCastleLevel},
                                    {"role_id", player->PlayerID()},
                                    {"role_name", player->Name},
                                    {"server_id", player->ServerID},
                                    {"vip_grade", player->VipLevel},
                                    {"roleCreateTime", player->CreateTime}});
}

void SDKAgent::XSDKSetUpdateInterval() {
    if (SdkArea() != GDA_Domestic) return;
    Orbitkit::getInstance().Invoke("xsdk", "setUpdateInterval", {{"seconds", kUpdateIntervalSeconds}});
}

void SDKAgent::OnXSDKCallBack(Text moduleName, Text funcName, Text result) {
    Debug::Log("moduleName:" + moduleName);
    Debug::Log("funcName:" + funcName);
    Debug::Log("result:" + result);
    // Nothing depends on the outcome; reading it only brings a malformed answer to light.
    AsInt(ParseJson(result).at("code"));
}

void SDKAgent::TriggerQuilloraAdvertEvent(Text eventName) {
    if (!Session::IsLauncherMode()) return;
    // The upload carries the service's key, so it goes only where nobody can read it on the way.
    const std::string service = Engine::Settings::Text("publisher.advertUrl");
    if (!WebRequest::IsPrivateAddress(service))
        return Debug::LogWarning("No advert event is sent: the setting publisher.advertUrl is no https address");

    const auto player = Session::Player();
    const Json identity = {{"server_id", player ? std::to_string(player->ServerID) : ""},
                           {"account", Session::Account()},
                           {"level", player ? player->MainCastleLevel : 1},
                           {"role_id", Session::PlayerIdText()},
                           {"role_name", player ? player->Name : ""},
                           {"role_type", -1},
                           {"role_career", -1}};
    const std::int64_t now = Util::GetTimeStamp();
    const Json upload = {
        {"ts", std::to_string(now)},
        {"gameId", gameid_quillora_advert},
        {"source", fmt::format("server_{}", gameid_quillora_advert)},
        {"key", Engine::Settings::Text("publisher.advertKey")},
        {"game_version", Session::Version()},
        {"platformId", kDesktopPlatformId},
        {"data", {{"et", "cus"}, {"eid", eventName}, {"ts", now}, {"ip", Util::GetIPv4()}, {"identity", identity}}}};
    Send(WebRequest::PostForm(service, {{"data", Engine::Encoding::ToBase64(Engine::AsBytes(WriteJson(upload)))}}),
         &EventAdvertCallBack);
}

void SDKAgent::EventAdvertCallBack(Text text) {
    Debug::Log("海外广告返回的数据:" + text);
}

}  // namespace GameFramework::Agent
