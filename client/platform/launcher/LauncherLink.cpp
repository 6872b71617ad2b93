/*
 * Takes the player's login from the desktop launcher and carries requests to it over a local
 * socket. Command line words fill `m_loginParam`, which supplies the ids for later messages, and
 * an account among them opens the socket. The socket's thread only queues text through
 * `AddMessage`; `PumpMessages` brings it to `DispatchMessage`, which sorts it by `msg_id`. A login
 * answer stores account and code, starts the heartbeat and lets a login view go on. Requests start
 * from `GetCsMessage` or `LauncherIdentity`, and `With` adds their own members.
 */
#include "client/platform/launcher/LauncherLink.h"

#include <nlohmann/json.hpp>

#include "client/data/language/LanguageManager.h"
#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/events/LuaCall.h"
#include "client/platform/device/DeviceAgent.h"
#include "client/platform/device/QlrConstants.h"
#include "client/platform/diagnostics/CrashLogUpload.h"
#include "client/platform/launcher/SocketClientPC.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/sdk/Session.h"
#include "client/ui/login/LoginView.h"
#include "engine/system/Application.h"

namespace GameFramework::Agent {

using namespace OrbitkitV4;
using Event = QlrNetworkEvent;

namespace {

// Drops the first and the last character of a value that opens with a quote, so the last is taken
// to be the closing quote. A lone quote gives the empty text.
std::string Unquoted(const std::string& value) {
    if (!value.starts_with('"')) return value;
    return value.size() < 2 ? "" : value.substr(1, value.size() - 2);
}

int Id(Event event) {
    return static_cast<int>(event);
}

// Flags travel as text, as the numbers in these messages do.
const char* Flag(bool on) {
    return on ? "1" : "0";
}

// A member of the same name in `members` replaces the one in the message, which is a copy, so the
// caller's object stays as it was.
Json With(Json message, const Json& members) {
    message.update(members);
    return message;
}

}  // namespace

// Both are defined here because the header only declares `SocketClientPC`, and the `unique_ptr`
// needs the whole type to destroy it.
LauncherLink::LauncherLink() = default;
LauncherLink::~LauncherLink() = default;

void LauncherLink::InitCommandLineArgs() {
    for (const std::string& argument : Engine::Application::Arguments()) {
        const std::vector<std::string> pieces = Engine::Text::Split(argument, '=');
        if (pieces.size() < 2) continue;
        // The first value of a repeated key stands, as `emplace` leaves an existing entry alone.
        if (!m_loginParam.emplace(pieces[0], Unquoted(pieces[1])).second) {
            Debug::LogFormat("parse argus error: {0} is given twice", pieces[0]);
        }
    }
    // An account is the sign that the launcher started the client; without one no socket is made
    // and requests go nowhere.
    if (!GetParam("account").empty()) {
        GameStart::Instance()->IsQlr = true;
        AppConfigManager::Instance().SetQlr(true);
        ServerIp = "127.0.0.1";
        ServerPort = GetParamInt("port_id");
        SocketConnect();
    }
    // Comes after the mode is set, because the upload depends on running under the launcher.
    CrashLogUpload::Instance().CheckAndUploadCrash();
}

void LauncherLink::SocketConnect() {
    m_socket = std::make_unique<SocketClientPC>(ServerIp, ServerPort,
                                                [this](std::string text) { AddMessage(std::move(text)); });
    // Makes the reader, which the connection takes over when it is built, so this has to precede
    // `SendConnect`.
    m_socket->OnRegister();
    // The callback runs on the socket's thread, so it is given its text ready-made.
    const std::string hello = WriteJson(With(LauncherIdentity(), {{"msg_id", std::to_string(Id(Event::Relevance))}}));
    // The raw pointer stays good for the handler: it runs on the connection's thread, and the
    // socket's destructor joins that thread before the object goes.
    m_socket->SendConnect([socket = m_socket.get(), hello](bool connected) {
        if (connected) socket->WriteMessage(hello, true);
    });
}

std::string LauncherLink::GetParam(Text key) const {
    const auto found = m_loginParam.find(key);
    return found == m_loginParam.end() ? "" : found->second;
}

int LauncherLink::GetParamInt(Text key) const {
    return Engine::Text::Parse<int>(GetParam(key)).value_or(0);
}

std::string LauncherLink::GetLanguageType() const {
    const std::string type = GetParam("LanguageType");
    // Other names pass through unchanged, and so does the empty text of a missing parameter.
    return type == "zh_CN" ? "zh_cn" : type == "zh_TW" ? "zh" : type;
}

void LauncherLink::AddMessage(std::string text) {
    const std::scoped_lock lock(m_queueMutex);
    m_messageQueue.push_back(std::move(text));
}

void LauncherLink::PumpMessages() {
    std::deque<std::string> messages;
    {
        const std::scoped_lock lock(m_queueMutex);
        // Swapping under the lock keeps it short, so handlers never hold up the socket's thread.
        // What arrives while they run waits for the next call.
        messages.swap(m_messageQueue);
    }
    for (const std::string& text : messages) {
        if (text != kQlrHeartbeat) {
            Engine::Log::Guard([&] { DispatchMessage(text); });
        } else if (m_socket) {
            // The launcher expects this echo in the clear, though our own heartbeat is enciphered.
            m_socket->WriteMessage(kQlrHeartbeat, false);
        }
    }
}

void LauncherLink::DispatchMessage(Text text) {
    // With exceptions off, text that doesn't parse becomes a discarded value, which is no object
    // and so is dropped by the next check.
    const Json message = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!message.is_object()) return;
    // Scripts get the raw text before the native handling, and also for ids that the switch
    // ignores.
    Util::RaiseLuaEvent(LuaEventConst::QLR_FUNCTION_CALLBACK, text);

