#pragma once

#include <array>
#include <cstdint>

#include "engine/base/Object.h"

namespace GameFramework::Data {

/// One troop movement between two cells, as the scripts hand it over.
struct WorldMarch : Engine::Object {
    std::int64_t allianceId = 0;
    std::int64_t EndTime = 0;  ///< Server milliseconds.
    std::int64_t ID = 0;
    std::int32_t Source = 0;  ///< A cell index.
    float speed = 0;
    std::int64_t StartTime = 0;
    std::int32_t State = 0;  ///< A `MarchState`.
    std::int32_t Target = 0;
    std::int32_t Type = 0;  ///< A `MarchType`.
};

/// One march configuration, which the scripts fill in.
struct WorldMarchData : Engine::Object {
    /// `position[0]` is the scripts' `position_1`.
    std::array<std::int32_t, 15> position{};
};

}  // namespace GameFramework::Data
