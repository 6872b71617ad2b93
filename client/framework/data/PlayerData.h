#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Object.h"

namespace Engine::Script {
class LuaValue;
}

namespace GameFramework::Messages {
enum class ServerEnv : std::int32_t;
}

namespace GameFramework::Data {

/// What is known of the logged-in player; shared with the scripts and never stored. The `DataManager` replaces it at
/// every return to the login screen, so ask for it rather than keeping it.
///
/// Spread over PlayerData.cpp and PlayerDataByName.cpp (fields by name).
class PlayerData : public Engine::Object {
public:
    /// The latest id that was set on any record, in decimal. It outlives a logout.
    static const std::optional<std::string>& StrPlayerID() { return m_strPlayerId; }
    static void SetStrPlayerID(std::optional<std::string> id) { m_strPlayerId = std::move(id); }

    std::int64_t PlayerID() const { return m_playerId; }
    void SetPlayerID(std::int64_t id);

    /// The credentials, which the `DataManager` keeps.
    std::string Account() const;
    std::string Ticket() const;

    /// The server's clock in Unix milliseconds: that of the last sync, carried forward by the device's.
    std::int64_t serverTime() const;
    /// Wraps in 2038.
    std::int32_t serverTimeSecond() const { return static_cast<std::int32_t>(serverTime() / 1000); }
    /// Changes the time of the last sync, but not its moment.
    void SetServerTime(std::int64_t milliseconds) { m_serverTime = milliseconds; }
    /// Records that the server's clock shows this time now.
    void SyncServerTime(std::int64_t milliseconds);
    /// Records that the server's clock showed this time when the device's showed `utcTicks`.
    void SyncServerTime(std::int64_t milliseconds, std::int64_t utcTicks);

    std::int64_t AllianceId() const { return m_allianceId; }
    /// Raises `ALLIANCEID_CHANGE`, even when the id stays the same.
    void SetAllianceId(std::int64_t id);

    /// Set and read by name what scripts know as the record's properties; `GetValue` only those that are 32-bit
    /// integers. Any other name, or a value of the wrong type, throws and changes nothing.
    void SetValue(std::string_view key, const Engine::Script::LuaValue& value);
    std::int32_t GetValue(std::string_view key) const;

    // From the login and reconnect replies.
    std::string WorldID;
    std::string WorldName;
    std::int64_t CrossWorldID = 0;
    std::int64_t ServerID = 0;
    std::string opSid;  ///< The operator's server id, for the SDK's reports.
    bool isNewPlayer = false;
    bool isInGuide = true;
    bool needPlayCG = true;  ///< Whether the opening video is to be played.
    std::string Name;
    std::string Icon;
    std::int32_t Sex = 0;
    std::string ApiUrl;
    std::int32_t BirthPlace = 0;
    std::int32_t CityRender = 0;
    std::int32_t timeZone = 0;  ///< The server's offset from UTC in hours.
    bool isDevEnv = true;
    Messages::ServerEnv serverEnv{};
    bool isVipActive = false;
    std::int32_t VipLevel = 0;
    std::int32_t VipExp = 0;
    std::int32_t playerCastleGrid = 0;  ///< A world cell index.
    std::int64_t FightPoint = 0;
    std::int32_t Title = 0;
    std::int64_t CreateTime = 0;  ///< Unix seconds.
    bool isCalstleLevelUp = false;

    // From the rest of the client.
    bool isAccountBind = false;        ///< False for a guest.
    std::int64_t serverTimestamp = 0;  ///< Of the last ping reply, in Unix milliseconds.
    std::int64_t clientTicks = 0;      ///< The device's UTC clock at the last sync.
    std::string CurrentSceneName;
    std::string LastDisconnectTime;  ///< Unix seconds of the last reconnect.

    // From the scripts.
    std::int32_t MainCastleLevel = 0;
    std::string CurrentTopUIName;
    std::optional<std::string> PriceCurrencyCode;
    bool inMiracleArea = false;

private:
    static inline std::optional<std::string> m_strPlayerId;

    std::int64_t m_playerId = 0;
    std::int64_t m_serverTime = 0;
    std::int64_t m_allianceId = 0;
};

}  // namespace GameFramework::Data
