#pragma once

#include <array>
#include <cstdint>

#include "engine/base/Object.h"

namespace GameFramework::Data {

/// What a march is doing, as `WorldMarch::State` holds it.
enum class MarchState : std::int32_t { Ready, Walk, Mine, Park, Fight, Return, Remove, Assemble };

/// What a march is for, as `WorldMarch::Type` holds it. The server's numbers, gaps included.
enum class MarchType : std::int32_t {
    Mine = 0,
    Monster = 1,
    Castle = 2,
    CampSite = 3,
    Stay = 4,
    Assembly = 5,
    Miracle = 6,
    Transport = 7,
    Investigate = 8,
    Reinforce = 9,
    JoinAssembly = 10,
    Garrison = 11,
    MiracleReinforce = 12,
    LordReturn = 13,
    Trade = 14,
    RebelsCamp = 17,
    AllianceCastleReinforce = 18,
    AllianceCastle = 19,
    AllianceMine = 20,
    FamilyTaskHelp = 21,
    FamilyTaskMonster = 22,
    FamilyTaskMine = 23,
    FamilyTaskPatrol = 24,
    UnKnown = 99,
};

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
