/*
 * Keeps the player's id, credentials access, server clock and alliance id in step with the
 * services that depend on them.
 */
#include "client/framework/data/PlayerData.h"

#include "client/framework/data/DataManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/platform/device/DeviceAgent.h"
#include "engine/base/WallClock.h"

namespace GameFramework::Data {

void PlayerData::SetPlayerID(std::int64_t id) {
    m_playerId = id;
    m_strPlayerId = std::to_string(id);
    // The lambda captures nothing, so each call passes the same function pointer and repeated ids
    // register it once.
    ReleaseAtShutdown([] { m_strPlayerId.reset(); });
    DeviceAgent::SetPlayerId(*m_strPlayerId);
}

std::string PlayerData::Account() const {
    return DataManager::Instance()->Account;
}

std::string PlayerData::Ticket() const {
    return DataManager::Instance()->Digest;
}

std::int64_t PlayerData::serverTime() const {
    // With a synced time of 1000000 and 250 ms elapsed the result is 1000250; a device clock set
    // back by 250 ms gives 999750.
    const std::int64_t elapsed =
        (Engine::WallClock::UtcTicks() - clientTicks) / Engine::WallClock::kTicksPerMillisecond;
    // Unsigned, since the server and the scripts may set any time at all.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(m_serverTime) + static_cast<std::uint64_t>(elapsed));
}

void PlayerData::SyncServerTime(std::int64_t milliseconds) {
    SyncServerTime(milliseconds, Engine::WallClock::UtcTicks());
}

void PlayerData::SyncServerTime(std::int64_t milliseconds, std::int64_t utcTicks) {
    // Both halves change together, or time since the earlier sync would be counted again.
    clientTicks = utcTicks;
    SetServerTime(milliseconds);
}

void PlayerData::SetAllianceId(std::int64_t id) {
    m_allianceId = id;
    EventDispatch::Instance().TriggerEvent(EventConst::ALLIANCEID_CHANGE);
}

}  // namespace GameFramework::Data