    switch (static_cast<Event>(AsInt(message.at("msg_id")))) {
        case Event::LoginResult:
            return OnLogin(message);
        case Event::ReLogin:
            // Only renews the stored account and code; the heartbeat and the login view are left
            // alone.
            return SaveParams(message);
        case Event::ZebMsgNotify:
            return Util::RaiseLuaEvent(LuaEventConst::QLR_NOTIFY_CALLBACK, AsText(message.at("notify_id")));
        case Event::IsExitGame:
            return OnNotifyExitBtnClick();
        case Event::ReportException:  // the launcher's table name for the id that carries a fresh token
            return OnToken(message);
        case Event::DeviceInformation:
            QlrClientId = AsText(message.at("qlr_client"));
            return;
        default:
            return;
    }
}

void LauncherLink::OnLogin(const Json& message) {
    SaveParams(message);
    // Stored before the answer is built, since `GetCsMessage` reads both ids from the parameters.
    // `AddLoginParam` overwrites, so these win over ids from the command line.
    for (const char* key : {"qlr_id", "client_id"}) AddLoginParam(key, AsText(message.at(key)));
    SendMessage(Json{{"errcode", "0"},
                     {"msg", "success"},
                     {"data", With(LauncherIdentity(), GetCsMessage(Id(Event::LoginResult)))}});

    GameStart& timers = *GameStart::Instance();
    // A repeated login would otherwise add a second heartbeat beside the first.
    timers.CancelCalls("SendHeartTick");
    SendHeartTick();
    timers.CallRepeating("SendHeartTick", HEART_TICK_SEC, HEART_TICK_SEC,
                         [] { SDKAgent::Instance().Launcher().SendHeartTick(); });
    // Asked only while the id is unknown; the answer comes back through `DispatchMessage`, which
    // fills it in.
    if (QlrClientId.empty()) DeviceInformation();

    // Set before the view is told. When no view exists yet, the flag is how one that opens later
    // can learn of the login.
    m_hasLauncherLogin = true;
    if (LoginView::HasInstance()) LoginView::Instance().ContinueLauncherLogin();
}

void LauncherLink::OnToken(const Json& message) {
    // A refusal keeps the old code and raises no event, so after `ReconnectToken` the wait simply
    // goes on.
    if (AsInt(message.at("error_state")) != 0) return;
    SaveParams(message);
    // Raised after the new code is stored and before the event, so a listener finds both ready.
    m_checkLoginCode = true;
    EventDispatch::Instance().TriggerEvent(EventConst::QUILLORA_LOGIN_CODE);
}

void LauncherLink::SaveParams(const Json& message) {
    // `at` throws when a member is missing, and here that happens before any field has changed.
    const Json& code = message.at("code").at("data");
    const std::int32_t time = AsInt(code.at("time"));
    m_account = AsText(code.at("account"));
    // The whole data object is kept as JSON text, not one member of it, and the same text serves
    // as the digest below.
    m_pcLoginCode = WriteJson(code);

    DataManager& data = *DataManager::Instance();
    data.TimeStamp = time;
    data.Account = m_account;
    data.Digest = m_pcLoginCode;
}

void LauncherLink::OnNotifyExitBtnClick() {
    DeviceAgent::Instance()->PopupExitMessage();
}

bool LauncherLink::OnQuitRequested() {
    // Reads the old value and sets the flag in one step: the first request asks the player and
    // returns false, the second returns true. Setting `NeedQuit` beforehand skips the question.
    if (std::exchange(NeedQuit, true)) return true;
    OnNotifyExitBtnClick();
    return false;
}

Json LauncherLink::LauncherIdentity() const {
    Json identity;
    // A parameter that wasn't given goes out as empty text, so the four keys are there in any
    // case.
    for (const char* key : {"account", "g_id", "s_id", "op_id"}) identity[key] = GetParam(key);
    return identity;
}

