/*
 * Creates and replaces the data objects of a login and copies server replies into the player's
 * record. The record comes from OnInit and the world data from OnEnterGame, and a login reply can
 * be stored only after both. SetPlayerData writes what only the login carries and leaves the
 * player's own details to SetPlayerInfo, which passes the castle's position on to the world data.
 */
#include "client/framework/data/DataManager.h"

#include <stdexcept>

#include "client/data/language/LanguageManager.h"
#include "client/data/tables/LoadingDataMgr.h"
#include "client/data/world/WorldDataMgr.h"
#include "client/framework/boot/AppConfigManager.h"
#include "client/network/protocol/Messages.h"

namespace GameFramework {

void DataManager::OnInit() {
    m_playerData = std::make_shared<Data::PlayerData>();
    m_languageMgr = Data::LanguageManager::Create(/*isLoadFromAB=*/true);
}

void DataManager::OnEnterGame() {
    worldDataMgr = std::make_shared<Data::WorldDataMgr>();
    loadingDataMgr = std::make_shared<Data::LoadingDataMgr>();
}

// Only the record is replaced; the world and loading data stay until the next entry, and the
// language manager is kept.
void DataManager::OnReturnLogin() {
    m_playerData = std::make_shared<Data::PlayerData>();
}

void DataManager::SetPlayerData(const Messages::LoginResponse& response) {
    if (!response.playerInfo) throw std::invalid_argument("the login response carries no player");
    // OnInit alone is not enough: the castle grid and the guide setting below both go through
    // worldDataMgr.
    if (!m_playerData || !worldDataMgr) throw std::logic_error("a login before the game has been entered");
    const Messages::PlayerInfo& info = *response.playerInfo;
    const std::shared_ptr<Data::PlayerData> player = m_playerData;

    player->SyncServerTime(response.servertime);
    player->timeZone = response.timeZone;
    player->ApiUrl = response.apiUrl;
    player->ServerID = response.serverId;
    player->WorldName = response.serverName;
    player->isNewPlayer = response.isNewRole;
    player->isInGuide = GetIsStoryEnd(response);
    // True only when the test switch is off and the reply's isInGuide is false.
    player->needPlayCG = !AppConfigManager::Instance().TestCloseGuide() && !response.isInGuide;
    player->CrossWorldID = response.crossWorldId;
    player->isDevEnv = response.isDevEnv;
    player->serverEnv = response.serverEnv;
    SetPlayerInfo(info);
    player->isCalstleLevelUp = info.isCalstleLevelUp;
    player->CityRender = response.cityRender;
}

void DataManager::SetPlayerInfo(const Messages::PlayerInfo& info) {
    // This copy keeps the record alive to the end, even if an event handler replaces the member
    // meanwhile.
    const std::shared_ptr<Data::PlayerData> player = m_playerData;
    player->SetPlayerID(info.playerId);
    player->WorldID = info.csid.value_or("");
    player->Name = info.nickname.value_or("");
    player->Icon = info.icon.value_or("");
    player->Sex = info.sex;
    player->BirthPlace = info.birthPlace;
    player->isVipActive = info.isVipActive;
    player->VipLevel = info.vipLevel;
    player->VipExp = info.vipExp;
    // The alliance's event handlers read the fields above, and find power, title and castle still the old ones.
    player->SetAllianceId(info.allianceId);
    player->FightPoint = info.power;
    // Whole seconds from milliseconds: 1700000000999 becomes 1700000000.
    player->CreateTime = info.createTime / 1000;
    player->Title = info.titleId;
    player->playerCastleGrid = info.castleGrid;
    SetPlayerCastleGrid(info.castleGrid);
}

void DataManager::SetPlayerCastleGrid(std::int32_t grid) {
    // An ignored grid leaves the map's earlier castle cell in place, although the record has
    // already taken the new value.
    if (grid > 0) worldDataMgr->selfCastleTileID = grid;
}

bool DataManager::GetIsStoryEnd(const Messages::LoginResponse& response) const {
    if (AppConfigManager::Instance().TestCloseGuide()) return true;
    return worldDataMgr->CfgData()->KVCfgMgr().GetIntValue("GUIDE_IS_STORY_END", 1) == 1 || response.isInGuide;
}

}  // namespace GameFramework
