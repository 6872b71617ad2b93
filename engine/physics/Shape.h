#pragma once

#include <optional>

#include "engine/base/Geometry.h"

namespace Engine {

/// A solid in world space: all points within `radius` of an oriented box. That one form is a box (no radius), a
/// capsule (a box flattened to a segment) and a sphere (flattened to a point).
struct Shape {
    Vector3 center;
    Quaternion rotation;
    /// Half the size of the inner box.
    Vector3 extents;
    float radius = 0;

    Bounds WorldBounds() const;
    /// The point itself when it is inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    /// The distance at which the ray enters; nothing when it misses or starts inside.
    std::optional<float> Raycast(const Ray& ray) const;
    /// Touching counts.
    bool Overlaps(const Shape& other) const;
};

}  // namespace Engine
