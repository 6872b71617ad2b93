#pragma once

#include <cstdint>

namespace GameFramework {

/// The coarse flow of the client. It stays `GAMING` from the first scene switch on, even on the login screen.
enum class GAME_STATE : std::int32_t {
    NONE = 1,
    START_UP = 2,
    AUTO_UPDATE = 3,
    INIT = 4,
    GAMING = 5,
    QUIT = 6,
};

/// How far the login with the game server has come. The login flow and the network manager move it.
enum class LOGIN_STATE : std::int32_t {
    NONE = 0,
    UNLOGIN = 1,
    CONNECT_SUC = 2,
    LOGIN_START = 3,
    LOGIN_RESPONSE = 4,
    LOGINED = 5,
    RECONNECT = 6,
};

}  // namespace GameFramework
