// The connection's attempts, heartbeat and reconnects.

#include <cmath>

#include <fmt/format.h>

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/data/PlayerData.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/events/LuaEventConst.h"
#include "client/network/NetworkManager.h"
#include "client/network/NetworkPing.h"
#include "client/network/connection/EncryptAES.h"
#include "client/network/connection/SocketClient.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/ui/login/LoginProcess.h"
#include "engine/base/WallClock.h"

namespace GameFramework {
namespace {

// Names of the timers. Each is cancelled by its name before it is started again, so no two of a
// kind run together.
constexpr const char* kSocketStateTick = "SocketStateTick";
constexpr const char* kListenReconnectTimeout = "ListenReconnectTimeout";
constexpr const char* kSendPing = "SendPing";
constexpr const char* kCheckPingIsKeep = "CheckPingIsKeep";

// The heartbeat and the reconnect's wait keep time with the server, so neither a time scale nor frames that outrun
// the machine's clock may stretch or shrink them. Polling an attempt only needs to go on while game time stands.
constexpr Engine::CallClock kHeartbeatClock = Engine::CallClock::Steady;
constexpr Engine::CallClock kPollClock = Engine::CallClock::Unscaled;

// Answers false for every state while there is no GameManager, so a negated test is then true.
bool IsInState(LOGIN_STATE state) {
    return GameManager::Instance() && GameManager::Instance()->LoginState() == state;
}

/// Under the launcher no request may go out before it has sent its login code.
bool HasLoginCode() {
    if (!GameStart::Instance() || !GameStart::Instance()->IsQlr) return true;
    return Agent::SDKAgent::Instance().CheckWaitLogin();
}

// The caller must have checked that playerInfo is present, because it is dereferenced here without
// a test.
void UpdatePlayer(const Messages::ReconnectResponse& response) {
    const std::shared_ptr<Data::PlayerData> player = DataManager::Instance()->m_playerData;
    player->SyncServerTime(response.servertime);
    player->timeZone = response.timeZone;
    player->CrossWorldID = response.crossWorldId;

    DataManager::Instance()->SetPlayerInfo(*response.playerInfo);

    // Whole Unix seconds, rounded to the nearest: 1700000000600 ms becomes "1700000001".
    const double seconds = static_cast<double>(Engine::WallClock::UnixMilliseconds()) / 1000;
    player->LastDisconnectTime = std::to_string(std::llrint(seconds));
}

}  // namespace

// Starts an attempt on the existing socket and returns; SocketStateTick takes up the outcome.
void NetworkManager::ConnectGate() {
    if (!m_socket) return;
    m_socket->Connect();
    ForgetConnectionMessages();
    PollSocketState();
}

void NetworkManager::PollSocketState() {
    CancelCalls(kSocketStateTick);
    CallRepeating(
        kSocketStateTick, 0, SOCKET_STATE_INTERVAL, [this] { SocketStateTick(); }, kPollClock);
}

// Runs until the attempt has an outcome, then stops itself. When the launcher's login code is
// still lacking, neither event is raised and polling stays stopped until OnQuilloraLoginCode
// starts it again.
void NetworkManager::SocketStateTick() {
    if (!m_socket || !m_socket->WaitRequest()) return;
    CancelCalls(kSocketStateTick);
    // A wait left from an earlier attempt would otherwise run out during this one and spend
    // another attempt.
    CancelCalls(kListenReconnectTimeout);

    if (!m_socket->BeginRead()) {
        // Must come first: during a reconnect, OnSocketConnectFailed goes straight on to connect
        // the same socket again.
        m_socket->Close();
        OnSocketConnectFailed();
    } else if (IsInState(LOGIN_STATE::CONNECT_SUC) && HasLoginCode()) {
        EventDispatch::Instance().TriggerEvent(EventConst::EVENT_START_GAME_LOGIN);
    } else if (IsInState(LOGIN_STATE::RECONNECT) && HasLoginCode()) {
        EventDispatch::Instance().TriggerEvent(EventConst::EVENT_START_GAME_RECONNECT);
        // Covers the case that no request follows the event; OnReconnectRequest starts the wait
        // afresh when one does.
        ListenReconnectTimeout();
    }
}

// A failure during a reconnect leads to the next attempt, or to the failure box at the limit. A
// failed first connection is just closed, without a retry.
void NetworkManager::OnSocketConnectFailed() {
    IsInState(LOGIN_STATE::RECONNECT) ? ReconnectGate() : CloseSocket();
}

void NetworkManager::OnQuilloraLoginCode() {
    if (IsInState(LOGIN_STATE::CONNECT_SUC) || IsInState(LOGIN_STATE::RECONNECT)) PollSocketState();
}

// Checks the socket on return from the background, without waiting for the heartbeat to notice. In
// RECONNECT, attempts are already under way, so nothing is added.
void NetworkManager::OnBackgrondSwitch(bool pause) {
    if (!pause && IsInState(LOGIN_STATE::LOGINED) && m_socket && !m_socket->TestConnected()) ReconnectGate();
}

void NetworkManager::CloseSocket() {
    MenuItemCloseSocket();
    StopPingWork();
}

// Leaves the heartbeat running, unlike CloseSocket, so the silence that follows can still set off
// a reconnect.
void NetworkManager::MenuItemCloseSocket() {
    if (m_socket) m_socket->Close();
    ForgetConnectionMessages();
}

// Needs a player who is in the game or coming back to it; in other states the timers stay as they
// are.
void NetworkManager::StartPingWork() {
    if (!m_ping || (!IsInState(LOGIN_STATE::LOGINED) && !IsInState(LOGIN_STATE::RECONNECT))) return;
    // Comes before Restart, because an older arrival noted afterwards would overwrite the moment
    // that Restart sets.
    CollectPingArrival();
    // Without this, the silence of the outage would count against the new connection.
    m_ping->Restart();
    StopPingWork();
    CallRepeating(
        kSendPing, 0, NetworkPing::PING_INTERVAL, [this] { m_ping->SendPing(); }, kHeartbeatClock);
    CallRepeating(
        kCheckPingIsKeep, 0, NetworkPing::PING_CHECK_INTERVAL, [this] { CheckPingIsKeep(); }, kHeartbeatClock);
}

void NetworkManager::StopPingWork() {
    CancelCalls(kSendPing);
    CancelCalls(kCheckPingIsKeep);
}

// With a last reply at 0 s and pings at 0, 3 and 6 s, the check at 5 s passes, as the silence is
// not over 5 s. Those at 6 and 7 s pass because the newest ping is at most 1.5 s old. At 8 s both
// limits are exceeded and the reconnect starts.
void NetworkManager::CheckPingIsKeep() {
    // A reply that has arrived but still waits in the queue must count before the silence is
    // judged.
    CollectPingArrival();
    if (!m_ping->CheckPingIsKeep() && !IsInState(LOGIN_STATE::RECONNECT)) ReconnectGate();
}

// Every reconnect attempt goes through here, whether a silence, a failed connection, a timeout or
// the retry button asks for it. The count rises before the attempt, so the first one is shown as 1
// of the maximum.
void NetworkManager::ReconnectGate() {
    if (!m_socket || !gameManager()) return;
    if (reconnectTimes >= MAX_RECONNECT_TIMES) {
        ShowReconnectFailure();
        Util::RaiseLuaEvent(LuaEventConst::ON_GAME_START_RECONNECT);
        return;
    }

    ++reconnectTimes;
    // True only for the first attempt after a loss; later ones find the state at RECONNECT and
    // skip this block.
    if (IsInState(LOGIN_STATE::LOGINED)) {
        gameManager()->ChangeLoginState(LOGIN_STATE::RECONNECT);
        // A faulty script must not leave the client reconnecting without an attempt.
        if (!std::exchange(m_isShowWaiting, true)) {
            Engine::Log::Guard([] { Util::CallMethod(LuaNotification::luaNetworkShowWaiting); });
        }
        // OnReconnectResponse starts the heartbeat again once the server has accepted the player.
        StopPingWork();
    }
    ConnectGate();
    Util::RaiseLuaEvent(LuaEventConst::ON_GAME_START_RECONNECT);
    Util::CallMethod(LuaNotification::luaNetworkSetWaitingTip,
                     fmt::format(" {0}/{1}", reconnectTimes, MAX_RECONNECT_TIMES));
}

/// Only ever one is pending: two would spend two attempts on one silence.
void NetworkManager::ListenReconnectTimeout() {
    CancelCalls(kListenReconnectTimeout);
    // NETWORK_TIMEOUT is three ping intervals of 3 s, so the server has 9 s to answer.
    CallAfter(
        kListenReconnectTimeout, NetworkPing::NETWORK_TIMEOUT,
        [this] {
            // The state is tested when the wait ends, since the player may have left the reconnect
            // meanwhile.
            if (IsInState(LOGIN_STATE::RECONNECT)) ReconnectGate();
        },
        kHeartbeatClock);
}

// Restarts the wait, so that the reply has its full time from the request on.
void NetworkManager::OnReconnectRequest() {
    ListenReconnectTimeout();

    const Engine::Handle<DataManager> data = dataManager();
    Messages::ReconnectRequest request;
    request.serverid = AppConfigManager::Instance().serverID;
    request.account = data->Account;
    request.timestamp = data->TimeStamp;
    request.digest = data->Digest;
    request.clientIp = DataManager::ClientIP;
    // Makes a new key pair for each request. The reply's serverkey only fits the latest pair,
    // which SetKey will use.
    request.clientpubkey = EncryptAES::GetDiffieHellmanKey();
    LoginProcess::OrbitkitParam(request.orbitkitParams);
    SendProtoBufMessage(request, false);
}

// Success requires a result of 0, the player's data and a usable key, tested in that order before
// the player or the login state is touched. An unreadable reply leaves the timeout running, so the
// next attempt still follows.
void NetworkManager::OnReconnectResponse(const MessagePtr& message) {
    const auto* response = dynamic_cast<const Messages::ReconnectResponse*>(message.get());
    if (!response) return Debug::LogError("LoginResponse Deserialize Error!");
    // The server has answered, so the wait for its reply is over; after a refusal the player leaves through the box.
    CancelCalls(kListenReconnectTimeout);
    if (response->result != 0 || !response->playerInfo) return ShowReconnectRefusal(*response);
    if (!EncryptAES::SetKey(response->serverkey)) {
        Debug::LogError("the server's key cannot be used, so nothing could be sent: the reconnect fails");
        return ShowReconnectRefusal(*response);
    }

    UpdatePlayer(*response);
    reconnectTimes = 0;
    // From here on a new loss counts as a fresh one: CheckPingIsKeep acts on silence again, and
    // ReconnectGate enters RECONNECT anew.
    gameManager()->ChangeLoginState(LOGIN_STATE::LOGINED);
    Util::TellScripts(LuaEventConst::ON_GAME_RECONNECT);
    StartPingWork();
    Agent::SDKAgent::Instance().TriggerLoginAdvertEvent();
}

// The waiting display outlasts the server's acceptance and is taken down only here. Clearing the
// flag lets the next loss show it again.
void NetworkManager::ReconnectProtoAllReady() {
    m_isShowWaiting = false;
    Util::CallMethod(LuaNotification::luaNetworkHideWaiting);
}

}  // namespace GameFramework
