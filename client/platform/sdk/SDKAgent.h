#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "client/framework/boot/Singleton.h"
#include "client/platform/launcher/LauncherLink.h"
#include "client/platform/orbitkit/Json.h"
#include "client/platform/sdk/PhotoShare.h"
#include "engine/base/Bytes.h"
#include "engine/base/Delegate.h"
#include "engine/base/OrderedMap.h"

namespace Engine {
class ImageTexture;
}

namespace GameFramework::Agent {

enum class GameDistributionArea { GDA_None, GDA_Domestic, GDA_Overseas };
enum class PushControlType { PCT_None, PCT_Init, PCT_BindUser, PCT_RestartPush, PCT_StopPush, PCT_DeleteUser };
enum class RoleReportingType {
    RRT_None,
    RRT_RoleInformationReporting,
    RRT_SingleServerRoleInformationReporting,
    RRT_PlayerServerInformationReporting,
    RRT_ALL
};
/// The client's way to all that lies outside it but the game server: the platform SDK, the publisher's desktop launcher
/// and the publisher's web services. What belongs to another run mode does nothing. An answer's handler (`On...`)
/// throws for a result that it cannot read. Main thread only, except for `AddMessage`.
class SDKAgent : public Singleton<SDKAgent> {
public:
    using Text = const std::string&;
    using Form = Engine::OrderedMap<std::string, std::string>;

    static constexpr const char* gameid_quillora = "397";
    static constexpr int gameid_quillora_advert = 39710;
    static constexpr float HEART_TICK_SEC = LauncherLink::HEART_TICK_SEC;

    SDKAgent();
    ~SDKAgent();

    // ---- The SDK (SDKAgent.cpp)

    /// Runs while the application's configuration is still being made, so it must not ask for that.
    void OnOrbitkitInit();
    void InitPush();
    void InitShare() {}
    GameDistributionArea GetGameDistributionArea();
    /// No game id stands for the domestic area: an edition made for it says so here.
    void SetGameDistributionArea(GameDistributionArea area) { m_gameDistributionArea = area; }

    void OrbitkitOpenLoginPage();
    bool OrbitkitIsLogin();
    void OrbitkitLogin();
    void OrbitkitLogout();

    void OrbitkitHasGuest();
    void OrbitkitAccountInfo(bool guestUpgrade);
    void OrbitkitGuestUpgrade();
    void OnBindCallBack(Text moduleName, Text funcName, Text result);

    void Pay(Text jsonData);
    void PayGoods(Text jsonData);
    void getProductsInfo(Text productids);
    void OnOrbitkitGetProductsInfoSuccess(Text productinfos);
    void OnOrbitkitGetProductsInfoFailure(Text msg);

    void BindUser(Text osdkUserId);
    void IsPushStopped();
    void RestartPush();
    void StopPush();
    void DeleteUser();
    void OnPushCallBack(Text moduleName, Text funcName, Text result);

    void GetAutheInfo();
    void OnGetPhoneAutheInfoCallBack(bool result);
    void ShowAuthenticationPanel(Text type);
    void OnAuthePhoneInfoCallBack(bool result);

    bool CafeIsShowGlink();
    void CafeStartHome();
    void CafeStop();
    void OnCafeCallBack(Text moduleName, Text funcName, Text result);

    bool IsSouthKoreaLanguage();
    bool IsSouthKoreaChannel();
    bool IsHongKongMacaoAndTaiwanChannel();
    bool IsSoutheastAsiaChannel();
    bool IsJapanChannel();
    /// The URL of a CoreUI item; empty when the package has no logo.
    std::string GetLoginChannelLogo();

    void OpenH5View(Text openUrl, Text key);
    /// Both lists are "key#value#key#value".
    void OpenWebView(Text openUrl, Text urlParams, Text extend);
    void OnH5CallBack(Text moduleName, Text funcName, Text result);

    void RiskCheck();
    void OnRiskCallBack(Text moduleName, Text funcName, Text result);

    /// Asks the desktop's user for a picture. The flag says whether one was loaded.
    void SetOpenTexture(Engine::Delegate<void(std::shared_ptr<Engine::ImageTexture>, bool)> completeCall);

    // ---- The launcher, whose link answers for these (client/platform/launcher/LauncherLink.h)

    LauncherLink& Launcher() { return *m_launcher; }
    const LauncherLink& Launcher() const { return *m_launcher; }

