/*
 * Supplies the interpolation, angle, vector and rotation helpers that the engine's geometry rests
 * on. Angles go in and out in degrees and are converted to radians only around the trigonometric
 * calls. Directions pass through one normalising helper that gives exactly zero for vectors too
 * short to have a direction, and the rotation builders test for that zero to choose a fallback.
 */
#include "engine/base/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtx/component_wise.hpp>

namespace Engine::Math {
namespace {

constexpr float kTinyLength = 1e-5f;

template <class Vector>
Vector NormalizeOrZero(const Vector& vector) {
    const float length = glm::length(vector);
    if (length == std::numeric_limits<float>::infinity()) {
        // A vector too long for its length to be held, as to a target very far off, is measured in its largest
        // component first: it points somewhere all the same.
        const float largest = glm::compMax(glm::abs(vector));
        // Recurses once at most: the largest component is then 1, so the length is finite.
        if (std::isfinite(largest)) return NormalizeOrZero(vector / largest);
    }
    return length > kTinyLength ? vector / length : Vector(0);
}

float WrapAngle(double angle) {
    // Rounding leaves a true zero a hair below it, which would otherwise read as nearly 360.
    constexpr double kNoise = 1e-4;
    if (std::abs(angle) < kNoise) return 0;
    // Floor rounds down for negative angles too, so -90 becomes -90 + 360 = 270.
    const auto wrapped = static_cast<float>(angle - std::floor(angle / 360) * 360);
    // A double just under 360 can round up to 360 as a float, which is the same angle as 0.
    return wrapped < 360 ? wrapped : 0;
}

}  // namespace

float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero. Descending ends work as well: 4 between 10 and 0 gives 0.6.
    return a == b ? 0 : Clamp01((value - a) / (b - a));
}

float Repeat(float value, float length) {
    // With length 3, -1 becomes 2. The clamp catches results that rounding pushes just outside the
    // range.
    return length == 0 ? 0 : Clamp(value - std::floor(value / length) * length, 0.0f, length);
}

float PingPong(float value, float length) {
    // With length 3, a value of 4 repeats within 6 as 4, lies 1 past the peak and so gives 2.
    return length - std::abs(Repeat(value, 2 * length) - length);
}

float MoveTowards(float current, float target, float maxStep) {
    return std::abs(target - current) <= maxStep ? target : current + Sign(target - current) * maxStep;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxStep) {
    const float distance = glm::distance(current, target);
    // The test for zero distance matters when maxStep is negative, since the second test then
    // fails and the division would be by zero.
    return distance == 0 || distance <= maxStep ? target : current + (target - current) / distance * maxStep;
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference of -340 repeats as 20; from 10 to 350 it is 340, which becomes
    // -20.
    const float delta = Repeat(to - from, 360);
    return delta > 180 ? delta - 360 : delta;
}

bool Approximately(float a, float b) {
    const float tolerance = 1e-6f * std::max(std::abs(a), std::abs(b));
    // The tolerance grows with the values; the tiny floor lets two zeros pass the strict
    // comparison.
    return std::abs(b - a) < std::max(tolerance, 8 * std::numeric_limits<float>::denorm_min());
}

bool Approximately(const Vector2& a, const Vector2& b) {
    return SqrMagnitude(a - b) < kTinyLength * kTinyLength;
}

bool Approximately(const Vector3& a, const Vector3& b) {
    return SqrMagnitude(a - b) < kTinyLength * kTinyLength;
}

bool Approximately(const Quaternion& a, const Quaternion& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // ignored.
    return std::abs(glm::dot(a, b)) > 1 - 1e-6f;
}

Vector2 Normalize(const Vector2& vector) {
    return NormalizeOrZero(vector);
}

Vector3 Normalize(const Vector3& vector) {
    return NormalizeOrZero(vector);
}

Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& normal) {
    const Vector3 unit = Normalize(normal);
    return vector - unit * glm::dot(vector, unit);
}

float Angle(const Vector3& from, const Vector3& to) {
    const float lengths = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (lengths < 1e-15f) return 0;
    // Rounding can carry the cosine just past 1, where acos gives NaN.
    return std::acos(Clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)) * kRadiansToDegrees;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

