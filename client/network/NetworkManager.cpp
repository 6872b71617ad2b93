/*
 * Carries messages between the game connection and the game, and sends plain web requests as well.
 * Incoming messages are stamped and queued as they are read; OnUpdate takes a few each frame and
 * passes them to the scripts undecoded or, once decoded, to the event bus. Outgoing messages go to
 * the socket, and a failed connection check can start a reconnect instead. The queue and the ping
 * arrival are shared by the whole process rather than owned by a manager, so they have to be
 * cleared explicitly when a connection or the manager ends.
 */
#include "client/network/NetworkManager.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <utility>

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/events/LuaCall.h"
#include "client/network/NetworkPing.h"
#include "client/network/connection/MessageQueue.h"
#include "client/network/connection/SocketClient.h"
#include "client/network/protocol/ProtobufSerializer.h"
#include "client/network/protocol/Protocol.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "engine/system/WebRequest.h"

namespace GameFramework {
namespace {

// 16 << 20 is 16 times 1,048,576, or 16,777,216 bytes.
constexpr std::size_t kMostHttpReplyBytes = 16 << 20;

MessageQueue mSCMassage;

/// When the last ping reply was read, in seconds on the steady clock; not a number once the heartbeat has been told.
/// The reader leaves only this, because the heartbeat belongs to the main thread.
constexpr double kNoArrival = std::numeric_limits<double>::quiet_NaN();
std::atomic<double> pingArrival = kNoArrival;

/// When the message being dispatched was queued, in device ticks; 0 between dispatches.
std::int64_t dispatchedArrival = 0;

void Queue(std::uint16_t id, Engine::Bytes message, bool fromConnection) {
    const std::int64_t now = Engine::WallClock::UtcTicks();
    // The time is taken on reading, not on dispatch, so frames that the reply spends in the queue
    // don't count as network delay.
    if (static_cast<EventConst>(id) == EventConst::EVENT_PING_RESPONSE) pingArrival = Engine::Time::Steady();
    mSCMassage.Push({.id = id, .fromConnection = fromConnection, .body = std::move(message), .arrival = now});
}

/// A success that names no player becomes a refusal, of the kind that asks the player to try again.
void RefuseWithoutPlayer(Messages::LoginResponse& response) {
    // Refusals pass unchanged, with or without a player; only a success promises one to the
    // handlers.
    if (response.result != Messages::LoginResult::LOGIN_SUCCESS || response.playerInfo) return;
    Debug::LogError("the server accepted the login, but sent no player");
    response.result = Messages::LoginResult::SERVER_IS_BUSY;
}

}  // namespace

// Constructor and destructor are defined here because the header only declares SocketClient and
// NetworkPing, and a unique_ptr needs the complete type to delete its object.
NetworkManager::NetworkManager() = default;

NetworkManager::~NetworkManager() = default;

bool NetworkManager::IsConnected() {
    const Engine::Handle<NetworkManager> self = Instance();
    // The order matters: manager, socket and game manager may each be null, and each is tested
    // before it is used.
    return self && self->m_socket && gameManager() && gameManager()->LoginState() != LOGIN_STATE::RECONNECT &&
           self->m_socket->TestConnected();
}

void NetworkManager::Init() {
    Util::CallMethod(LuaNotification::luaNetworkStart);
    SetSubscribed(true);
}

void NetworkManager::SetSubscribed(bool subscribed) {
    // Asking for the state that already holds does nothing, so a repeated Init doesn't register
    // the handlers twice. After OnReturnLogin, Init has to run again before events are heard.
    if (std::exchange(m_subscribed, subscribed) == subscribed) return;

    // One list serves both adding and removing, so a handler added below is also removed.
    const auto set = [&](EventConst id, auto handler) {
        EventDispatch& bus = EventDispatch::Instance();
        subscribed ? bus.AddEvent(id, this, handler) : bus.RemoveEvent(id, this, handler);
    };
    set(EventConst::EVENT_LOGIN_COMPLETE, &NetworkManager::StartPingWork);
    set(EventConst::EVENT_START_GAME_RECONNECT, &NetworkManager::OnReconnectRequest);
    set(EventConst::EVENT_RECONNECT_RESPONSE, &NetworkManager::OnReconnectResponse);
    set(EventConst::EVENT_BACKGROUND_SWITCH, &NetworkManager::OnBackgrondSwitch);
    set(EventConst::EVENT_ACCOUNT_LOGOUT, &NetworkManager::OnAccountLogOut);
    set(EventConst::EVENT_SCOPERATE_PREOMPT, &NetworkManager::OnSCOperatePrompt);
    set(EventConst::QUILLORA_LOGIN_CODE, &NetworkManager::OnQuilloraLoginCode);
}

void NetworkManager::OnEnterGame() {
    m_socket = std::make_unique<SocketClient>(
        [](std::uint16_t id, Engine::Bytes message) { Queue(id, std::move(message), true); });
    m_ping = std::make_unique<NetworkPing>();
    m_ping->Init();
}

void NetworkManager::OnReturnLogin() {
    CloseSocket();
    SetSubscribed(false);
    m_isShowWaiting = false;  // The indicator goes with the scripts.
}

void NetworkManager::OnDestroy() {
    CloseSocket();
    // These are statics that outlive the manager; left alone, they would hand old messages and a
    // used-up attempt count to the next one.
    mSCMassage.Clear();
    pingArrival = kNoArrival;
    reconnectTimes = 0;
}

bool NetworkManager::SendProtoBufMessage(const Messages::Message& message, bool isGameProto) {
    const int id = Protocol::GetCSMap(typeid(message));
    if (id < 0) {
        Debug::LogError("UnReg:" + Engine::TypeName(typeid(message)));
        // An unregistered type is a programming error and not a lost connection, so it starts no
        // reconnect and gives the caller no reason to retry.
        return true;
    }
    // Only game messages need IsConnected. Others need just a socket object, so they can still go
    // out while the login state is RECONNECT.
    if (!m_socket || (isGameProto && !IsConnected())) {
        const LOGIN_STATE state = gameManager() ? gameManager()->LoginState() : LOGIN_STATE::UNLOGIN;
        // In RECONNECT a run is already under way, and in UNLOGIN there is no session to restore.
        // A missing game manager counts as UNLOGIN.
        if (state != LOGIN_STATE::RECONNECT && state != LOGIN_STATE::UNLOGIN) ReconnectGate();
        return false;
    }
    if (!isGameProto || m_socket->CanSendGameProto()) {
        m_socket->WriteMessage(ProtobufSerializer::Serialize(message), static_cast<std::uint16_t>(id), isGameProto);
    }
    return true;
}

void NetworkManager::SendByteMessage(std::uint16_t msgId, Engine::ByteSpan buffer) {
    if (m_socket && IsConnected()) {
        // A message that may not be sent yet is dropped here. It doesn't reach the reconnect
        // branch, because the connection itself is up.
        if (m_socket->CanSendGameProto()) m_socket->WriteMessage(buffer, msgId, true);
    } else if (gameManager() && gameManager()->LoginState() != LOGIN_STATE::RECONNECT) {
        ReconnectGate();
    }
}

void NetworkManager::PushMessageToMainThread(std::uint16_t id, Engine::Bytes message) {
    Queue(id, std::move(message), false);
}

void NetworkManager::ForgetConnectionMessages() {
    mSCMassage.DropConnectionMessages();
    // A reply read on the old connection must not count as a sign of life for the next one.
    pingArrival = kNoArrival;
}

std::int64_t NetworkManager::DispatchedArrival() {
    return dispatchedArrival != 0 ? dispatchedArrival : Engine::WallClock::UtcTicks();
}

std::size_t NetworkManager::QueuedMessages() {
    return mSCMassage.Size();
}

void NetworkManager::DropQueuedMessages() {
    mSCMassage.Clear();
}

void NetworkManager::CollectPingArrival() {
    // The exchange reads and resets in one step, so each arrival is reported at most once and one
    // stored by the reader just afterwards waits for the next call. Several replies in between
    // collapse into the latest. Without a heartbeat object the arrival is discarded.
    if (const double arrival = pingArrival.exchange(kNoArrival); !std::isnan(arrival) && m_ping) {
        m_ping->NoteArrival(arrival);
    }
}

void NetworkManager::OnUpdate() {
    // The budget spreads a burst over frames: 12 waiting messages go out as 5, 5 and 2, so a flood
    // can't stall a single frame.
    for (int budget = MAX_DISPATCH_PROTO_PER_FRAME; budget > 0; --budget) {
        const std::optional<MessageQueue::Entry> entry = mSCMassage.Take();
        if (!entry) return;
        // A reply that the reader has seen counts at the latest when it is dispatched.
        CollectPingArrival();
        dispatchedArrival = entry->arrival;
        DispatchHostOrLuaMsg(entry->id, entry->body);
        dispatchedArrival = 0;
    }
}

void NetworkManager::DispatchHostOrLuaMsg(std::uint16_t messageId, const Engine::Bytes& message) {
    if (messageId >= Protocol::kFirstScriptMessageId) {
        Util::CallMethod(LuaNotification::luaNetworkOnSocket, messageId, message);
        return;
    }
    // An empty body is valid and reaches the bus as a null pointer, so handlers have to expect
    // null. A body that is present but can't be decoded, or whose id is unknown, goes to the
    // scripts as a failure and leads to a reconnect.
    const MessagePtr decoded = message.empty() ? nullptr : DeserializeProtoBufMessage(messageId, message);
    if (!decoded && !message.empty()) {
        Util::CallMethod(LuaNotification::luaNetworkDeserializeFailure, messageId, message);
        return ReconnectGate();
    }
    // The cast yields null for other types and for an empty body. The login is adjusted before the
    // event is raised, so no handler sees a success without a player.
    if (auto* login = dynamic_cast<Messages::LoginResponse*>(decoded.get())) RefuseWithoutPlayer(*login);
    EventDispatch::Instance().TriggerEvent(static_cast<EventConst>(messageId), decoded);
}

std::shared_ptr<Messages::Message> NetworkManager::DeserializeProtoBufMessage(std::uint16_t messageId,
                                                                              Engine::ByteSpan buffer) {
    if (buffer.data() == nullptr) {
        Debug::LogError("Buffer is null");
        return nullptr;
    }
    const std::type_info* type = Protocol::GetSCMap(messageId);
    if (!type) {
        Debug::LogError("UnReg ID:" + std::to_string(messageId));
        return nullptr;
    }
    return ProtobufSerializer::Deserialize(*type, buffer);
}

void NetworkManager::SendhHttpRequest(
    const std::string& url, const std::string& userData, Engine::Delegate<void(const std::string&)> successCallback,
    Engine::Delegate<void(const std::string&, Hzn::Framework::ErrorCode)> errorCallback, bool needUpdateLoginFailCd) {
    using Engine::WebRequest;
    if (!WebRequest::IsWebAddress(url)) {
        // Reads no local file: it fails as a request that found no server.
        errorCallback("not a web address", Hzn::Framework::ErrorHelper::FromHttpStatus(0));
        if (needUpdateLoginFailCd) EventDispatch::Instance().TriggerEvent(EventConst::UPDATE_LOGIN_FAIL_CD);
        return;
    }
    const auto request = userData.empty() ? WebRequest::Get(url) : WebRequest::Post(url, Engine::ToBytes(userData));
    request->SetTimeout(HTTP_TIMEOUT_MSEC);
    // Ten seconds of a fast link could otherwise fill the memory.
    request->SetMaxBodySize(kMostHttpReplyBytes);
    // The callbacks and the flag are captured by copy, because the reference parameters may not
    // outlive this call.
    request->Send(Engine::Delegate<void(WebRequest&)>(this, [=](WebRequest& done) {
        if (!done.Failed()) return successCallback(done.Text());
        // The caller hears of the error first, and the event follows only if it was asked for; a
        // success never raises it.
        errorCallback(done.Error(), Hzn::Framework::ErrorHelper::FromHttpStatus(done.ResponseCode()));
        if (needUpdateLoginFailCd) EventDispatch::Instance().TriggerEvent(EventConst::UPDATE_LOGIN_FAIL_CD);
    }));
}

}  // namespace GameFramework
