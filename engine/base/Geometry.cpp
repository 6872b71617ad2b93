/*
 * Works out overlaps, ray hits and visibility for the shapes of the header. Rectangles and boxes
 * are joined through their lowest and highest corners. The ray tests return a distance along the
 * ray, or nothing on a miss. Planes cut from a camera's matrix keep unit normals, so the box test
 * can compare distances with extents directly.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <limits>

namespace Engine {

Rect Rect::Intersection(const Rect& other) const {
    const Vector2 min = glm::max(Min(), other.Min());
    // The outer max lifts the upper corner to the lower one when the two are apart: spans 0 to 1
    // and 3 to 4 give 3 to 3, never a negative size.
    return FromCorners(min, glm::max(min, glm::min(Max(), other.Max())));
}

Rect Rect::Union(const Rect& other) const {
    return FromCorners(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(glm::abs(center - other.center), extents + other.extents));
}

std::optional<float> Bounds::Raycast(const Ray& ray) const {
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float offset = center[axis] - ray.origin[axis];
        // A ray parallel to this pair of faces can't be divided by; it misses unless it starts
        // between them.
        if (ray.direction[axis] == 0) {
            if (std::abs(offset) > extents[axis]) return std::nullopt;
            continue;
        }
        const float middle = offset / ray.direction[axis];
        const float half = std::abs(extents[axis] / ray.direction[axis]);
        enter = std::max(enter, middle - half);
        leave = std::min(leave, middle + half);
    }
    // The ray is inside the box only while it is between all three pairs of faces. From 0 towards
    // a box centred at 10 with extents 2, enter is 8 and leave 12; a negative leave puts the box
    // behind.
    if (enter > leave || leave < 0) return std::nullopt;
    return enter;
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromCorners(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    const Vector4 reach =
        glm::abs(matrix[0]) * extents.x + glm::abs(matrix[1]) * extents.y + glm::abs(matrix[2]) * extents.z;
    return {Math::TransformPoint(matrix, center), Vector3(reach)};
}

Plane Plane::Through(const Vector3& point, const Vector3& normal) {
    const Vector3 unit = Math::Normalize(normal);
    return {unit, -glm::dot(unit, point)};
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float approach = glm::dot(ray.direction, normal);
    if (Math::Approximately(approach, 0)) return std::nullopt;
    return -DistanceTo(ray.origin) / approach;
}

Frustum Frustum::FromMatrix(const Matrix4& viewProjection) {
    const Matrix4 rows = glm::transpose(viewProjection);
    Frustum frustum;
    for (int side = 0; side < 6; ++side) {
        // A visible point has each clip coordinate between -w and w, so w plus the coordinate
        // gives one side and w minus it the opposite one.
        const Vector4 equation = side % 2 == 0 ? rows[3] + rows[side / 2] : rows[3] - rows[side / 2];
        const float length = glm::length(Vector3(equation));
        frustum.planes[side] = length > 0 ? Plane{Vector3(equation) / length, equation.w / length} : Plane{{}, 0};
    }
    return frustum;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    for (const Plane& plane : planes) {
        // The dot product is the box's reach along the normal; a negative sum means even its
        // innermost corner is outside.
        if (plane.DistanceTo(bounds.center) + glm::dot(glm::abs(plane.normal), bounds.extents) < 0) return false;
    }
    return true;
}

}  // namespace Engine
