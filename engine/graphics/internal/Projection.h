#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"

namespace Engine {

/// The view-space point, `depth` in front of the camera, that a projection takes to `ndc` (from -1 to 1).
/// It leaves the depth row out, so it is precise with any clip planes and right for an oblique near plane.
inline Vector3 Unproject(const Matrix4& projection, const Vector2& ndc, float depth) {
    const Matrix4 rows = glm::transpose(projection);
    const Vector4 a = rows[0] - rows[3] * ndc.x;
    const Vector4 b = rows[1] - rows[3] * ndc.y;
    const Vector2 rest(a.z * depth - a.w, b.z * depth - b.w);
    const float determinant = a.x * b.y - a.y * b.x;
    if (determinant == 0) return {0, 0, -depth};
    return {(rest.x * b.y - a.y * rest.y) / determinant, (a.x * rest.y - rest.x * b.x) / determinant, -depth};
}

/// World to a view space that looks down -z, for an eye that looks along its own +z.
inline Matrix4 ViewFrom(const Vector3& position, const Quaternion& rotation) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    Matrix4 view(glm::transpose(glm::mat3(axes[0], axes[1], -axes[2])));
    view[3] = Vector4(-Math::TransformVector(view, position), 1);
    return view;
}

/// Vertical angles of view, in degrees, that hold a picture. Outside them (none, a negative one, a half turn or more,
/// no number) the projection would be of infinities, or turned inside out, and draw nothing.
constexpr float kNarrowestView = 0.01f;
constexpr float kWidestView = 179;

/// An OpenGL projection. `size` is half the height when orthographic, else the vertical angle in degrees, taken as
/// the nearest that holds a picture.
inline Matrix4 ProjectionOf(bool orthographic, float size, float aspect, float near, float far) {
    if (orthographic) return glm::orthoRH_NO(-size * aspect, size * aspect, -size, size, near, far);
    const float angle = size > kNarrowestView ? std::min(size, kWidestView) : kNarrowestView;
    const float halfHeight = near * std::tan(angle / 2 * Math::kDegreesToRadians);
    return glm::frustumRH_NO(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, near, far);
}

}  // namespace Engine
