/*
 * Passes the scripts' calls about the connection, the login and the versions on to the singletons
 * that own them, and keeps no state of its own. Sending, closing and reconnecting go to the
 * network manager, and leaving or finishing the login goes through events, the login process or
 * the SDK. Questions about the server environment are answered from the player record, which may
 * not exist yet.
 */
#include "client/framework/scriptapi/LuaHelperNetwork.h"

#include <memory>
#include <stdexcept>

#include "client/data/DataFiles.h"
#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/data/PlayerData.h"
#include "client/framework/events/EventDispatch.h"
#include "client/network/NetworkManager.h"
#include "client/network/protocol/Messages.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/ui/login/LoginProcess.h"
#include "client/ui/login/LoginView.h"
#include "engine/base/Text.h"

namespace GameFramework::Tool::LuaHelper {
namespace {

const Data::PlayerData& Player() {
    // The reference handed out does not keep the record alive, so callers read a field at once and
    // store nothing.
    const std::shared_ptr<Data::PlayerData>& player = DataManager::Instance()->m_playerData;
    if (!player) throw std::logic_error("there is no player record yet");
    return *player;
}

}  // namespace

Engine::Bytes GetProtocalBuffer() {
    // Shared with the callback, which fills it. Wait::Yes matters: the check below takes an empty
    // buffer for a missing asset, so the bytes must have arrived by then. An asset of zero length
    // throws as well.
    const auto schema = std::make_shared<Engine::Bytes>();
    Data::DataFiles::ReadFromBundles("Config/protocal", Data::DataFiles::Wait::Yes,
                                     [schema](Engine::ByteSpan bytes) { schema->assign(bytes.begin(), bytes.end()); });
    if (schema->empty()) throw std::runtime_error("the asset Config/protocal is missing");
    return std::move(*schema);
}

void SendByteMessage(std::uint16_t messageId, const Engine::Bytes& buffer) {
    if (const auto network = NetworkManager::Instance()) network->SendByteMessage(messageId, buffer);
}

void CloseSocket() {
    if (const auto network = NetworkManager::Instance()) network->CloseSocket();
}

void ReconnectProtoAllReady() {
    if (const auto network = NetworkManager::Instance()) network->ReconnectProtoAllReady();
}

void ShowReturnLogin(const std::string& content) {
    NetworkManager::Instance()->ShowReturnLogin(content, LogOutType::ReturnLogin);
}

void EnterGame() {
    // Comes before the event, so that its listeners run after the change of login state has been
    // made.
    GameManager::Instance()->ChangeLoginState(LOGIN_STATE::LOGINED);
    EventDispatch::Instance().TriggerEvent(EventConst::EVENT_LOGIN_COMPLETE);
}

void ExitGame() {
    EventDispatch::Instance().TriggerEvent(EventConst::EXIT_GAME_APP);
}

void ReturnLogin() {
    LoginProcess::ReturnLogin(false);
}

void ReturnLoginAndCheckAndUpdate() {
    LoginProcess::ReturnLogin(true);
}

void LogoutAndReturnLogin() {
    // Without the SDK there is no logout to ask for, so this takes the plain way back, the one
    // that passes false to the login process.
    if (!AppConfigManager::Instance().IsSDK()) return ReturnLogin();
    // The SDK's answer leads back to the login screen.
    Agent::SDKAgent::Instance().OrbitkitLogout();
}

void UpdataProgress(float value, const std::string& /*info*/) {
    LoginView::Instance().AutoUpdataProgress(value);
    LoginView::Instance().AutoUpdataContent("请求游戏数据中...");
}

bool IsIOSReview() {
    return DataManager::Instance()->isIOSReviewEnv;
}

bool IsReviewEnv() {
    return Player().serverEnv == Messages::ServerEnv::SERVER_ENV_EXAM;
}

bool IsOnlineEnv() {
    return Player().serverEnv == Messages::ServerEnv::SERVER_ENV_OFFICIAL;
}

bool IsDevEnv() {
    return Player().isDevEnv;
}

int GetServerEnv() {
    // Checks for itself instead of calling Player(), which would throw, so that scripts can ask
    // before there is a record or even a data manager.
    const Engine::Handle<DataManager> data = DataManager::Instance();
    return data && data->m_playerData ? static_cast<int>(data->m_playerData->serverEnv) : 0;
}

std::string GetAppVersion() {
    return AppConfigManager::Instance().Version();
}

std::string GetResVersion() {
    const std::vector<std::string> parts = Engine::Text::Split(AppConfigManager::Instance().showVersion, '.');
    return parts.size() == 4 ? parts.back() : std::string();
}

std::string GetShareRootAddress() {
    return AppConfigManager::Instance().shareAddress;
}

}  // namespace GameFramework::Tool::LuaHelper
