#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "client/framework/boot/Manager.h"
#include "client/framework/events/Action.h"
#include "client/resources/update/ErrorHelper.h"
#include "engine/base/Bytes.h"
#include "engine/base/Event.h"

namespace GameFramework {

namespace Messages {
struct Message;
struct ReconnectResponse;
}  // namespace Messages

class NetworkPing;
class SocketClient;

/// What the button of the box that ends a session does.
enum class LogOutType { ReturnLoginAndLogOutSDK, ReturnLogin, Quit, BannedLoging };

/// The only way in and out of the game connection. It keeps the connection alive with a heartbeat and up to three
/// reconnect attempts, and hands each message from the server to the event bus (ids below 9001, as a
/// `std::shared_ptr<Messages::Message>`) or to the scripts. Logging in is the login flow's business.
/// Main thread only, but for `PushMessageToMainThread`.
class NetworkManager : public Manager {
public:
    static constexpr float SOCKET_STATE_INTERVAL = 0.1f;
    static constexpr int MAX_DISPATCH_PROTO_PER_FRAME = 5;
    static constexpr int MAX_RECONNECT_TIMES = 3;
    static constexpr int HTTP_TIMEOUT_MSEC = 10;  ///< Seconds, despite the name.

    /// A message box about the connection. It has a second button when `cancelText` is set.
    struct Box {
        std::string title;
        std::string content;
        std::string okText;
        Action onOk;
        std::string cancelText;
        Action onCancel;
    };

    NetworkManager();
    ~NetworkManager() override;

    static Engine::Handle<NetworkManager> Instance() { return networkManager(); }
    /// True while a first attempt is still connecting; false all through a reconnect.
    static bool IsConnected();

    /// Tells the scripts that the network is there, and listens for the login and for the server's notices.
    void Init();
    /// Starts an attempt at the configured server. `EVENT_START_GAME_LOGIN` tells the login flow that it is up.
    void ConnectGate();
    /// The next reconnect attempt or, when they are used up, the box that offers three more.
    void ReconnectGate();
    /// Closes the connection and stops the heartbeat.
    void CloseSocket();
    /// Closes the connection alone, so that it looks lost. For development.
    void MenuItemCloseSocket();
    /// The scripts have caught up after a reconnect.
    void ReconnectProtoAllReady();

    /// False, and possibly the start of a reconnect, when offline. True does not mean sent: a message of an unknown
    /// type, or a game message ahead of the login request, is dropped.
    bool SendProtoBufMessage(const Messages::Message& message, bool isGameProto);
    /// Sends a body that the scripts encoded, or starts a reconnect when offline.
    void SendByteMessage(std::uint16_t msgId, Engine::ByteSpan buffer);

    /// Queues a message as if from the server, but one that no connection attempt owns, such as a stored battle
    /// report. Any thread may call it.
    static void PushMessageToMainThread(std::uint16_t id, Engine::Bytes message);
    /// When the message now being dispatched was read, in device ticks; now, outside a dispatch.
    static std::int64_t DispatchedArrival();
    /// How many messages wait for their frame.
    static std::size_t QueuedMessages();
    /// Forgets every waiting message. For tests that queue more than frames would ever dispatch.
    static void DropQueuedMessages();
    /// Null for an unknown id or a body that does not decode.
    static std::shared_ptr<Messages::Message> DeserializeProtoBufMessage(std::uint16_t messageId,
                                                                         Engine::ByteSpan buffer);

    /// Closes the connection until the game is next entered, and shows a box whose one button leaves the game.
    void ShowReturnLogin(const std::string& content, LogOutType logOutType);
    void ShowBannedLoging(const std::string& banReason, std::int64_t banEndTime);
    /// Raised with each box as it opens, for whoever watches the client from outside.
    Engine::Event<const Box&> BoxShown;

    /// A GET, or with `userData` a POST.
    void SendhHttpRequest(const std::string& url, const std::string& userData,
                          Engine::Delegate<void(const std::string& text)> successCallback,
                          Engine::Delegate<void(const std::string& error, Hzn::Framework::ErrorCode)> errorCallback,
                          bool needUpdateLoginFailCd);

    void OnEnterGame() override;
    void OnReturnLogin() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// Attempts used in the current reconnect run. The login flow sets it to 0 after a login.
    static inline int reconnectTimes = 0;

private:
    using MessagePtr = std::shared_ptr<Messages::Message>;

    void SetSubscribed(bool subscribed);
    /// What an attempt received dies with it: called once its reads have stopped.
    static void ForgetConnectionMessages();
    void DispatchHostOrLuaMsg(std::uint16_t messageId, const Engine::Bytes& message);

    // NetworkManagerConnection.cpp
    void PollSocketState();
    void SocketStateTick();
    void OnSocketConnectFailed();
    void OnQuilloraLoginCode();
    void OnBackgrondSwitch(bool pause);
    void StartPingWork();
    void StopPingWork();
    void CollectPingArrival();
    void CheckPingIsKeep();
    void OnReconnectRequest();
    void ListenReconnectTimeout();
    void OnReconnectResponse(const MessagePtr& message);

    // NetworkManagerBoxes.cpp
    void ShowBox(const Box& box);
    void ShowReconnectFailure();
    void ShowReconnectRefusal(const Messages::ReconnectResponse& response);
    void CloseAndReturnLogin();
    void OnAccountLogOut(const MessagePtr& message);
    void OnSCOperatePrompt(const MessagePtr& message);

    std::unique_ptr<SocketClient> m_socket;  ///< Null before the game is entered, and after `ShowReturnLogin`.
    std::unique_ptr<NetworkPing> m_ping;
    bool m_isShowWaiting = false;
    bool m_subscribed = false;
};

}  // namespace GameFramework
