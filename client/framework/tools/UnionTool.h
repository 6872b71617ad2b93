/*
 * Converts between floats, integers and packed 64-bit values by moving bits. The structs hold the
 * layouts, and the free functions at the end are short forms that build a struct and read it back.
 * Pairs of 32-bit values keep all their bits, while four-component vectors go through the 16-bit
 * float code and lose precision and range. Packing and unpacking must change together, as each
 * undoes the other's shifts.
 */
#pragma once

#include <bit>
#include <cstdint>

#include "engine/base/Math.h"

/// Packs pairs into 64 bits, low half first, and floats into 16.
namespace GameFramework::UnionTool {

/// Keeps the sign, five bits of the exponent and ten of the mantissa. Nothing is rounded or treated apart, and stored
/// scenes depend on that: magnitudes outside [2^-15, 2^17) wrap around, so 0 comes back as 2. Content writes zero as
/// the code 0x0000, which is 2^-15.
constexpr std::uint16_t CompressFloatToUShort(float f) {
    const auto bits = std::bit_cast<std::uint32_t>(f);
    const std::uint32_t sign = bits >> 31;
    // Adding 16 equals subtracting 112 modulo 32, which moves the exponent bias from 127 to 15.
    // For 1.0 the exponent 127 becomes 143, and the mask leaves 15, so the code is 0x3C00. The
    // mask also removes the sign bit, which the shift leaves above the exponent.
    const std::uint32_t exponent = ((bits >> 23) + 16) & 0x1F;
    // The low 13 mantissa bits are cut off, so 0.1 comes back as about 0.099976.
    const std::uint32_t mantissa = (bits >> 13) & 0x3FF;
    return static_cast<std::uint16_t>(sign << 15 | exponent << 10 | mantissa);
}

constexpr float UncompressUShortToFloat(std::uint16_t us) {
    const std::uint32_t sign = us >> 15u;
    // The result lies between 112 and 143, so a decoded value is never zero, subnormal, infinite
    // or NaN.
    const std::uint32_t exponent = ((us >> 10u) & 0x1Fu) + 112;
    const std::uint32_t mantissa = us & 0x3FFu;
    return std::bit_cast<float>(sign << 31 | exponent << 23 | mantissa << 13);
}

/// 32 bits seen as a float or as an integer.
struct FloatUInt {
    // The argument's type alone selects the constructor: a float is a value, a 32-bit integer is
    // its bits, and a 16-bit one is a packed code.
    constexpr explicit FloatUInt(float value) : m_value(value) {}
    constexpr explicit FloatUInt(std::uint32_t bits) : m_value(std::bit_cast<float>(bits)) {}
    constexpr explicit FloatUInt(std::uint16_t packed) : m_value(UncompressUShortToFloat(packed)) {}

    constexpr std::uint32_t Bits() const { return std::bit_cast<std::uint32_t>(m_value); }
    constexpr explicit operator std::uint16_t() const { return CompressFloatToUShort(m_value); }

    float m_value;
};

/// 64 bits seen as two floats or two integers.
struct ULongVector2 {
    constexpr explicit ULongVector2(std::uint64_t value) : m_value(value) {}
    // Each half becomes unsigned before it is widened; otherwise a negative i would extend its
    // sign over j. The pair (-1, 2) gives 0x00000002FFFFFFFF.
    constexpr ULongVector2(std::int32_t i, std::int32_t j)
        : m_value(static_cast<std::uint32_t>(i) | std::uint64_t{static_cast<std::uint32_t>(j)} << 32) {}
    explicit ULongVector2(Engine::Vector2 v)
        : ULongVector2(std::bit_cast<std::int32_t>(v.x), std::bit_cast<std::int32_t>(v.y)) {}

    constexpr std::int32_t I() const { return static_cast<std::int32_t>(m_value); }
    constexpr std::int32_t J() const { return static_cast<std::int32_t>(m_value >> 32); }
    constexpr float X() const { return std::bit_cast<float>(I()); }
    constexpr float Y() const { return std::bit_cast<float>(J()); }
    explicit operator Engine::Vector2() const { return {X(), Y()}; }

    std::uint64_t m_value;
};

/// 64 bits seen as four packed floats.
struct ULongVector4 {
    constexpr explicit ULongVector4(std::uint64_t value) : m_value(value) {}
    explicit ULongVector4(Engine::Vector4 v) {
        // The components are joined with OR, which relies on m_value starting at 0. Four times 1.0
        // gives 0x3C003C003C003C00.
        for (int component = 0; component < 4; ++component)
            m_value |= std::uint64_t{CompressFloatToUShort(v[component])} << (16 * component);
    }

    // These four return the packed codes, not floats; the conversion below decodes them.
    constexpr std::uint16_t X() const { return static_cast<std::uint16_t>(m_value); }
    constexpr std::uint16_t Y() const { return static_cast<std::uint16_t>(m_value >> 16); }
    constexpr std::uint16_t Z() const { return static_cast<std::uint16_t>(m_value >> 32); }
    constexpr std::uint16_t W() const { return static_cast<std::uint16_t>(m_value >> 48); }
    explicit operator Engine::Vector4() const {
        return {UncompressUShortToFloat(X()), UncompressUShortToFloat(Y()), UncompressUShortToFloat(Z()),
                UncompressUShortToFloat(W())};
    }

    std::uint64_t m_value = 0;
};

inline std::uint64_t Vector2ToULong(Engine::Vector2 v) {
    return ULongVector2(v).m_value;
}

inline Engine::Vector2 ULongToVector2(std::uint64_t ul) {
    return ULongVector2(ul).operator Engine::Vector2();
}

inline std::uint64_t Float2ToULong(float x, float y) {
    return Vector2ToULong({x, y});
}

constexpr void ULongToFloat2(std::uint64_t ul, float& x, float& y) {
    x = ULongVector2(ul).X();
    y = ULongVector2(ul).Y();
}

constexpr std::uint64_t Int2ToULong(std::int32_t i, std::int32_t j) {
    return ULongVector2(i, j).m_value;
}

constexpr void ULongToInt2(std::uint64_t ul, std::int32_t& i, std::int32_t& j) {
    i = ULongVector2(ul).I();
    j = ULongVector2(ul).J();
}

inline std::uint64_t CompressVector4ToULong(Engine::Vector4 v) {
    return ULongVector4(v).m_value;
}

inline Engine::Vector4 UncompressULongToVector4(std::uint64_t ul) {
    return ULongVector4(ul).operator Engine::Vector4();
}

}  // namespace GameFramework::UnionTool
