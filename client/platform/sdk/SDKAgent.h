#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "client/framework/boot/Singleton.h"
#include "client/platform/orbitkit/Json.h"
#include "engine/base/Bytes.h"
#include "engine/base/Delegate.h"
#include "engine/base/OrderedMap.h"

namespace Engine {
class ImageTexture;
}

namespace GameFramework {
class SocketClientPC;
}

namespace GameFramework::Agent {

enum class GameDistributionArea { GDA_None, GDA_Domestic, GDA_Overseas };
enum class EXIT_CODE { STAY_OPEN, CLOSE_GAME };
enum class PushControlType { PCT_None, PCT_Init, PCT_BindUser, PCT_RestartPush, PCT_StopPush, PCT_DeleteUser };
enum class RoleReportingType {
    RRT_None,
    RRT_RoleInformationReporting,
    RRT_SingleServerRoleInformationReporting,
    RRT_PlayerServerInformationReporting,
    RRT_ALL
};
/// The SDK knows these by number.
enum class SharePlatformType {
    All,
    SinaWeibo,
    WeChatFriends,
    WeChatCircle,
    WeChatCollection,
    QQFriends,
    QQSpace,
    Facebook,
    Instagram,
    KakaoTalk,
    KakaoStory,
    Line,
    Twitter,
    VKontakte
};

/// The SDK's code, 1 for success, and its message.
using ShareCallback = Engine::Delegate<void(int, std::string)>;

/// The client's way to all that lies outside it but the game server: the platform SDK, the publisher's desktop launcher
/// and the publisher's web services. What belongs to another run mode does nothing. An answer's handler (`On...`)
/// throws for a result that it cannot read. Main thread only, except for `AddMessage`.
class SDKAgent : public Singleton<SDKAgent> {
public:
    using Text = const std::string&;
    using Form = Engine::OrderedMap<std::string, std::string>;

    static constexpr const char* gameid_quillora = "397";
    static constexpr int gameid_quillora_advert = 39710;
    static constexpr float HEART_TICK_SEC = 5;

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

    // ---- The launcher (SDKAgentLauncher.cpp)

    /// Reads the "key=value" words, and with an account among them enters launcher mode and connects.
    void InitCommandLineArgs();
    void SocketConnect();
    std::string GetParam(Text key) const;
    /// 0 when it is absent or no number.
    int GetParamInt(Text key) const;
    void AddLoginParam(Text key, Text value) { m_loginParam[key] = value; }

    /// From any thread.
    void AddMessage(std::string text);
    void PumpMessages();
    void DispatchMessage(Text text);

    OrbitkitV4::Json GetCsMessage(int msgId) const;
    void SendMessage(const OrbitkitV4::Json& message);
    /// Sends a JSON object's text with the launcher's ids set in it.
    void SendMessage(Text text);
    void SendHeartTick();

    void ReLoginConnect();
    void PayQlr();
    void ReStartGame(bool needupdate);
    void CoustomerService();
    void IntegraMall();
    void ScoreShop() { IntegraMall(); }
    void QlrReward();
    void OpenNewWindow(Text url);
    void ZebMsgNotify(Text notifyId, Text title, Text txt, Text iconUrl, Text btnTxt, int priority, bool actShow);
    void PayGoodsQlr(const OrbitkitV4::Json& payData);
    void CustomWindowSize(std::int64_t width, std::int64_t height);
    void ExitGame(EXIT_CODE code);
    /// Asks for a fresh login code; `CheckWaitLogin` is false until it has come.
    void ReconnectToken();
    void DeviceInformation();

    const std::string& GetAccount() const { return m_account; }
    bool CheckWaitLogin() const { return m_checkLoginCode; }
    /// Whether the launcher has said who the player is.
    bool HasLauncherLogin() const { return m_hasLauncherLogin; }
    /// A secret, never to be logged.
    const std::string& GetPcLoginCode() const { return m_pcLoginCode; }
    std::string GetLanguageType() const;

    /// False the first time, when the player is asked instead.
    bool OnQuitRequested();

    std::string ServerIp;
    int ServerPort = 0;
    std::string QlrClientId;
    bool NeedQuit = false;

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

    // ---- Sharing (SDKAgentSharing.cpp). One share is pending at a time: a new one takes the callback's place.

    void ZEBLocalPhotoShare(SharePlatformType platform, Text imgPath, ShareCallback onComplete);
    void ZEBNetworkPhotoShare(SharePlatformType platform, Text imgUrl, ShareCallback onComplete);
    void ZEBPhotoShare(SharePlatformType platform, Engine::ByteSpan imageData, ShareCallback onComplete);
    /// Both return the path. The first writes the share's temporary file.
    std::string SavePhoto(Engine::ByteSpan imageData);
    std::string SavePhoto(Engine::ByteSpan imageData, Text path, bool isUpdatePhotoAlbum);
    void OnShareCallBack(Text moduleName, Text funcName, Text result);

private:
    /// Adds the pairs of "key|value|key|value" to an object. False, with nothing added, for an odd or empty list.
    static bool AddPairs(OrbitkitV4::Json& object, Text list, char separator);

    OrbitkitV4::Json LauncherIdentity() const;
    void OnLogin(const OrbitkitV4::Json& message);
    void OnToken(const OrbitkitV4::Json& message);
    void SaveParams(const OrbitkitV4::Json& message);
    void OnNotifyExitBtnClick();

    /// `GDA_None` outside SDK mode.
    GameDistributionArea SdkArea();
    void QueryXSDK(const char* function);
    void ReportToXSDK(const char* function);

    void PhotoShareImp(SharePlatformType platform, Text path);
    void FinishShare(int code, Text message);

    bool m_guestUpgrade = false;
    GameDistributionArea m_gameDistributionArea = GameDistributionArea::GDA_None;
    ShareCallback m_ShareCompleteCallback;

    std::map<std::string, std::string> m_loginParam;
    std::string m_pcLoginCode;
    std::string m_account;
    bool m_checkLoginCode = false;
    bool m_hasLauncherLogin = false;
    std::mutex m_queueMutex;
    std::deque<std::string> m_messageQueue;
    /// Last, so that its thread ends before the queue does.
    std::unique_ptr<SocketClientPC> m_socket;
};

}  // namespace GameFramework::Agent
