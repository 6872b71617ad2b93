/*
 * Converts a float to its 16-bit code by bit arithmetic alone.
 */
#include "client/data/records/LightingRecords.h"

#include <algorithm>
#include <bit>

namespace GameFramework::Data {

std::uint16_t ToLightingCode(float value) {
    constexpr std::uint32_t kSign = 0x8000'0000;
    constexpr std::uint32_t kSmallest = 112u << 23;  // 2^-15
    constexpr std::uint32_t kLargest = (144u << 23) - 1;
    constexpr int kDroppedBits = 13;

    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t magnitude = std::clamp(bits & ~kSign, kSmallest, kLargest);
    // Subtracting kSmallest rebases the exponent: 1.0f (127 << 23) leaves 15 << 23, giving 0x3c00,
    // and -1.0f gives 0xbc00.
    return static_cast<std::uint16_t>((bits & kSign) >> 16 | (magnitude - kSmallest) >> kDroppedBits);
}

}  // namespace GameFramework::Data
