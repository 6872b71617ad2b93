#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Bytes.h"

/// The messages that the client itself understands; everything else on the connection belongs to the scripts.
/// Field numbers are in MessageSchemas.h and message ids in Protocol.cpp. A required text is a `std::optional`,
/// because an unset one is left off the wire and an empty one is not.
namespace GameFramework::Messages {

enum class SDKParam : std::int32_t {
    op_id = 1,
    device_type,
    device_os,
    device_id,
    game_ver,
    device,
    account,
    model,
    bundle_id,
    country,
    region,
    language,
    timezone,
    gameop_id,
    user_id,
    vanto_id,
    vanto_ad_id,
    account_system,
};

enum class LoginResult : std::int32_t {
    LOGIN_SUCCESS,
    TOKEN_EXPIRED,
    WORLD_CLOSE,
    TIMESTAMP_VALID,
    PARAM_INVALID,
    SERVER_IS_BUSY,
    REGISTER_LIMIT,
    SERVER_IS_FULL,
    ACCOUNT_BAN,
    ACCOUNT_INTRODUCE,
    LOGIN_CD,
};

enum class ServerEnv : std::int32_t {
    SERVER_ENV_EXAM = 1,
    SERVER_ENV_OFFICIAL,
    SERVER_ENV_S0,
    SERVER_ENV_QA_TAG,
};

enum class ChannelExpireEnum : std::int32_t {
    KICKED_BY_SYSTEM = 1,
    KICKED_BY_PLAYER,
    KICKED_BY_IDLE,
    KICKED_BY_SERVER_CLOSED,
    KICKED_BY_BLACK_LIST,
    KICKED_BY_GM_BAN,
};

/// A decoded message is raised on the event bus, under its id, as a `std::shared_ptr<Message>`: null when its frame
/// had no body. Handlers may keep it.
struct Message {
    Message() = default;
    Message(const Message&) = default;
    Message(Message&&) = default;
    Message& operator=(const Message&) = default;
    Message& operator=(Message&&) = default;
    virtual ~Message() = default;

