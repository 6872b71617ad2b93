#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Math.h"

namespace Engine {

/// A colour as textures and vertices store it.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    bool operator==(const Color32&) const = default;
};

/// Straight (not premultiplied) alpha; channels are nominally 0 to 1. The default is transparent black.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    static constexpr Color White() { return {1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0}; }
    static constexpr Color Clear() { return {}; }

    /// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a basic HTML name such as "red".
    static std::optional<Color> FromHtml(std::string_view text);
    /// "#RRGGBBAA".
    std::string ToHtml() const;

    Color32 ToColor32() const;
    Vector4 ToVector() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    constexpr Color operator/(float k) const { return {r / k, g / k, b / k, a / k}; }
    bool operator==(const Color&) const = default;
    /// Every channel within 1e-5 of the other's.
    bool Near(const Color& o) const {
        constexpr float kClose = 1e-5f;
        return std::abs(r - o.r) < kClose && std::abs(g - o.g) < kClose && std::abs(b - o.b) < kClose &&
               std::abs(a - o.a) < kClose;
    }
};

}  // namespace Engine
