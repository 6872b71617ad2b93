#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "client/framework/boot/Singleton.h"
#include "client/platform/orbitkit/Json.h"

namespace GameFramework::Agent {

/// What a successful SDK login says about the player.
struct LoginTicket {
    /// Nothing unless the login's data holds a ticket with every member.
    static std::optional<LoginTicket> Read(const OrbitkitV4::Json& loginData);

    std::string base64;  ///< As received: the game server checks it. A secret, never to be logged.
    std::string osdk_user_id;
    std::string user_id;
    std::int32_t time = 0;
    std::string ip;
};

/// Knows which module, function and keys of the platform SDK serve each need, and whether the SDK is up and the player
/// logged in. Without the SDK the calls do nothing and the queries are empty. Main thread only.
///
/// Spread over SDKPlatform.cpp, SDKPlatformAnswers.cpp (the answers), SDKPlatformText.cpp (text encodings).
class SDKPlatform : public Singleton<SDKPlatform> {
public:
    /// The settings "sdk.appId" and "sdk.appKey", with which the server-list requests are signed.
    static std::string AppID();
    static std::string AppKey();
    /// The kind of account that the player is bound to.
    std::string AccountInfo = "guest";

    // Start-up, login and account.
    void OrbitkitOnInit();
    bool OrbitkitIsInit() const { return OrbitkitInitSuccess; }
    /// Dropped before a successful init, and while logged in.
    void OrbitkitLogin();
    bool OrbitkitIsLogin() const { return osdk_ticket_json.has_value(); }
    void OrbitkitLogout();
    void OrbitkitOpenLoginPage();
    void getClientIPInfo();
    void OrbitkitEnterGame();
    void OrbitkitCreateRole();
    void OrbitkitLevelUp();
    void OrbitkitOpenHomePage();
    void OrbitkitOpenPrivacy();
    void OrbitkitOpenUserService();
    /// The answer quits the application.
    void OrbitkitExit();
    void OrbitkitOpenForum();
    void OrbitkitOpenUserCenter();
    void OrbitkitOpenCustomServer();
    void autheInfo();
    void showAuthennticationView(const std::string& type);
    void setLanguagePath(const std::string& language);
    void EReport(const std::string& eventId, const std::string& eventDesc);

    // Pay. Throws, and sends nothing, when the data lacks a member.
    void OrbitkitPay(const OrbitkitV4::Json& payData);
    void getProductsInfo(const std::string& productIds);

    // Push.
    void RegisterPush();
    void SetPushIcon();
    void BindUser(const std::string& osdkUserId);
    /// Restarts it if it is.
    void IsPushStopped();
    void RestartPush();
    void StopPush();
    void DeleteUser();

    // Each query is a call of the SDK; some have an answer of their own under the launcher.
    std::string GetLanguage();
    std::string GetCountry();
    std::string GetVTDeviceID();
    std::string GetDeviceId();
    std::string GetDevice();
    std::string GetCollectionData();
    std::string GetPackageName();
    std::string GetAppName();
    std::string GetGameId();
    std::string GetExtendKey();
    std::string GetopId();
    std::string GetOpGameId();
    std::string GetOAID();

    // Tools and reports.
    void CopyToClipboard(const std::string& content);
    void ShowToast(const std::string& content);
    void ShowDialog(const std::string& title, const std::string& content);
    void ForbidMoudle();
    void OrbitkitGAdOpenGame();
    void OrbitkitGAdFB();
    void OrbitkitGAdEffectiveLevel(const std::string& level);
    void OrbitkitStartReportNetInfoData();
    /// At most one report per host in five seconds. `host` may be a whole address, which counts as its host name.
    void OrbitkitReportNetworkError(const std::string& host, const std::string& desc, const std::string& error);
    /// The same about the configured game server, in SDK mode only.
    void ReportGameServerError(const std::string& error);

    /// `codeType` names an encoding, such as "utf-8" or "gb2312". On any failure these give the text back unchanged.
    static std::string EncodeBase64(const std::string& codeType, const std::string& code);
    static std::string DecodeBase64(const std::string& codeType, const std::string& code);
    static std::string EncodeURLString(const std::string& codeType, const std::string& code);

    // Answers, from `SDKCallBack`.
    void OnOrbitkitInitSuccess(const std::string& msg);
    void OnOrbitkitInitError(const std::string& msg);
    void OnOrbitkitLoginSuccess(const LoginTicket& ticket);
    void OnOrbitkitLoginError();
    void OnOrbitkitLogoutSuccess();
    void OnOrbitkitLogoutError();
    void OnOrbitkitOrderIdSuccess(const std::string& order);
    void OnOrbitkitOrderIdError(const std::string& msg);
    void OnOrbitkitPaySuccess();
    void OnOrbitkitPayError();
    void OnOrbitkitExitSuccess();
    void OnOrbitkitExitError();
    void OnUtilCallBack(const std::string& moduleName, const std::string& funcName, const std::string& result);

private:
    bool OrbitkitInitSuccess = false;
    /// Held exactly while the player is logged in.
    std::optional<LoginTicket> osdk_ticket_json;
    /// Per host name (not per address), the Unix milliseconds of its last report.
    std::map<std::string, std::int64_t> m_reportNetworkErrorDic;
};

}  // namespace GameFramework::Agent
