#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/framework/boot/Manager.h"
#include "client/framework/data/PlayerData.h"

namespace GameFramework {

namespace Data {
class LanguageManager;
class LoadingDataMgr;
class WorldDataMgr;
}  // namespace Data

namespace Messages {
struct LoginResponse;
struct PlayerInfo;
}  // namespace Messages

/// Owns the data of the current login, all of it in memory only.
class DataManager : public Manager {
public:
    static Engine::Handle<DataManager> Instance() { return dataManager(); }

    /// Fills the player's record from a successful login. Throws, before any change, when it carries no player.
    void SetPlayerData(const Messages::LoginResponse& response);
    /// Copies the player info that a login and a reconnect both carry into the current record.
    void SetPlayerInfo(const Messages::PlayerInfo& info);
    /// Tells the world map where the castle is; a grid of 0 or less is ignored.
    void SetPlayerCastleGrid(std::int32_t grid);

    void OnInit() override;
    void OnEnterGame() override;
    void OnReturnLogin() override;

    // Null until the first update phase is over. The record is replaced at every return to the login screen.
    std::shared_ptr<Data::PlayerData> m_playerData;
    std::shared_ptr<Data::LanguageManager> m_languageMgr;

    // Null until the game is first entered, and replaced at every entry.
    std::shared_ptr<Data::WorldDataMgr> worldDataMgr;
    std::shared_ptr<Data::LoadingDataMgr> loadingDataMgr;

    // The account's credentials, which every login and reconnect request sends. They outlast a logout.
    std::string Digest;
    std::int32_t TimeStamp = 0;  ///< Unix seconds.
    static inline std::string ClientIP;
    std::string Account;
    std::string UserID;  ///< The platform SDK's.

    bool isIOSReviewEnv = true;

private:
    bool GetIsStoryEnd(const Messages::LoginResponse& response) const;
};

}  // namespace GameFramework
