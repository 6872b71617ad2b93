#pragma once

#include <cstdint>

namespace GameFramework::Werther {

/// The world map's weather, as the scripts send it; any other number shows the sunny picture. Not the city's.
enum class WeatherType : std::int32_t {
    WT_NULL = 0,
    WT_SUNNY = 1303,
    WT_CLOUDY = 1304,
    WT_OVERCAST = 1305,
    WT_RAIN = 1306,
    WT_SNOW = 1307,
    WT_BLIZAARD = 1308,
    WT_SANDSTORM = 1309,
    WT_THUNDER = 1310,
    WT_MAX = 1311,
};

}  // namespace GameFramework::Werther