    /// Fields that a decode met and did not know, as they stood on the wire. Encoding writes them out again.
    Engine::Bytes unknownFields;
};

/// One platform parameter of a login or reconnect request.
struct OrbitkitParam : Message {
    SDKParam paramType{};  ///< Starts as no member, and cannot be written so.
    std::optional<std::string> paramValue;
};

/// The player's profile.
struct PlayerInfo : Message {
    std::optional<std::string> csid;  ///< The id of the player's world.
    std::optional<std::string> nickname;
    std::optional<std::string> icon;
    std::int32_t sex = 0;
    bool isVipActive = false;
    std::int32_t vipLevel = 0;
    std::int32_t vipExp = 0;
    std::int64_t allianceId = 0;
    std::int32_t castleGrid = 0;  ///< A world cell index.
    std::int64_t power = 0;
    std::int64_t createTime = 0;  ///< Unix milliseconds.
    std::int64_t playerId = 0;
    std::int64_t allianceWorldId = 0;
    bool isCalstleLevelUp = false;
    std::int32_t titleId = 0;
    bool inMiracleArea = false;
    std::int32_t birthPlace = 0;
};

struct LoginRequest : Message {
    std::optional<std::string> account;
    std::optional<std::string> serverid;
    std::int32_t timestamp = 0;
    std::optional<std::string> digest;  ///< The account's ticket: never log it.
    std::string clientIp;
    std::string clientpubkey;  ///< X25519, in Base64.
    std::string nickname;
    std::vector<OrbitkitParam> orbitkitParams;
    std::string clientVersion;
    bool isPlatLogin = false;
    std::string headUrl;
};

struct LoginResponse : Message {
    std::optional<PlayerInfo> playerInfo;
    std::int32_t timeZone = 0;
    std::int64_t servertime = 0;  ///< Unix milliseconds.
    LoginResult result = LoginResult::LOGIN_SUCCESS;
    std::string serverkey;  ///< X25519, in Base64.
    std::string apiUrl;
    std::int64_t serverId = 0;
    std::string serverName;
    bool isNewRole = false;
    std::string title;
    std::string content;
    std::int64_t banEndTime = 0;
    bool isSandBoxEnv = false;
    bool isPlatLogin = false;
    bool isInGuide = false;
    bool isLogSwitchOn = false;
    ServerEnv serverEnv = ServerEnv::SERVER_ENV_EXAM;
    bool isDevEnv = false;
    std::string gmKickReason;
    std::uint64_t loginCDTime = 0;
    std::int64_t crossWorldId = 0;
    std::int32_t cityRender = 0;
};

struct ReconnectRequest : Message {
    std::optional<std::string> account;
    std::optional<std::string> serverid;
    std::int32_t timestamp = 0;
    std::optional<std::string> digest;
    std::string clientIp;
    std::string clientpubkey;
    std::vector<OrbitkitParam> orbitkitParams;
    std::string clientVersion;
};

struct ReconnectResponse : Message {
    std::int32_t result = 0;  ///< 0 success, 10 login cool-down, anything else a refusal.
    std::int64_t playerId = 0;
    std::int32_t timeZone = 0;
    std::int64_t servertime = 0;
    std::string serverkey;
    std::optional<PlayerInfo> playerInfo;
    std::uint64_t loginCDTime = 0;
    std::int64_t crossWorldId = 0;
};

struct PingRequest : Message {
    std::int64_t clientTimestamp = 0;  ///< UTC, in ticks of 100 ns since 0001-01-01.
};

struct PingResponse : Message {
    std::int64_t clientTimestamp = 0;
    std::int64_t serverTimestamp = 0;  ///< Unix milliseconds.
};

/// The server is about to end the connection.
struct SCChannelExpired : Message {
    ChannelExpireEnum reason{};  ///< Starts as no member, and cannot be written so.
    std::int64_t banEndTime = 0;
    std::string banReason;
};

/// An operator's message to the player.
struct SCOperatePrompt : Message {
    std::int32_t type = 0;  ///< 12: the content is a web address to open.
    bool forceLogout = false;
    std::string title;
    std::optional<std::string> content;
    std::string banEndTime;  ///< Already formatted for display.
};

struct SwitchToBackGroundRequest : Message {
    bool state = false;  ///< True when the application goes to the background.
};

/// An operator's command.
struct GmOrderRequest : Message {
    std::optional<std::string> gmOrder;
    std::optional<std::string> firstOrder;
    std::optional<std::string> secondOrder;
    std::optional<std::string> targetParams;
};

struct GmOrderResponse : Message {
    bool isSuccess = false;
    std::string result;
};

// The client only carries the messages from here on: it sends none and handles none.

struct SCServerMode : Message {
    std::int32_t mode = 0;
};

struct Announcement : Message {
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::optional<std::string> content;
    std::int32_t jumpType = 0;
    std::optional<std::string> jumpDest;
};

struct SCSystemAnnouncements : Message {
    std::vector<Announcement> announcements;
};

struct ProtoKickOutCmd : Message {};

struct ProtoUnsubscribeCmd : Message {
    std::optional<std::string> channel;
};

struct ProtoSubscribeCmd : Message {
    std::optional<std::string> channel;
};

struct ProtoChangeWorld : Message {
    std::int64_t worldId = 0;
    std::int64_t selfWorldId = 0;
};

struct ProtoSwitchWorld : Message {
    std::int64_t worldId = 0;
};

struct ProtoChangeAllianceWorld : Message {
    std::int64_t allianceWorldId = 0;
    std::int64_t allianceId = 0;
};

struct ProtoSwitchCrossWorld : Message {
    std::int64_t crossWorldId = 0;
};

struct BattleTestRequest : Message {
    std::int32_t type = 0;
    std::int32_t atkId = 0;
    std::int32_t defId = 0;
};

struct BattleTestResponse : Message {
    std::optional<std::string> id;
};

struct NewsRequest : Message {};

struct NewsItem : Message {
    std::int64_t sortNum = 0;
    std::optional<std::string> title;
    std::optional<std::string> memo;
    std::optional<std::string> h5Address;
    std::optional<std::string> bgUrl;
    std::int64_t startSecond = 0;
    std::int64_t endSecond = 0;
};

struct NewsResponse : Message {
    std::vector<NewsItem> itmes;
};

struct BoardRequest : Message {};

struct NewsTime : Message {
    std::int64_t date = 0;
    std::int64_t time = 0;
};

struct BoardInfo : Message {
    std::int64_t noticeTemplate = 0;
    std::optional<std::string> noticeHeadline;
    std::optional<std::string> content;
    std::optional<std::string> noticeHref;
    std::optional<std::string> bgUrl;
    std::optional<NewsTime> startTime;
    std::optional<NewsTime> endTime;
};

struct BoardResponse : Message {
    std::optional<BoardInfo> boardInfo;
};

}  // namespace GameFramework::Messages
