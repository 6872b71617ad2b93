// What the answers of the SDK's platform and tools modules lead to.

#include <nlohmann/json.hpp>

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/platform/orbitkit/OrbitkitConstants.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/resources/update/TipStrings.h"
#include "client/ui/login/LoginProcess.h"
#include "client/ui/login/LoginView.h"
#include "client/ui/shell/MessageBoxWin.h"
#include "client/ui/shell/UIManager.h"

namespace GameFramework::Agent {

using namespace OrbitkitV4;
using Hzn::Framework::TipStrings;

// `at` throws on a missing member, and the catch turns that into nothing, so a caller gets either
// a whole ticket or none, not a half-filled one.
std::optional<LoginTicket> LoginTicket::Read(const Json& loginData) {
    try {
        const std::string base64 = AsText(loginData.at("osdk_ticket"));
        // DecodeBase64 gives its input back unchanged on failure, so text that is not base64
        // reaches ParseJson as it stands.
        const Json ticket = ParseJson(SDKPlatform::DecodeBase64("utf-8", base64));
        return LoginTicket{base64, AsText(ticket.at("osdk_user_id")), AsText(ticket.at("user_id")),
                           AsInt(ticket.at("time")), AsText(ticket.at("ip"))};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The flag goes up first, so OrbitkitIsInit already answers true while the two reports are being
// sent.
void SDKPlatform::OnOrbitkitInitSuccess(const std::string& msg) {
    Debug::Log("OnOrbitkitInitSuccess " + msg);
    OrbitkitInitSuccess = true;
    OrbitkitGAdOpenGame();
    OrbitkitStartReportNetInfoData();
}

// The opening of the game is reported after a failed init too, but the network reports are not
// started. The box is given its own quit action, so the player is not led on to a login that would
// be dropped.
void SDKPlatform::OnOrbitkitInitError(const std::string&) {
    OrbitkitInitSuccess = false;
    OrbitkitGAdOpenGame();
    auto& tips = TipStrings::Instance();
    MessageBoxWin& box = *UIManager::Instance()->GetMessageBox();
    box.PopMessageBox(tips.strWarmPrompt(), tips.strAccountInitErrorTip(), tips.strOk(), box.OnQuit());
}

// The ticket is held before anything else, so OrbitkitIsLogin is true for all that follows.
// DataManager must be filled before OnStartGameLogin sets the game's own login going.
void SDKPlatform::OnOrbitkitLoginSuccess(const LoginTicket& ticket) {
    osdk_ticket_json = ticket;
    AppConfigManager::Instance().serverID.clear();
    DataManager& data = *DataManager::Instance();
    data.Digest = ticket.base64;
    data.Account = ticket.osdk_user_id;
    data.UserID = ticket.user_id;
    data.TimeStamp = ticket.time;
    // A first value: a later answer to FUNC_GET_IPINFO overwrites it in OnUtilCallBack.
    DataManager::ClientIP = ticket.ip;

    getClientIPInfo();
    SDKAgent::Instance().BindUser(ticket.osdk_user_id);
    LoginView::Instance().OnStartGameLogin();
    SDKAgent::Instance().OrbitkitAccountInfo(false);
}

// The ticket goes first because OrbitkitLogin, which the box calls as a retry, is dropped while
// one is held.
void SDKPlatform::OnOrbitkitLoginError() {
    osdk_ticket_json.reset();
    auto& tips = TipStrings::Instance();
    UIManager::Instance()->GetMessageBox()->PopMessageBox(tips.strWarmPrompt(), tips.strServerState_default(),
                                                          tips.strOk(), {this, &SDKPlatform::OrbitkitLogin});
}

// With the ticket gone before the events, listeners and the login screen see a logged-out player,
// and a new login is not dropped. SDK_LOGOUT_SUCCESS is raised last, after ReturnLogin has been
// called.
void SDKPlatform::OnOrbitkitLogoutSuccess() {
    osdk_ticket_json.reset();
    EventDispatch::Instance().TriggerEvent(EventConst::CLOSE_RISK_LOGOUT_BOX);
    LoginProcess::ReturnLogin(false);
    EventDispatch::Instance().TriggerEvent(EventConst::SDK_LOGOUT_SUCCESS);
}

// The ticket stays, so the player still counts as logged in.
void SDKPlatform::OnOrbitkitLogoutError() {
    Debug::Log("OnOrbitkitLogoutError");
}

void SDKPlatform::OnOrbitkitOrderIdSuccess(const std::string& order) {
    Debug::Log("OnOrbitkitOrderIdSuccess " + order);
}

void SDKPlatform::OnOrbitkitOrderIdError(const std::string& msg) {
    Debug::Log("OnOrbitkitOrderIdError " + msg);
}

void SDKPlatform::OnOrbitkitPaySuccess() {
    Debug::Log("OnOrbitkitPaySuccess");
}

void SDKPlatform::OnOrbitkitPayError() {
    Debug::Log("OnOrbitkitPayError");
}

void SDKPlatform::OnOrbitkitExitSuccess() {
    Debug::Log("OnOrbitkitExitSuccess");
}

void SDKPlatform::OnOrbitkitExitError() {
    Debug::Log("OnOrbitkitExitError");
}

// Only a successful FUNC_GET_IPINFO has an effect beyond the log; `moduleName` takes no part in
// the choice. The address lies two levels down, as in {"data": {"data": {"ip": "..."}}}.
void SDKPlatform::OnUtilCallBack(const std::string& moduleName, const std::string& funcName,
                                 const std::string& result) {
    Debug::LogFormat("OnUtilCallBack moduleName:{0} funcName:{1} result:{2}", moduleName, funcName, result);
    const Json answer = ParseJson(result);
    if (AsInt(answer.at("code")) == OrbitkitConstants::SUCCESS && funcName == OrbitkitTools::FUNC_GET_IPINFO) {
        DataManager::ClientIP = AsText(answer.at("data").at("data").at("ip"));
    }
}

}  // namespace GameFramework::Agent
