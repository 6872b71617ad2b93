/*
 * Plain vector records that data is read into and that are then converted to the engine's own
 * types for use. Conversions need a cast except for the three-float vector, which passes to and
 * from the engine's Vector3 implicitly. Components start at zero, and equality compares them
 * exactly, with no tolerance for float rounding.
 */
#pragma once

#include <cstdint>

#include "client/data/records/Record.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"

// The small vectors that data files store as maps keyed "x", "y", "z" and "w".
namespace GameFramework::Data {

struct Vector2_Int {
    std::int32_t x = 0, y = 0;
    RECORD_FIELDS(Value, x, y)

    explicit operator Engine::Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    bool operator==(const Vector2_Int&) const = default;
};

struct Vector2_Float {
    float x = 0, y = 0;
    RECORD_FIELDS(Value, x, y)

    explicit operator Engine::Vector2() const { return {x, y}; }
    bool operator==(const Vector2_Float&) const = default;
};

struct Vector3_Int {
    std::int32_t x = 0, y = 0, z = 0;
    RECORD_FIELDS(Value, x, y, z)

    explicit operator Engine::Vector3() const {
        // A float holds every whole number exactly only up to 16777216, so a larger component may
        // be rounded: 16777217 becomes 16777216.
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    bool operator==(const Vector3_Int&) const = default;
};

struct Vector3_Float {
    float x = 0, y = 0, z = 0;
    RECORD_FIELDS(Value, x, y, z)

    Vector3_Float() = default;
    // Declaring constructors removes the implicit default one, which is why it is spelled out
    // above.
    Vector3_Float(float newX, float newY, float newZ) : x(newX), y(newY), z(newZ) {}
    Vector3_Float(const Engine::Vector3& vector) : x(vector.x), y(vector.y), z(vector.z) {}

    operator Engine::Vector3() const { return {x, y, z}; }
    bool operator==(const Vector3_Float&) const = default;
};

struct Vector4_Float {
    float x = 0, y = 0, z = 0, w = 0;
    RECORD_FIELDS(Value, x, y, z, w)

    explicit operator Engine::Vector4() const { return {x, y, z, w}; }
    explicit operator Engine::Quaternion() const {
        Engine::Quaternion rotation;
        // Values are paired by position, so the field list must keep the order x, y, z, w. They
        // are copied as stored, without normalising.
        std::tie(rotation.x, rotation.y, rotation.z, rotation.w) = Fields();
        return rotation;
    }
    explicit operator Engine::Color() const { return {x, y, z, w}; }
    bool operator==(const Vector4_Float&) const = default;
};

}  // namespace GameFramework::Data