float Angle(const Quaternion& from, const Quaternion& to) {
    if (Approximately(from, to)) return 0;
    // The dot product of unit quaternions is the cosine of half the angle between them, hence the
    // doubling.
    return 2 * std::acos(std::min(std::abs(glm::dot(from, to)), 1.0f)) * kRadiansToDegrees;
}

Quaternion FromEuler(const Vector3& angles) {
    const Vector3 radians = angles * kDegreesToRadians;
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y. ToEuler
    // undoes exactly this order.
    return glm::angleAxis(radians.y, Vector3(0, 1, 0)) * glm::angleAxis(radians.x, Vector3(1, 0, 0)) *
           glm::angleAxis(radians.z, Vector3(0, 0, 1));
}

Vector3 ToEuler(const Quaternion& rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    // Column 2 is where the z axis ends up. Its horizontal length is the cosine of the pitch, and
    // atan2 stays accurate near vertical, where asin would not.
    const double cosPitch = std::hypot(m[2].x, m[2].z);
    const double pitch = std::atan2(-m[2].y, cosPitch);
    // Looking straight up or down, yaw and roll are one axis: yaw takes it all.
    const bool locked = cosPitch < 1e-5;
    const double yaw = locked ? std::atan2(-m[0].z, m[0].x) : std::atan2(m[2].x, m[2].z);
    const double roll = locked ? 0 : std::atan2(m[0].y, m[1].y);
    return {WrapAngle(glm::degrees(pitch)), WrapAngle(glm::degrees(yaw)), WrapAngle(glm::degrees(roll))};
}

Vector3 WrapAngles(const Vector3& angles) {
    return {WrapAngle(angles.x), WrapAngle(angles.y), WrapAngle(angles.z)};
}

Quaternion AngleAxis(float angle, const Vector3& axis) {
    const Vector3 unit = Normalize(axis);
    return unit == Vector3(0) ? Quaternion() : glm::angleAxis(angle * kDegreesToRadians, unit);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Normalize(from), b = Normalize(to);
    if (a == Vector3(0) || b == Vector3(0)) return {};
    const float cosine = glm::dot(a, b);
    // One plus the cosine with the cross product is a scaled quaternion of half the angle. At a
    // right angle it is 1 and a unit axis, which normalises to a turn of 90 degrees.
    if (cosine > -1 + 1e-6f) return glm::normalize(Quaternion(1 + cosine, glm::cross(a, b)));
    // For opposite directions that quaternion shrinks to nothing, so it takes a half turn about an
    // axis at right angles: the part of kUp across a, or kRight when a runs along kUp.
    const Vector3 level = ProjectOnPlane(kUp, a);
    return AngleAxis(180, SqrMagnitude(level) > 1e-6f ? level : kRight);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 z = Normalize(forward);
    const Vector3 x = Normalize(glm::cross(Normalize(up), z));
    // There is no sideways axis when forward is zero or runs along up, so the roll is left to the
    // shortest turn.
    if (x == Vector3(0)) return FromToRotation(kForward, z);
    return glm::normalize(glm::quat_cast(glm::mat3(x, glm::cross(z, x), z)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // Flipping b's sign when the dot product is negative keeps the blend on the shorter way round.
    return glm::normalize(a * (1 - t) + b * (glm::dot(a, b) < 0 ? -t : t));
}

Matrix4 Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // Scaling the rotated axes applies scale first, then rotation, then position.
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vector4(axes[0] * scale.x, 0), Vector4(axes[1] * scale.y, 0), Vector4(axes[2] * scale.z, 0),
            Vector4(position, 1)};
}

Vector3 ProjectPoint(const Matrix4& matrix, const Vector3& point) {
    const Vector4 projected = matrix * Vector4(point, 1);
    // A point with w of 0 has no finite projection, and gives zero instead of a division by zero.
    return projected.w == 0 ? Vector3(0) : Vector3(projected) / projected.w;
}

}  // namespace Engine::Math
