#pragma once

#include <cstdint>
#include <string>

namespace GameFramework {

/// How much the device is asked to draw. Scripts and preferences may bring any number, so expect others too.
enum class QualityEnum : std::int32_t { None = -1, Low, Middle, High, Perfect };

constexpr bool IsLevel(QualityEnum quality) {
    return quality >= QualityEnum::Low && quality <= QualityEnum::Perfect;
}

/// The two levels that draw the costlier effects. A number beyond the levels is none of them.
constexpr bool IsHighOrPerfect(QualityEnum quality) {
    return quality == QualityEnum::High || quality == QualityEnum::Perfect;
}

/// The enumerator's name, or the number in decimal when it has none.
std::string ToString(QualityEnum quality);

}  // namespace GameFramework
