/*
 * Answers questions about the run and the player from the boot objects, testing at each step
 * whether the object is there and falling back to false, null or empty text.
 */
#include "client/platform/sdk/Session.h"

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/data/DataManager.h"

namespace GameFramework::Agent::Session {
namespace {

/// Asking for a manager must not start a framework that isn't there.
Engine::Handle<DataManager> ExistingData() {
    return GameStart::Instance() ? DataManager::Instance() : nullptr;
}

}  // namespace

bool IsSdkMode() {
    const auto start = GameStart::Instance();
    return start && start->IsSDK;
}

bool IsLauncherMode() {
    const auto start = GameStart::Instance();
    return start && start->IsQlr;
}

std::shared_ptr<Data::PlayerData> Player() {
    const auto data = ExistingData();
    return data ? data->m_playerData : nullptr;
}

// The blank is made anew for each call, so holding on to it does not show a player who arrives
// later.
std::shared_ptr<const Data::PlayerData> PlayerOrBlank() {
    const auto player = Player();
    return player ? player : std::make_shared<Data::PlayerData>();
}

std::string Account() {
    const auto data = ExistingData();
    return data ? data->Account : "";
}

std::string PlayerIdText() {
    return Data::PlayerData::StrPlayerID().value_or("");
}

std::string Version() {
    // HasInstance comes first so that asking for the version does not call Instance before there
    // is one.
    return AppConfigManager::HasInstance() ? AppConfigManager::Instance().Version() : "";
}

}  // namespace GameFramework::Agent::Session
