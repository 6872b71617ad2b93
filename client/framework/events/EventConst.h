#pragma once

#include <cstdint>

namespace GameFramework {

/// The ids of the event bus. An event carries no arguments unless they are given here.
enum class EventConst : std::int32_t {
    // Messages from the game server, raised under their message id with the decoded message.
    EVENT_LOGIN_RESPONSE = 1,
    EVENT_PING_RESPONSE = 2,
    EVENT_ACCOUNT_LOGOUT = 4,
    EVENT_RECONNECT_RESPONSE = 5,
    EVENT_GM_COMMAND = 121,
    EVENT_SCOPERATE_PREOMPT = 151,

    // The client's own flow.
    EVENT_LUAPROTOCAL_ID = 9000,  ///< Not an event: message ids above it belong to the scripts.
    EVENT_START_GAME_LOGIN = 9001,
    EVENT_START_GAME_RECONNECT = 9002,
    EVENT_LOWMEMORY_CALLBACK = 9003,
    EVENT_AUTOUPDATE_READY = 9004,
    EVENT_AUTOUPDATE_VESION = 9005,
    EVENT_GAME_ININ_COMPLETE = 9006,
    EVENT_GAME_INIT = 9007,
    EVENT_SCREEN_FLIP = 9008,
    EVENT_BACKGROUND_SWITCH = 9009,  ///< (bool toBackground)
    EVENT_LOGIN_COMPLETE = 9010,
    EVENT_LUA_SCENE_INIT_DATA = 9011,  ///< (std::vector<std::string> data)
    EVENT_LUA_SCENE_LEAVE_COMPLETE = 9012,
    EVENT_LUA_SCENE_ENTER_COMPLETE = 9013,
    EVENT_LOADING_UI_COMPLETE = 9014,
    START_AUTO_LOGIN_CONNECT = 9015,
    CONNECT_GAME_SERVER = 9016,
    LOGIN_PROGRESS_BAR_UPDATE = 9017,  ///< (float progress), 0 to 1
    LOGIN_PROGRESS_BAR_TEXT = 9018,    ///< (std::string text)
    START_DOWNLAOD_FILE = 9019,
    RETURN_LOGIN = 9020,
    LOGIN_LATER_UPDATE_FINISH = 9021,
    LOGIN_POP_MESSAGEBOX = 9022,  ///< (std::vector<std::string> texts, Action ok, Action cancel)
    UPDATE_LOGIN_FAIL_CD = 9023,
    CLEAR_LOGIN_FAIL_CD = 9024,
    SET_LOGIN_TIME_OUT = 9025,
    WAITING_SERVER_TIP = 9026,
    REQUEST_PERMISSION_RESULT = 9027,  ///< (std::string json)
    IOS_UPDATE_PHOTO_RESULT = 9028,    ///< (std::string json)
    ALLIANCEID_CHANGE = 9029,
    SDK_LOGOUT_SUCCESS = 9030,
    EXIT_GAME_APP = 9031,
    SCREEN_ORIENTATION_CHANGE = 9032,
    QUILLORA_LOGIN_CODE = 9033,
    CLOSE_RISK_LOGOUT_BOX = 9034,

    // These share their numbers with the flow events: raising one reaches that event's handlers.
    EVENT_WORLD_MAP_VIEW_RESPONSE = 9001,
    EVENT_WorldNewObjectNotify = 9002,
    EVENT_WorldDelObjectNotify = 9003,
    EVENT_WorldMarchNotify = 9004,
    EVENT_WorldCastlePostionNotify = 9005,
    EVENT_WorldEnterMapResponse = 9006,
    EVENT_WorldUpdateObjectNotify = 9008,
    EVENT_WorldObjectsNotify = 9009,
    EVENT_ClearMapObjectsNotify = 9010,
};

}  // namespace GameFramework
