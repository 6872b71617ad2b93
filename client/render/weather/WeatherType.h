#pragma once

#include <cstdint>

namespace GameFramework {

/// The main city's weather. The world map has a weather enumeration of its own; the two never mix.
enum class WeatherType : std::int32_t { Nothing = 0, Rain = 1, Snow = 2 };

}  // namespace GameFramework
