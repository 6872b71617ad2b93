#pragma once

#include <cmath>
#include <numbers>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Left-handed: +x right, +y up, +z forward. Angles are degrees. Vectors start as zero, quaternions and matrices as the
// identity. GLM's own `dot`, `cross`, `length`, `distance` and `inverse` serve as they are; note that its quaternion
// constructor takes w first.
namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace Math {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegreesToRadians = kPi / 180;
inline constexpr float kRadiansToDegrees = 180 / kPi;

inline const Vector3 kRight{1, 0, 0};
inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kForward{0, 0, 1};

/// Unlike `std::clamp` it is defined for crossed limits: the lower is tried first.
template <class T>
constexpr T Clamp(T value, T low, T high) {
    return value < low ? low : value > high ? high : value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
/// 1 for zero.
constexpr float Sign(float value) {
    return value >= 0 ? 1.0f : -1.0f;
}

/// Halves go to the even neighbour.
inline float Round(float value) {
    return std::nearbyint(value);
}
/// Towards zero. What a cast leaves undefined is defined here: NaN and values out of range give the lowest int.
constexpr int ToInt(double value) {
    return value > -2147483649.0 && value < 2147483648.0 ? static_cast<int>(value) : -2147483647 - 1;
}
inline int RoundToInt(double value) {
    return ToInt(std::nearbyint(value));
}
inline int FloorToInt(double value) {
    return ToInt(std::floor(value));
}
inline int CeilToInt(double value) {
    return ToInt(std::ceil(value));
}

/// For floats, vectors and colours.
template <class T>
T LerpUnclamped(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <class T>
T Lerp(const T& a, const T& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
/// Where `value` lies between the two, in [0, 1]; 0 when they are equal.
float InverseLerp(float a, float b, float value);
/// Wraps into [0, length].
float Repeat(float value, float length);
float PingPong(float value, float length);
float MoveTowards(float current, float target, float maxStep);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxStep);
/// The shortest turn from one angle to another, in (-180, 180].
float DeltaAngle(float from, float to);

/// No component is infinite or no number.
inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Equal within a millionth of their size.
bool Approximately(float a, float b);
/// Closer than 1e-5.
bool Approximately(const Vector2& a, const Vector2& b);
bool Approximately(const Vector3& a, const Vector3& b);
bool Approximately(const Quaternion& a, const Quaternion& b);

/// Zero for a vector shorter than 1e-5.
Vector2 Normalize(const Vector2& vector);
Vector3 Normalize(const Vector3& vector);
template <class Vector>
float SqrMagnitude(const Vector& vector) {
    return glm::dot(vector, vector);
}
template <class Vector>
Vector ClampMagnitude(const Vector& vector, float maxLength) {
    return SqrMagnitude(vector) > maxLength * maxLength ? Normalize(vector) * maxLength : vector;
}
Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& normal);
/// In [0, 180]; 0 when either vector is zero.
float Angle(const Vector3& from, const Vector3& to);
/// Positive when the turn about `axis` from `from` to `to` is.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
float Angle(const Quaternion& from, const Quaternion& to);

/// R = Ry * Rx * Rz.
Quaternion FromEuler(const Vector3& angles);
inline Quaternion FromEuler(float x, float y, float z) {
    return FromEuler(Vector3(x, y, z));
}
/// Each angle in [0, 360).
Vector3 ToEuler(const Quaternion& rotation);
/// The same angles in [0, 360).
Vector3 WrapAngles(const Vector3& angles);
/// The identity for a zero axis.
Quaternion AngleAxis(float angle, const Vector3& axis);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
/// Turns +z to `forward` and +y towards `up`; the identity for a zero `forward`.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
/// Along the shorter arc, with `t` clamped.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);

/// Scales, then rotates, then moves.
Matrix4 Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
/// For affine matrices.
inline Vector3 TransformPoint(const Matrix4& matrix, const Vector3& point) {
    return Vector3(matrix * Vector4(point, 1));
}
inline Vector3 TransformVector(const Matrix4& matrix, const Vector3& vector) {
    return Vector3(matrix * Vector4(vector, 0));
}
/// With the perspective divide.
Vector3 ProjectPoint(const Matrix4& matrix, const Vector3& point);

}  // namespace Math
}  // namespace Engine
