// The connection's boxes, and the server's word on the account: a log-out, a prompt.

#include "client/framework/boot/GameStart.h"
#include "client/network/NetworkManager.h"
#include "client/network/connection/SocketClient.h"
#include "client/network/protocol/Messages.h"
#include "client/platform/sdk/SDKLuaHelper.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/resources/update/TipStrings.h"
#include "client/ui/login/LoginProcess.h"
#include "client/ui/shell/MessageBoxWin.h"
#include "client/ui/shell/UIManager.h"
#include "engine/base/Text.h"
#include "engine/system/Application.h"

namespace GameFramework {
namespace {

using Hzn::Framework::ErrorCode;
using Hzn::Framework::TipStrings;

// The prompt type whose content is an address for the browser instead of text for a box.
constexpr std::int32_t kWebPagePrompt = 12;

// Answers false while no GameStart exists, so a box's button can ask at any time.
bool IsSdkBuild() {
    return GameStart::Instance() && GameStart::Instance()->IsSDK;
}

void ReturnLogin() {
    LoginProcess::ReturnLogin(false);
}

// Runs when the player presses the button of a ShowReturnLogin box. Quit ends the program at once;
// the other types end at the login screen, and the SDK account is logged out on the way for one of
// them, in an SDK build only.
void LeaveGame(LogOutType logOutType) {
    if (logOutType == LogOutType::Quit) return Engine::Application::Quit();
    if (logOutType == LogOutType::ReturnLoginAndLogOutSDK && IsSdkBuild()) {
        Agent::SDKAgent::Instance().OrbitkitLogout();
    }
    // ShowReturnLogin left the count at its limit. Without this reset, the first lost connection
    // of the next session would bring up the failure box instead of an attempt.
    NetworkManager::reconnectTimes = 0;
    ReturnLogin();
}

}  // namespace

// An empty cancelText chooses the box with one button, and onCancel is then ignored. Without a
// window nothing appears, yet BoxShown is still raised, so its listeners learn of each box either
// way.
void NetworkManager::ShowBox(const Box& box) {
    if (MessageBoxWin* window = uiManager() ? uiManager()->GetMessageBox() : nullptr) {
        box.cancelText.empty()
            ? window->PopMessageBox(box.title, box.content, box.okText, box.onOk)
            : window->PopMessageBox(box.title, box.content, box.okText, box.cancelText, box.onOk, box.onCancel);
    }
    BoxShown.Raise(box);
}

void NetworkManager::CloseAndReturnLogin() {
    CloseSocket();
    ReturnLogin();
}

// ReconnectGate comes here once the attempts are used up. The login state is left at RECONNECT, so
// a retry carries on the same reconnect.
void NetworkManager::ShowReconnectFailure() {
    const auto retry = [this] {
        if (IsSdkBuild()) {
            Agent::SDKPlatform::Instance().ReportGameServerError("游戏中重连三次连接失败");
        }
        // Must come before ReconnectGate, which at the limit would only show this box again. From
        // zero, the retry has the full number of attempts.
        reconnectTimes = 0;
        ReconnectGate();
    };
    const TipStrings& tips = TipStrings::Instance();
    ShowBox({tips.strOnlineAbnormal(),
             tips.strReconnectFailure() + Hzn::Framework::ErrorHelper::AddErrorString(ErrorCode::NetSocketError),
             tips.strRetry(), Action(this, retry), tips.strReturnLogin(),
             Action(this, &NetworkManager::CloseAndReturnLogin)});
}

// Only LOGIN_CD has a text of its own, with the time until which logins are limited. Any other
// case gets the general text, including a reply with result 0 that lacks the player's data or
// carries an unusable key.
void NetworkManager::ShowReconnectRefusal(const Messages::ReconnectResponse& response) {
    const TipStrings& tips = TipStrings::Instance();
    const std::string content =
        response.result == static_cast<std::int32_t>(Messages::LoginResult::LOGIN_CD)
            ? TipStrings::Fill(tips.strLoginLimitedCD(),
                               Agent::SDKLuaHelper::GetUTCAnyDateTime(static_cast<std::int64_t>(response.loginCDTime)))
            : tips.strConnectFailureReturnLogin();
    ShowBox({tips.strOnlineAbnormal(), content, tips.strOk(), Action(this, &NetworkManager::CloseAndReturnLogin)});
}

// Ends the connection for good and leaves one way out, which LeaveGame takes according to the
// type.
void NetworkManager::ShowReturnLogin(const std::string& content, LogOutType logOutType) {
    // Must precede the reset, since CloseSocket reaches the socket through m_socket and would skip
    // a null one.
    CloseSocket();
    m_socket.reset();
    // ReconnectGate already gives up without a socket. The spent count also bars attempts if a
    // socket is made before LeaveGame sets it back to zero.
    reconnectTimes = MAX_RECONNECT_TIMES;

    const TipStrings& tips = TipStrings::Instance();
    // The callback captures the type alone, not this manager; the count that LeaveGame resets is
    // static.
    ShowBox({logOutType == LogOutType::BannedLoging ? tips.strWarmPrompt() : tips.strOnlineBreak(), content,
             logOutType == LogOutType::Quit ? tips.strRestart() : tips.strReturnLogin(),
             [logOutType] { LeaveGame(logOutType); }});
}

// The text takes the reason first and then the end of the ban, turned from a number into a
// readable date.
void NetworkManager::ShowBannedLoging(const std::string& banReason, std::int64_t banEndTime) {
    ShowReturnLogin(TipStrings::Fill(TipStrings::Instance().strBanContent(), banReason,
                                     Agent::SDKLuaHelper::GetUTCAnyDateTime(banEndTime)),
                    LogOutType::BannedLoging);
}

// The reason picks both the text and the way out. A message of another type, or a reason not
// listed here, changes nothing.
void NetworkManager::OnAccountLogOut(const MessagePtr& message) {
    const auto* notice = dynamic_cast<const Messages::SCChannelExpired*>(message.get());
    if (!notice) return;

    const TipStrings& tips = TipStrings::Instance();
    switch (notice->reason) {
        using enum Messages::ChannelExpireEnum;
        case KICKED_BY_SYSTEM:
            return ShowReturnLogin(tips.strDownlineTip(), LogOutType::Quit);
        // The one reason here that also logs the SDK account out.
        case KICKED_BY_PLAYER:
            return ShowReturnLogin(tips.strAccountLogOut(), LogOutType::ReturnLoginAndLogOutSDK);
        case KICKED_BY_SERVER_CLOSED:
            return ShowReturnLogin(tips.strSystemMaintain(), LogOutType::ReturnLogin);
        case KICKED_BY_BLACK_LIST:
            return ShowReturnLogin(tips.strClosureTip(), LogOutType::Quit);
        case KICKED_BY_GM_BAN:
            return ShowBannedLoging(notice->banReason, notice->banEndTime);
        case KICKED_BY_IDLE:
            return;  // The heartbeat reconnects.
    }
}

void NetworkManager::OnSCOperatePrompt(const MessagePtr& message) {
    const auto* prompt = dynamic_cast<const Messages::SCOperatePrompt*>(message.get());
    if (!prompt) return;

    // A missing content counts as empty text.
    std::string content = prompt->content.value_or("");
    if (prompt->type == kWebPagePrompt) {
        Agent::SDKLuaHelper::OpenBrowser(content, "");
        return;
    }
    const TipStrings& tips = TipStrings::Instance();
    // The end of the ban arrives as text here, so it is appended as it stands, on a line of its
    // own.
    if (!prompt->banEndTime.empty()) content += "\n" + tips.strClosureEndTip() + prompt->banEndTime;
    // A forced log-out changes only the button: it returns to login when pressed, and this method
    // doesn't close the socket itself. Otherwise the button has no action.
    ShowBox({prompt->title.empty() ? tips.strWarmPrompt() : prompt->title, content,
             prompt->forceLogout ? tips.strReturnLogin() : tips.strOk(),
             prompt->forceLogout ? Action(ReturnLogin) : Action()});
}

}  // namespace GameFramework
