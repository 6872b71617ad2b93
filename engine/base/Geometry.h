#pragma once

#include <array>
#include <optional>

#include "engine/base/Math.h"

namespace Engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect FromCorners(const Vector2& min, const Vector2& max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    /// Cell `index` of a grid of columns by rows over the unit square, counted along each row from the top left: a
    /// flip-book's frame in texture coordinates, which start at the bottom left. Both counts must be above 0.
    static Rect GridCell(int index, int columns, int rows) {
        const Vector2 size = 1.0f / Vector2(columns, rows);
        return {size.x * static_cast<float>(index % columns), size.y * static_cast<float>(rows - 1 - index / columns),
                size.x, size.y};
    }

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {XMax(), YMax()}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }

    /// The lower edges belong to it, the upper ones don't.
    bool Contains(const Vector2& point) const {
        return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
    }
    bool Overlaps(const Rect& other) const {
        return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
    }
    /// Of size zero when they don't overlap.
    Rect Intersection(const Rect& other) const;
    Rect Union(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

struct Ray {
    Vector3 origin;
    /// Of unit length.
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vector3& from, const Vector3& towards) : origin(from), direction(Math::Normalize(towards)) {}

    Vector3 PointAt(float distance) const { return origin + direction * distance; }
};

/// A box along the axes.
struct Bounds {
    Vector3 center;
    /// Half the size.
    Vector3 extents;

    static Bounds FromSize(const Vector3& center, const Vector3& size) { return {center, size * 0.5f}; }
    static Bounds FromCorners(const Vector3& min, const Vector3& max) {
        return FromSize((min + max) * 0.5f, max - min);
    }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }

    bool Contains(const Vector3& point) const { return ClosestPoint(point) == point; }
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(const Vector3& point) const { return glm::clamp(point, Min(), Max()); }
    /// The distance at which a ray enters; negative when it starts inside.
    std::optional<float> Raycast(const Ray& ray) const;

    void Encapsulate(const Vector3& point) { *this = FromCorners(glm::min(Min(), point), glm::max(Max(), point)); }
    void Encapsulate(const Bounds& other);
    /// The box around this one's corners after an affine transform.
    Bounds Transformed(const Matrix4& matrix) const;

    bool operator==(const Bounds&) const = default;
};

/// The points for which dot(normal, point) + distance is 0.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;

    static Plane Through(const Vector3& point, const Vector3& normal);

    /// Positive on the side that the normal points to.
    float DistanceTo(const Vector3& point) const { return glm::dot(normal, point) + distance; }
    /// How far along the ray the plane lies: negative when it is behind, nothing when they are parallel.
    std::optional<float> Raycast(const Ray& ray) const;
};

/// What a camera sees, as six inward-facing planes: left, right, bottom, top, near, far.
struct Frustum {
    std::array<Plane, 6> planes;

    static Frustum FromMatrix(const Matrix4& viewProjection);

    /// True when the box lies inside or crosses; a box just outside a corner may pass too.
    bool Intersects(const Bounds& bounds) const;
};

}  // namespace Engine