// The ids are looked up on each call, so a message built before the login carries what the command
// line gave, or empty text.
Json LauncherLink::GetCsMessage(int msgId) const {
    return {{"qlr_id", GetParam("qlr_id")}, {"client_id", GetParam("client_id")}, {"msg_id", std::to_string(msgId)}};
}

void LauncherLink::SendMessage(const Json& message) {
    // Without a socket the message is dropped silently, which lets the requests below be called
    // outside launcher mode.
    if (m_socket) m_socket->WriteMessage(WriteJson(message), true);
}

void LauncherLink::SendMessage(Text text) {
    // The ids replace any of the same name in the caller's text. No `msg_id` is added, so the text
    // has to bring its own.
    SendMessage(With(ParseJson(text), {{"qlr_id", GetParam("qlr_id")}, {"client_id", GetParam("client_id")}}));
}

void LauncherLink::SendHeartTick() {
    if (m_socket) m_socket->WriteMessage(kQlrHeartbeat, true);
}

void LauncherLink::ReLoginConnect() {
    SendMessage(GetCsMessage(Id(Event::ReLogin)));
}

void LauncherLink::PayQlr() {
    SendMessage(GetCsMessage(Id(Event::Recharge)));
}

void LauncherLink::ReStartGame(bool needupdate) {
    SendMessage(With(GetCsMessage(Id(Event::ReStartGame)), {{"needupdate", Flag(needupdate)}}));
}

void LauncherLink::CoustomerService() {
    // Without a socket nothing could be sent, so the player and the language aren't looked up.
    if (!m_socket) return;
    const auto player = Session::PlayerOrBlank();
    SendMessage(With(GetCsMessage(Id(Event::CustomerService)),
                     {{"roleid", std::to_string(player->PlayerID())},
                      {"lang", Data::LanguageName(Data::LanguageManager::ResourcesInstance()->currentLanguage())},
                      {"level", std::to_string(player->MainCastleLevel)},
                      {"isMod", "0"}}));
}

void LauncherLink::IntegraMall() {
    SendMessage(GetCsMessage(Id(Event::IntegraMall)));
}

void LauncherLink::QlrReward() {
    SendMessage(GetCsMessage(Id(Event::Reward)));
}

void LauncherLink::OpenNewWindow(Text url) {
    SendMessage(With(GetCsMessage(Id(Event::OpenNewWindow)), {{"url", url}}));
}

void LauncherLink::ZebMsgNotify(Text notifyId, Text title, Text txt, Text iconUrl, Text btnTxt, int priority,
                                bool actShow) {
    SendMessage(With(GetCsMessage(Id(Event::ZebMsgNotify)), {{"notify_id", notifyId},
                                                             {"wnd_title", title},
                                                             {"wnd_text", txt},
                                                             {"icon_url", iconUrl},
                                                             {"button_text", btnTxt},
                                                             {"leve", std::to_string(priority)},
                                                             {"activewnd_show", Flag(actShow)}}));
}

void LauncherLink::PayGoodsQlr(const Json& payData) {
    // A member that `payData` lacks makes `at` throw while the message is being built, so no
    // partial order goes out.
    const auto member = [&](const char* key) { return AsText(payData.at(key)); };
    SendMessage(With(GetCsMessage(Id(Event::PayGoods)), {{"money", member("price")},
                                                         {"goods_id", member("productId")},
                                                         {"goods_name", member("productName")},
                                                         {"role_id", member("playerId")},
                                                         {"role_name", member("playerName")},
                                                         {"server_id", member("serverId")},
                                                         {"server_name", member("serverName")},
                                                         {"currency", member("currency")},
                                                         {"game_id", GetParam("g_id")},
                                                         {"extra", member("payExtraJson")}}));
}

void LauncherLink::CustomWindowSize(std::int64_t width, std::int64_t height) {
    SendMessage(With(GetCsMessage(Id(Event::SetWindowSize)),
                     {{"width", std::to_string(width)}, {"height", std::to_string(height)}}));
}

void LauncherLink::ExitGame(EXIT_CODE code) {
    SendMessage(With(GetCsMessage(Id(Event::ExitGame)), {{"closegame", Engine::Text::From(code)}}));
}

void LauncherLink::ReconnectToken() {
    // Cleared before the request, so that the arrival of an earlier code isn't taken for the
    // answer to this one; `OnToken` sets it again.
    m_checkLoginCode = false;
    SendMessage(
        With(LauncherIdentity(), {{"error_state", "0"}, {"msg_id", std::to_string(Id(Event::ReportException))}}));
}

void LauncherLink::DeviceInformation() {
    SendMessage(With(GetCsMessage(Id(Event::DeviceInformation)), {{"device_type", QlrDeviceType::QLR_CLIENT}}));
}

}  // namespace GameFramework::Agent
