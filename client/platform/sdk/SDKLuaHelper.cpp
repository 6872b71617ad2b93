#include "client/platform/sdk/SDKLuaHelper.h"

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/events/ScriptCallback.h"
#include "client/framework/tools/Util.h"
#include "client/platform/device/DeviceInfo.h"
#include "client/platform/device/PhoneInfo.h"
#include "client/platform/orbitkit/Orbitkit.h"
#include "client/platform/orbitkit/OrbitkitCallAndroid.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/platform/sdk/Session.h"
#include "client/resources/update/AssetBundleUpdate.h"
#include "client/resources/update/UpdateManager.h"
#include "engine/system/Application.h"
#include "engine/system/Device.h"
#include "engine/system/Screen.h"

namespace GameFramework::Agent::SDKLuaHelper {

using namespace OrbitkitV4;
using Session::IsSdkMode;
namespace Device = Engine::Device;
namespace Native = Engine::Native;

void OrbitkitInvoke(const std::string& funcParams, const std::string& moduleParams) {
    if (!IsSdkMode()) return;
    const std::vector<std::string> keys = Util::GetSplitArray(funcParams, '#'),
                                   calls = Util::GetSplitArray(moduleParams, '#');
    if (keys.size() % 2 != 0 || calls.size() % 2 != 0) return;
    Json params;
    for (size_t i = 0; i < keys.size(); i += 2) {
        if (params.contains(keys[i])) throw std::invalid_argument("the parameter " + keys[i] + " is given twice");
        params[keys[i]] = keys[i + 1];
    }
    for (size_t i = 0; i < calls.size(); i += 2) Orbitkit::getInstance().Invoke(calls[i], calls[i + 1], params);
}

void OrbitkitInvoke(const std::string& gate, const std::string& funcParams, const std::string& moduleParams) {
    if (!IsSdkMode()) return;
    if (!gate.empty()) {
        const std::vector<std::string> question = Util::GetSplitArray(gate, '#');
        if (question.size() != 2 || !Orbitkit::getInstance().InvokeBool(question[0], question[1])) return;
    }
    OrbitkitInvoke(funcParams, moduleParams);
}

void InvokeSDKFunction(const std::string& module, const std::string& function, const std::string& json) {
    if (IsSdkMode()) OrbitkitCallAndroid::getInstance().Invoke(module, function, json);
}

void OrbitkitAccountInfo() {
    SDKAgent::Instance().OrbitkitAccountInfo(false);
}

void OrbitkitGuestUpgrade() {
    SDKAgent::Instance().OrbitkitGuestUpgrade();
}

void OrbitkitLogout() {
    SDKAgent::Instance().OrbitkitLogout();
}

bool IsSDKLogin() {
    if (Device::IsMobile()) return IsSdkMode();
    return !Device::IsEditor() && Session::IsLauncherMode();
}

bool TestCloseGuide() {
    return !IsSDKLogin() && AppConfigManager::Instance().TestCloseGuide();
}

int GetLoginPlatform() {
    return -1;
}

void OrbitkitLevelUp() {
    SDKPlatform::Instance().OrbitkitLevelUp();
    SDKAgent::Instance().XSDKUpdateRole();
    SDKAgent::Instance().TriggerQuilloraAdvertEvent("level");
}

void OrbitkitOpenForum() {
    SDKPlatform::Instance().OrbitkitOpenForum();
}

void OrbitkitOpenUserCenter() {
    SDKPlatform::Instance().OrbitkitOpenUserCenter();
}

void OrbitkitOpenCustomServer() {
    SDKPlatform::Instance().OrbitkitOpenCustomServer();
}

void OpenPlatform() {
    if (SDKAgent::Instance().IsHongKongMacaoAndTaiwanChannel())
        Orbitkit::getInstance().Invoke("platform", "openPlatform");
}

void OpenCafeHome() {
    if (!SDKAgent::Instance().CafeIsShowGlink()) SDKAgent::Instance().CafeStartHome();
}

void setLanguagePath(const std::string& language) {
    SDKPlatform::Instance().setLanguagePath(language);
}

std::string GetLanguageFormOrbitkit() {
    return SDKPlatform::Instance().GetLanguage();
}

std::string GetCountryFormOrbitkit() {
    return SDKPlatform::Instance().GetCountry();
}

std::string GetVTDeviceID() {
    return SDKPlatform::Instance().GetVTDeviceID();
}

std::string GetOAID() {
    return SDKPlatform::Instance().GetOAID();
}

std::string GetopId() {
    const std::string id = GameStart::OpId();
    Debug::LogFormat("SDKLuaHelper.GetopId {0}", id);
    return id;
}

std::string GetOpGameId() {
    const std::string id = GameStart::OpGameId();
    Debug::LogFormat("SDKLuaHelper.OpGameId {0}", id);
    return id;
}

std::string GetPlatformName() {
    return "安卓";
}

std::string GetServerId() {
    return AppConfigManager::Instance().serverID;
}

std::string GetVersion() {
    return AppConfigManager::Instance().showVersion;
}

std::string GetLocalResVer() {
    return Hzn::Framework::Managers::AssetBundleUpdate::LocalResVer();
}

std::string GetPlayerID() {
    return Session::PlayerIdText();
}

void Pay(const std::string& jsonData) {
    if (IsSdkMode() || Session::IsLauncherMode()) SDKAgent::Instance().Pay(jsonData);
}

void PayGoods(const std::string& jsonData) {
    if (IsSdkMode() || Session::IsLauncherMode()) SDKAgent::Instance().PayGoods(jsonData);
}

void GetPaymentProductInfo(const std::string& productIds) {
    SDKAgent::Instance().getProductsInfo(productIds);
}

void TriggerAdvertEvent(const std::string& eventId, const std::string& eventParam) {
    SDKAgent::Instance().TriggerAdvertEvent(eventId, eventParam);
}

void OrbitkitGAdFB() {
    SDKPlatform::Instance().OrbitkitGAdFB();
}

void OrbitkitGAdCreateRole(const std::string& uid) {
    SDKAgent::Instance().TriggerCreateRoleAdvertEvent(uid);
    SDKAgent::Instance().TriggerRegisterAdvertEvent();
}

void OrbitkitGAdLevenUp(const std::string& lv) {
    SDKAgent::Instance().TriggerLevenUpAdvertEvent(lv);
}

void OrbitkitGAdEffectiveLevel(const std::string& lv) {
    SDKPlatform::Instance().OrbitkitGAdEffectiveLevel(lv);
}

void GetPhoneAutheInfo() {
    SDKAgent::Instance().GetAutheInfo();
}

void ShowPhoneAuthenticationPanel() {
    SDKAgent::Instance().ShowAuthenticationPanel("2");
}

void SDKPushControl(int type, const std::string& parameter) {
    using enum PushControlType;
    const auto control = static_cast<PushControlType>(type);
    SDKAgent& agent = SDKAgent::Instance();
    if (control == PCT_BindUser) agent.BindUser(parameter);
    if (control == PCT_RestartPush) agent.RestartPush();
    if (control == PCT_StopPush) agent.StopPush();
    if (control == PCT_DeleteUser) agent.DeleteUser();
}

void OpenBrowser(const std::string& url, const std::string& key) {
    if (IsSdkMode()) SDKAgent::Instance().OpenH5View(url, key);
}

void OpenBrowser(const std::string& url, const std::string& urlParams, const std::string& extend) {
    if (IsSdkMode()) SDKAgent::Instance().OpenWebView(url, urlParams, extend);
}

void OpenScoreShop() {}

void RequestReviewIOS() {}

void RequestReviewAndroid() {
    // Scripts ask on every platform, and only Android has this store.
    if (!Device::IsAndroid()) return Debug::Log("SDKLuaHelper.RequestReviewAndroid: not on Android, so nothing to do");
    try {
        const Native::Value address = Native::CallStatic("android.net.Uri", "parse",
                                                         {"market://details?id=" + Engine::Application::Identifier()});
        Native::CurrentActivity().Call(
            "startActivity", {Native::New("android.content.Intent", {"android.intent.action.VIEW", address})});
    } catch (const Native::Error& error) {
        Debug::LogErrorFormat("SDKLuaHelper.RequestReviewAndroid: {0}", error.what());
    }
}

void Restart() {
    if (!Device::IsAndroid()) return Debug::Log("SDKLuaHelper.Restart: not on Android, so nothing to do");
    try {
        Native::CallStatic(DeviceInfo::kToolClass, "restartApplication", {Native::CurrentActivity()});
    } catch (const Native::Error& error) {
        Debug::LogErrorFormat("SDKLuaHelper.Restart: {0}", error.what());
    }
}

void InGameRequestResVersion() {
    // The answer belongs to the game that asked; after a return to login it goes nowhere.
    const auto answered = [](const std::string& reply) {
        if (reply.empty()) return;
        Json answer;
        try {
            answer = ParseJson(reply);
        } catch (const std::exception&) {
            return Debug::LogWarning("SDKLuaHelper.InGameRequestResVersion: the answer is not JSON");
        }
        // Only a success counts, and an answer of another shape is none.
        if (!answer.is_object() || !answer.contains("status") || AsText(answer["status"]) != "0") return;
        Util::RaiseLuaEvent(LuaEventConst::INGAME_REQUEST_RESVERSION_SUCCESS, AsText(answer.value("msg", Json())));
    };
    Hzn::Framework::Managers::UpdateManager::InGameRequestResVersion(
        Util::ForCurrentScripts<void(const std::string&)>(answered));
}

std::string GetDeviceBattery() {
    return Engine::Text::From(Device::BatteryLevel() * 100);
}

int GetBatteryStatus() {
    return static_cast<int>(Device::Battery());
}

std::string GetDeviceNetwork() {
    return PhoneInfo::GetSimNetworkState();
}

std::string GetIPhoneTimezone() {
    const std::string zone = PhoneInfo::GetTimeZone();
    return zone.empty() ? Util::GetTimezone() : zone;
}

int GetCurrentScreenWidth() {
    return Engine::Screen::Width();
}

int GetCurrentScreenHeight() {
    return Engine::Screen::Height();
}

int GetInitScreenWidth() {
    return GameStart::ScreentWidth;
}

int GetInitHeight() {
    return GameStart::ScreentHeight;
}

void CopyToClipboard(const std::string& content) {
    SDKPlatform::Instance().CopyToClipboard(content);
}

void LogToCat(const std::string& msg) {
    Debug::LogFormat("lua log：{0}", msg);
}

std::string EncodeBase64String(const std::string& codeType, const std::string& code) {
    return SDKPlatform::EncodeBase64(codeType, code);
}

std::string EncodeURLString(const std::string& codeType, const std::string& code) {
    return SDKPlatform::EncodeURLString(codeType, code);
}

std::string EncryptMD5(const std::string& code) {
    return Util::md5String(code);
}

}  // namespace GameFramework::Agent::SDKLuaHelper
