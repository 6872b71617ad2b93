#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace GameFramework {

enum class SceneType : std::int32_t {
    Login = 0,
    MainCity = 1,
    OuterCity = 2,  ///< The world map.
    Battle = 4,
    Character = 5,
    UnLockLord = 7,
    TheTenLuck = 8,
    SceneEnd = 9,  ///< No scene.
};

enum class LoadSceneMode : std::int32_t {
    Single = 0,             ///< Every loaded scene leaves first.
    Additive = 1,           ///< The previous scene hides first, and stays loaded.
    AdditiveThenLeave = 2,  ///< The new scene enters first, then the previous one hides.
};

/// Which window covers a scene switch.
enum class SceneLoadingType : std::int32_t {
    Loading = 1,
    Transition = 2,
};

/// The key of the loading configuration. A negative one means that no window covers the switch.
enum class SceneDetailLoadingType : std::int32_t {
    None = -1,
    Loading_Login = 0,
    Loading_MainCity = 1,
    Loading_OuterCity = 2,
    Loading_OuterCityStory = 3,
    Loading_Character = 5,
    Loading_LordShow = 6,
    Loading_PVEMap = 7,
    Loading_Battle_Aggregation = 15,
    Loading_Battle_Aggregation_Zone = 16,
    Loading_Battle_Hunting = 17,
    Loading_Battle_Arena = 18,
    Loading_Battle_Quests = 19,
    Loading_Ani_Default = 99,
};

/// The detail parameter of a switch that leaves the choice of loading screen to the scene.
inline constexpr std::int32_t kDefaultLoadingDetail = std::numeric_limits<std::int32_t>::min();

/// The enumerator's name, or the number in decimal when it has none.
std::string ToString(SceneType type);
std::string ToString(LoadSceneMode mode);

}  // namespace GameFramework
