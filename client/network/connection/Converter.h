#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

/// Byte order. Each conversion is its own inverse, so it serves for reading as well as for writing.
namespace GameFramework::Converter {

template <class T>
requires std::is_arithmetic_v<T>
constexpr T swapByteOrder(T value) {
    auto bytes = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
    std::ranges::reverse(bytes);
    return std::bit_cast<T>(bytes);
}

template <class T>
constexpr T GetBigEndian(T value) {
    return std::endian::native == std::endian::big ? value : swapByteOrder(value);
}

template <class T>
constexpr T GetLittleEndian(T value) {
    return std::endian::native == std::endian::little ? value : swapByteOrder(value);
}

}  // namespace GameFramework::Converter
