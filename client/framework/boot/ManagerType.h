#pragma once

#include <cstdint>

namespace GameFramework {

/// The slots of the manager registry. Entering the game visits them upwards, returning to the login screen downwards.
enum class ManagerType : std::int32_t {
    Resource = 0,  ///< PathConverterManager
    Lua = 1,
    Game = 2,
    Timer = 3,
    Data = 4,
    UI = 5,
    Network = 6,
    Scene = 7,
    SpriteAnim = 8,
    ResourceMgr = 9,
    Max = 10,
};

}  // namespace GameFramework
