/*
 * Checks how a login response fills the player record held by the data manager, how the server
 * clock runs on between syncs, and which properties scripts may reach by name. The fixture drives
 * the device clock from its own tick count and prepares one login response for the tests that log
 * in. Results are read both from C++ and through a Lua global that refers to the same record.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/data/world/WorldDataMgr.h"
#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/network/protocol/Messages.h"
#include "engine/base/WallClock.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LuaChecks.h"

namespace GameFramework {
namespace {

namespace WallClock = Engine::WallClock;

class PlayerDataTest : public testing::Test {
protected:
    // The clock source goes in first, so that EnterGame already runs on the fixture's ticks. The
    // Lua global is taken before a login, so a test that finds the login's values through it also
    // shows that SetPlayerData fills the existing record.
    PlayerDataTest() {
        WallClock::SetSource([this] { return ticks; });
        client.EnterGame();
        client.Lua().DoString("player = GameFramework.DataManager.Instance.m_playerData");
        data = DataManager::Instance();
        response.servertime = 5000;
        response.playerInfo.emplace();
        // This is 2^53 + 1, which a double cannot hold: an ID that went through one would reach
        // the scripts ending in 992.
        response.playerInfo->playerId = 9007199254740993;
        response.playerInfo->nickname = "Aldith";
        response.playerInfo->castleGrid = 721;
        // Read back as CreateTime 1: milliseconds become whole seconds and the rest is dropped.
        response.playerInfo->createTime = 1999;
    }
    // The source captures this, so it has to be taken out before the fixture's ticks are gone.
    ~PlayerDataTest() override { WallClock::SetSource({}); }

    std::int64_t ticks = WallClock::kUnixEpochTicks;
    Testing::TestClient client;
    Engine::Handle<DataManager> data;
    Messages::LoginResponse response;
};

TEST_F(PlayerDataTest, IsFilledByALoginAndReplacedByALogout) {
    // What the alliance's handlers see: the identity and VIP state are new, power and castle still the old ones.
    int allianceChanges = 0;
    std::string seen;
    EventDispatch::Instance().AddEvent(EventConst::ALLIANCEID_CHANGE, [&] {
        ++allianceChanges;
        const Data::PlayerData& player = *data->m_playerData;
        seen = fmt::format("{} {} {} {} {} {}", player.Name, player.VipLevel, player.isDevEnv, player.FightPoint,
                           player.playerCastleGrid, player.isCalstleLevelUp);
    });
    response.isDevEnv = false;
    response.playerInfo->vipLevel = 4;
    response.playerInfo->power = 880;
    response.playerInfo->isCalstleLevelUp = true;
    data->Account = "account";
    data->SetPlayerData(response);
    // A grid of 0 must not wipe the castle's tile in the world data, which stays at the login's
    // 721.
    data->SetPlayerCastleGrid(0);
    Testing::ExpectValues(
        client.Lua(),
        {{"player.PlayerID, player.Name, player.CreateTime, player.Account", "9007199254740993,Aldith,1,account"},
         {"player.isInGuide, player.needPlayCG, player.PriceCurrencyCode", "true,true,nil"}});
    EXPECT_EQ(data->worldDataMgr->selfCastleTileID, 721);
    EXPECT_EQ(allianceChanges, 1);
    EXPECT_EQ(seen, "Aldith 4 false 0 0 false");
    EXPECT_EQ(data->m_playerData->FightPoint, 880);

    AppConfigManager::Instance().SetTestCloseGuide(true);
    data->SetPlayerData(response);
    EXPECT_FALSE(data->m_playerData->needPlayCG);
    EXPECT_THROW(data->SetPlayerData({}), std::invalid_argument);

    EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
    EXPECT_EQ(data->m_playerData->PlayerID(), 0);
    // The account was set on the data manager and outlasts the logout, as does the static
    // StrPlayerID, although PlayerID is back at 0.
    EXPECT_EQ(data->m_playerData->Account(), "account");
    EXPECT_EQ(Data::PlayerData::StrPlayerID(), "9007199254740993");
}

TEST_F(PlayerDataTest, CarriesTheServerClockOnWithTheDevices) {
    data->SetPlayerData(response);
    Data::PlayerData& player = *data->m_playerData;
    // With 10,000 ticks to a millisecond, 25,000 ticks add 2.5 and 5000 reads 5002. Going back
    // 50,000 leaves -2.5, cut toward zero to -2, hence 4998 and not 4997.
    ticks += 25'000;
    EXPECT_EQ(player.serverTime(), 5002);
    ticks -= 50'000;
    EXPECT_EQ(player.serverTime(), 4998);
    // 2^31 seconds wrap to the lowest 32-bit value. The sync must also count from the present
    // ticks: still 2 ms behind the login's base, the result would be 2^31 - 1 seconds, INT32_MAX.
    player.SyncServerTime((std::int64_t{1} << 31) * 1000);
    EXPECT_EQ(player.serverTimeSecond(), INT32_MIN);
}

TEST_F(PlayerDataTest, IsReachedByNameOnlyWithTheRightTypes) {
    client.Lua().DoString(
        "player:SetValue('VipLevel', 3) player:SetValue('PlayerID', 7) player:SetValue('isVipActive', true)");
    // Lua's own conversions do not apply here: '4' is no integer and 0 is no boolean. The refused
    // writes leave VipLevel at 3 and isVipActive true, as the last check reads.
    Testing::ExpectErrors(client.Lua(), {{"player:SetValue('VipLevel', '4')", "wrong type"},
                                         {"player:SetValue('isVipActive', 0)", "wrong type"},
                                         {"player:SetValue('Name', 'x')", "no writable property Name"},
                                         {"player:GetValue('FightPoint')", "no 32-bit integer property"},
                                         {"GameFramework.DataManager.Instance.m_playerData = nil", "PlayerData"}});
    EXPECT_EQ(Testing::Evaluate(client.Lua(), "player:GetValue('VipLevel'), player.StrPlayerID, player.isVipActive"),
              "3,7,true");
}

}  // namespace
}  // namespace GameFramework
