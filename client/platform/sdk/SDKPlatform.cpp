#include "client/platform/sdk/SDKPlatform.h"

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/tools/Util.h"
#include "client/platform/orbitkit/Orbitkit.h"
#include "client/platform/orbitkit/OrbitkitConstants.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/sdk/SDKCallBack.h"
#include "client/platform/sdk/Session.h"
#include "client/resources/update/TipStrings.h"
#include "engine/system/Desktop.h"
#include "engine/system/Device.h"
#include "engine/system/Settings.h"
#include "engine/system/WebRequest.h"

namespace GameFramework::Agent {

using namespace OrbitkitV4;
using namespace OrbitkitV4::OrbitkitPlatform;
using Session::IsLauncherMode;
using Session::IsSdkMode;

namespace {

constexpr std::int64_t kMillisecondsBetweenReports = 5000;
/// Past this many hosts, those whose window has closed are forgotten.
constexpr size_t kMostReportedHosts = 64;
constexpr const char* kPush = "mobpushsdk";

Orbitkit& Sdk() {
    return Orbitkit::getInstance();
}

void CallPlatform(const char* function, const Json& params = {}) {
    Sdk().Invoke(MODULE_NAME, function, params);
}

void OpenIfOffered(const char* has, const char* open) {
    if (Sdk().InvokeBool(MODULE_NAME, has)) CallPlatform(open);
}

void CallTool(const char* function, const Json& params = {}) {
    if (IsSdkMode()) Sdk().Invoke(OrbitkitTools::MODULE_NAME, function, params);
}

std::string AskTool(const char* function) {
    return IsSdkMode() ? Sdk().InvokeString(OrbitkitTools::MODULE_NAME, function) : "";
}

std::string AskValue(const char* module, const char* key) {
    return IsSdkMode() ? Sdk().InvokeString(module, OrbitkitConfig::FUNC_GET_VALUE, {{OrbitkitConfig::KEY, key}}) : "";
}

bool AnswersForLauncher() {
    return !IsSdkMode() && IsLauncherMode();
}

Json RoleFields() {
    const auto player = Session::PlayerOrBlank();
    return {{KEY_ROLE_ID, player->PlayerID()},
            {KEY_ROLE_NAME, player->Name},
            {KEY_ROLE_LEVEL, player->MainCastleLevel},
            {KEY_VIP_GRADE, player->VipLevel},
            {KEY_SERVER_ID, player->ServerID},
            {KEY_SERVER_NAME, player->WorldName},
            {KEY_OP_SID, player->opSid},
            {KEY_ROLE_CREATE_TIME, player->CreateTime}};
}

void ReportNetworkInfo(const char* eventId, const std::string& desc, const Json& extra) {
    Sdk().Invoke(OrbitkitStats::MODULE_NAME, "reportNetworkInfo",
                 {{OrbitkitStats::KEY_EVENT_ID, eventId},
                  {OrbitkitStats::KEY_EVENT_LABEL, "collect_sdk_network_info"},
                  {OrbitkitStats::KEY_DESC, desc},
                  {OrbitkitStats::KEY_STACK, ""},
                  {OrbitkitStats::KEY_EXTRA, extra}});
}

/// Callers report by the whole address they failed to fetch, whose path and query differ from one request to the
/// next; the reports are counted by its host. Text that is not an address is a host already.
std::string ReportedHost(const std::string& address) {
    return Engine::WebRequest::IsWebAddress(address) ? Engine::WebRequest::HostOf(address) : address;
}

}  // namespace

std::string SDKPlatform::AppID() {
    return Engine::Settings::Text("sdk.appId");
}

std::string SDKPlatform::AppKey() {
    return Engine::Settings::Text("sdk.appKey");
}

void SDKPlatform::OrbitkitOnInit() {
    Sdk().Init(GameStart::Instance()->Owner().Name(), std::make_shared<SDKCallBack>());
}

void SDKPlatform::OrbitkitLogin() {
    if (OrbitkitIsLogin()) return Debug::Log("OrbitkitLogin: already logged in");
    if (!OrbitkitInitSuccess) return Debug::Log("OrbitkitLogin: the SDK is not initialised");
    CallPlatform(FUNC_LOGIN);
}

void SDKPlatform::OrbitkitLogout() {
    // The SDK expects the question; the logout goes out whatever it answers.
    Sdk().InvokeBool(MODULE_NAME, FUNC_HAS_LOGOUT);
    CallPlatform(FUNC_LOGOUT);
}

void SDKPlatform::OrbitkitOpenLoginPage() {
    CallPlatform(FUNC_OPEN_LOGIN_PAGE);
}

void SDKPlatform::getClientIPInfo() {
    CallTool(OrbitkitTools::FUNC_GET_IPINFO);
}

void SDKPlatform::OrbitkitEnterGame() {
    const auto player = Session::PlayerOrBlank();
    Debug::LogFormat("OrbitkitEnterGame role:{0} server:{1} {2}", player->Name, player->ServerID, player->WorldName);
    CallPlatform(FUNC_ENTER_GAME, RoleFields());
}

void SDKPlatform::OrbitkitCreateRole() {
    CallPlatform(FUNC_CREATE_ROLE, RoleFields());
}

void SDKPlatform::OrbitkitLevelUp() {
    CallPlatform(FUNC_LEVEL_UP, RoleFields());
}

void SDKPlatform::OrbitkitOpenHomePage() {
    CallPlatform(FUNC_OPEN_HOME_PAGE);
}

void SDKPlatform::OrbitkitOpenPrivacy() {
    CallPlatform("openPrivacy");
}

void SDKPlatform::OrbitkitOpenUserService() {
    CallPlatform("openUserService");
}

void SDKPlatform::OrbitkitExit() {
    CallPlatform(FUNC_EXIT);
}

void SDKPlatform::OrbitkitOpenForum() {
    OpenIfOffered(FUNC_HAS_FORUM, FUNC_OPEN_FORUM);
}

void SDKPlatform::OrbitkitOpenUserCenter() {
    OpenIfOffered(FUNC_HAS_USER_CENTER, FUNC_OPEN_USER_CENTER);
}

void SDKPlatform::OrbitkitOpenCustomServer() {
    OpenIfOffered(FUNC_HAS_CUSOMER_SERVICE, FUNC_OPEN_CUSOMER_SERVICE);
}

void SDKPlatform::autheInfo() {
    if (IsSdkMode()) CallPlatform("autheInfoJson", {{"isMask", "1"}});
}

void SDKPlatform::showAuthennticationView(const std::string& type) {
    if (!IsSdkMode() || type.empty()) return;
    Debug::Log("打开认证界面:" + type);
    CallPlatform("showAuthennticationView", {{"type", type}});
}

void SDKPlatform::setLanguagePath(const std::string& language) {
    if (IsSdkMode() && !language.empty()) CallPlatform("setLanguagePath", {{"languagePath", language}});
}

void SDKPlatform::EReport(const std::string& eventId, const std::string& eventDesc) {
    if (IsSdkMode()) CallPlatform(FUNC_REPORT, {{KEY_EVENT_ID, eventId}, {KEY_DESC, eventDesc}});
}

void SDKPlatform::OrbitkitPay(const Json& payData) {
    Json params;
    for (const char* key : {KEY_PRICE, KEY_PRODUCT_ID, KEY_PRODUCT_NAME, KEY_PRODUCT_DESC, KEY_POINT_RATE,
                            KEY_POINT_NAME, KEY_ORDER_TITLE}) {
        params[key] = AsText(payData.at(key));
    }
    params[KEY_PAY_EXTRA] = AsText(payData.at("payExtraJson"));
    CallPlatform(FUNC_PAY, params);
}

void SDKPlatform::getProductsInfo(const std::string& productIds) {
    CallPlatform("getProductsInfoJson", {{"products", productIds}});
}

void SDKPlatform::RegisterPush() {
    const Json params = {{"lang", "en"}, {"showType", "1"}, {"isShow", 0}};
    Sdk().Invoke("push", "registerPush", params);
    Sdk().Invoke(kPush, "registerPush", params);
    Sdk().Invoke(kPush, "setAPNsShowForeground", params);
}

void SDKPlatform::SetPushIcon() {
    Sdk().Invoke(kPush, "setnotifyicon", {{"icon", "push_icon"}});
}

void SDKPlatform::BindUser(const std::string& osdkUserId) {
    for (const char* module : {"push", kPush}) Sdk().Invoke(module, "bindUser", {{"osdk_user_id", osdkUserId}});
}

void SDKPlatform::IsPushStopped() {
    if (Sdk().InvokeBool(kPush, "isPushStopped")) RestartPush();
}

void SDKPlatform::RestartPush() {
    Sdk().Invoke(kPush, "restartPush");
}

void SDKPlatform::StopPush() {
    Sdk().Invoke(kPush, "stopPush");
}

void SDKPlatform::DeleteUser() {
    Sdk().Invoke(kPush, "deleteUser");
}

std::string SDKPlatform::GetLanguage() {
    Debug::Log("GetLanguage - begin");
    const std::string language = AskTool(OrbitkitTools::FUNC_GET_LANGUAGE);
    Debug::Log("GetLanguage - language = " + language);
    Debug::Log("GetLanguage - end");
    return language;
}

std::string SDKPlatform::GetCountry() {
    return AnswersForLauncher() ? Engine::Desktop::Region() : AskTool(OrbitkitTools::FUNC_GET_COUNTRY);
}

std::string SDKPlatform::GetVTDeviceID() {
    return AnswersForLauncher() ? SDKAgent::Instance().Launcher().QlrClientId : AskTool("getVantoId");
}

std::string SDKPlatform::GetDeviceId() {
    return AnswersForLauncher() ? SDKAgent::Instance().Launcher().QlrClientId : AskTool("getNewDeviceId");
}

std::string SDKPlatform::GetDevice() {
    return AnswersForLauncher() ? Engine::Text::Replace(Engine::Device::Model(), "|", "#") : AskTool("getNewDeviceId");
}

std::string SDKPlatform::GetCollectionData() {
    return AskTool(OrbitkitTools::FUNC_GET_COLLECTION_DATA);
}

std::string SDKPlatform::GetPackageName() {
    return AnswersForLauncher() ? Hzn::Framework::TipStrings::Instance().strPcWindowTitle()
                                : AskTool(OrbitkitTools::FUNC_GET_PACKAGE_NAME);
}

std::string SDKPlatform::GetAppName() {
    return AskTool(OrbitkitTools::FUNC_GET_APP_NAME);
}

std::string SDKPlatform::GetGameId() {
    return AskValue(OrbitkitConfig::MODULE_NAME, OrbitkitConfig::KEY_VT_GAME_ID);
}

std::string SDKPlatform::GetExtendKey() {
    return AskValue(OrbitkitConfig::MODULE_NAME, OrbitkitConfig::KEY_EXTEND);
}

std::string SDKPlatform::GetopId() {
    const std::string id = AskValue(OrbitkitForVT::MODULE_NAME, OrbitkitForVT::KEY_OPID);
    if (IsSdkMode()) Debug::LogFormat("GetopId {0}", id);
    return id;
}

std::string SDKPlatform::GetOpGameId() {
    const std::string id = AskValue(OrbitkitForVT::MODULE_NAME, OrbitkitForVT::KEY_OPGAMEID);
    if (IsSdkMode()) Debug::LogFormat("GetOpGameId {0}", id);
    return id;
}

std::string SDKPlatform::GetOAID() {
    return Engine::Device::UniqueId();
}

void SDKPlatform::CopyToClipboard(const std::string& content) {
    if (!content.empty()) CallTool(OrbitkitTools::FUNC_COPY_TOCLIPBOARD, {{OrbitkitTools::KEY_VALUE, content}});
}

void SDKPlatform::ShowToast(const std::string& content) {
    if (!content.empty()) CallTool(OrbitkitTools::FUNC_ALERT, {{OrbitkitTools::KEY_TOOLS_TITLE, content}});
}

void SDKPlatform::ShowDialog(const std::string& title, const std::string& content) {
    if (title.empty() || content.empty()) return;
    CallTool(OrbitkitTools::FUNC_ALERT, {{OrbitkitTools::KEY_TOOLS_TITLE, title},
                                         {OrbitkitTools::KEY_TOOLS_CONTENT, content},
                                         {OrbitkitTools::KEY_TOOLS_BUTTON, "OK|Cancel"}});
}

void SDKPlatform::ForbidMoudle() {
    if (IsSdkMode()) Sdk().ForbidMoudle(OrbitkitTools::MODULE_NAME);
}

void SDKPlatform::OrbitkitGAdOpenGame() {
    SDKAgent::Instance().TriggerOpenGameAdvertEvent();
}

void SDKPlatform::OrbitkitGAdFB() {
    Sdk().Invoke(OrbitkitAdVert::MODULE_NAME, OrbitkitAdVert::FUNC_TRACK, {{"event_id", "ad_fb_open"}});
}

void SDKPlatform::OrbitkitGAdEffectiveLevel(const std::string& level) {
    Sdk().Invoke(OrbitkitAdVert::MODULE_NAME, OrbitkitAdVert::FUNC_TRACK,
                 {{"event_id", "ad_effectivelevel"}, {"event_value", level}});
}

void SDKPlatform::OrbitkitStartReportNetInfoData() {
    ReportNetworkInfo(
        "sdk", "sdk上报",
        {{"host", Engine::Settings::Text("sdk.networkInfoHost")}, {"timeInterval", "11"}, {"op_id", GetopId()}});
}

void SDKPlatform::OrbitkitReportNetworkError(const std::string& host, const std::string& desc,
                                             const std::string& error) {
    const std::int64_t now = Util::GetTotaMilliseconds();
    const std::string key = ReportedHost(host);
    const auto last = m_reportNetworkErrorDic.find(key);
    if (last != m_reportNetworkErrorDic.end() && now - last->second < kMillisecondsBetweenReports) return;
    if (m_reportNetworkErrorDic.size() >= kMostReportedHosts) {
        std::erase_if(m_reportNetworkErrorDic,
                      [now](const auto& entry) { return now - entry.second >= kMillisecondsBetweenReports; });
    }
    m_reportNetworkErrorDic[key] = now;
    // The report names what the caller gave, so the statistics still tell which address failed.
    ReportNetworkInfo("game", "ZEBGL Game Report:" + desc, {{"host", host}, {"error", error}, {"op_id", GetopId()}});
}

void SDKPlatform::ReportGameServerError(const std::string& error) {
    if (!IsSdkMode()) return;
    const AppConfigManager& config = AppConfigManager::Instance();
    OrbitkitReportNetworkError(config.serverHost,
                               fmt::format("host:{0}, port:{1}", config.serverHost, config.serverPort), error);
}

}  // namespace GameFramework::Agent