    void InitCommandLineArgs() { m_launcher->InitCommandLineArgs(); }
    void SocketConnect() { m_launcher->SocketConnect(); }
    std::string GetParam(Text key) const { return m_launcher->GetParam(key); }
    int GetParamInt(Text key) const { return m_launcher->GetParamInt(key); }
    void AddLoginParam(Text key, Text value) { m_launcher->AddLoginParam(key, value); }
    /// From any thread.
    void AddMessage(std::string text) { m_launcher->AddMessage(std::move(text)); }
    void PumpMessages() { m_launcher->PumpMessages(); }
    void DispatchMessage(Text text) { m_launcher->DispatchMessage(text); }
    void SendMessage(const OrbitkitV4::Json& message) { m_launcher->SendMessage(message); }
    void SendMessage(Text text) { m_launcher->SendMessage(text); }
    void SendHeartTick() { m_launcher->SendHeartTick(); }
    void ReLoginConnect() { m_launcher->ReLoginConnect(); }
    void PayQlr() { m_launcher->PayQlr(); }
    void ReStartGame(bool needupdate) { m_launcher->ReStartGame(needupdate); }
    void CoustomerService() { m_launcher->CoustomerService(); }
    void IntegraMall() { m_launcher->IntegraMall(); }
    void ScoreShop() { m_launcher->IntegraMall(); }
    void QlrReward() { m_launcher->QlrReward(); }
    void OpenNewWindow(Text url) { m_launcher->OpenNewWindow(url); }
    void ZebMsgNotify(Text notifyId, Text title, Text txt, Text iconUrl, Text btnTxt, int priority, bool actShow) {
        m_launcher->ZebMsgNotify(notifyId, title, txt, iconUrl, btnTxt, priority, actShow);
    }
    void PayGoodsQlr(const OrbitkitV4::Json& payData) { m_launcher->PayGoodsQlr(payData); }
    void CustomWindowSize(std::int64_t width, std::int64_t height) { m_launcher->CustomWindowSize(width, height); }
    void ExitGame(EXIT_CODE code) { m_launcher->ExitGame(code); }
    void ReconnectToken() { m_launcher->ReconnectToken(); }
    void DeviceInformation() { m_launcher->DeviceInformation(); }
    const std::string& GetAccount() const { return m_launcher->GetAccount(); }
    bool CheckWaitLogin() const { return m_launcher->CheckWaitLogin(); }
    bool HasLauncherLogin() const { return m_launcher->HasLauncherLogin(); }
    /// A secret, never to be logged.
    const std::string& GetPcLoginCode() const { return m_launcher->GetPcLoginCode(); }
    std::string GetLanguageType() const { return m_launcher->GetLanguageType(); }
    bool OnQuitRequested() { return m_launcher->OnQuitRequested(); }

    // ---- The publisher's services (SDKAgentRoles.cpp)

    void RoleReporting();
    void RoleInformationReporting();
    void SingleServerRoleInformationReporting();
    void PlayerServerInformationReporting();
    /// The text that is signed: "key=value&..." with nothing escaped.
    static std::string CreateUrlEncodeData(const Form& form, std::span<const char* const> keys);
    /// The query that is sent, with the values percent-encoded.
    static std::string CreateGetData(const Form& form);
    /// Escapes every byte.
    static std::string UrlEncode(Text text);
    static void RoleReportingCallBack(Text text);

    void XSDKQueryServers();
    void XSDKQueryLastRole() { QueryXSDK("queryLastRole"); }
    void XSDKQueryRoles() { QueryXSDK("queryRoles"); }
    void XSDKEnterGame() { ReportToXSDK("enterGame"); }
    void XSDKCreateRole() { ReportToXSDK("createRole"); }
    void XSDKUpdateRole() { ReportToXSDK("updateRole"); }
    void XSDKDeleteRole() { ReportToXSDK("deleteRole"); }
    void XSDKSetUpdateInterval();
    void OnXSDKCallBack(Text moduleName, Text funcName, Text result);

    void TriggerQuilloraAdvertEvent(Text eventName);
    static void EventAdvertCallBack(Text text);

    // ---- Tracking and adverts (SDKAgentTracking.cpp)

    void EventTracking(Text eventId, Text loadingStep, Text isKeyLoadingStep, Text extra);
    void MobileEventTracking(Text eventId, Text loadingStep, Text isKeyLoadingStep, Text extra);
    void QuilloraEventTracking(Text eventId, Text loadingStep, Text isKeyLoadingStep, Text extra);

    void TriggerOpenGameAdvertEvent();
    void TriggerLoginAdvertEvent();
    void TriggerCreateRoleAdvertEvent(Text uid);
    void TriggerRegisterAdvertEvent();
    void TriggerLevenUpAdvertEvent(Text lv);
    void TriggerGameExitAdvertEvent();
    /// No area reports this one.
    void TriggerPlayAdvertEvent() {}
    /// `eventParam` is "key|value|key|value".
    void TriggerAdvertEvent(Text eventId, Text eventParam);

    // ---- Sharing, which its own class answers for (PhotoShare.h)

    PhotoShare& Sharing() { return *m_share; }

    void ZEBLocalPhotoShare(SharePlatformType platform, Text imgPath, ShareCallback onComplete) {
        m_share->ZEBLocalPhotoShare(platform, imgPath, std::move(onComplete));
    }
    void ZEBNetworkPhotoShare(SharePlatformType platform, Text imgUrl, ShareCallback onComplete) {
        m_share->ZEBNetworkPhotoShare(platform, imgUrl, std::move(onComplete));
    }
    void ZEBPhotoShare(SharePlatformType platform, Engine::ByteSpan imageData, ShareCallback onComplete) {
        m_share->ZEBPhotoShare(platform, imageData, std::move(onComplete));
    }
    std::string SavePhoto(Engine::ByteSpan imageData) { return PhotoShare::SavePhoto(imageData); }
    std::string SavePhoto(Engine::ByteSpan imageData, Text path, bool isUpdatePhotoAlbum) {
        return PhotoShare::SavePhoto(imageData, path, isUpdatePhotoAlbum);
    }
    void OnShareCallBack(Text moduleName, Text funcName, Text result) {
        m_share->OnShareCallBack(moduleName, funcName, result);
    }

private:
    /// Adds the pairs of "key|value|key|value" to an object. False, with nothing added, for an odd or empty list.
    static bool AddPairs(OrbitkitV4::Json& object, Text list, char separator);

    /// `GDA_None` outside SDK mode.
    GameDistributionArea SdkArea();
    void QueryXSDK(const char* function);
    void ReportToXSDK(const char* function);

    bool m_guestUpgrade = false;
    GameDistributionArea m_gameDistributionArea = GameDistributionArea::GDA_None;

    std::unique_ptr<LauncherLink> m_launcher;
    std::unique_ptr<PhotoShare> m_share;
};

}  // namespace GameFramework::Agent
