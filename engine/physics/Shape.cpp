/*
 * Answers bounds, closest point, ray and overlap queries for boxes, spheres and capsules with one
 * form: an inner box grown outwards by a radius. A box has radius zero, a sphere has no extents,
 * and a capsule has an extent along one axis only. Most queries turn the point or ray into the
 * shape's own axes, where the inner box is a plain clamp. Overlap picks between a test for two
 * boxes and a distance search for anything rounded.
 */
#include "engine/physics/Shape.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr float kContact = 1e-4f;
constexpr int kMostSteps = 64;

Vector3 ClosestInCore(const Shape& shape, const Vector3& point) {
    // The conjugate undoes the rotation only while the quaternion has unit length.
    const Vector3 local = glm::conjugate(shape.rotation) * (point - shape.center);
    return shape.center + shape.rotation * glm::clamp(local, -shape.extents, shape.extents);
}

/// How far the inner box reaches from its centre along a direction.
float Reach(const Shape& shape, const Vector3& direction) {
    return glm::dot(glm::abs(glm::conjugate(shape.rotation) * direction), shape.extents);
}

// Two boxes are apart exactly when some axis separates them, and it is enough to try the three
// face axes of each and the nine cross products of their edges.
bool BoxesOverlap(const Shape& a, const Shape& b) {
    const auto separates = [&](const Vector3& axis) {
        return std::abs(glm::dot(b.center - a.center, axis)) > Reach(a, axis) + Reach(b, axis) + kContact;
    };
    const glm::mat3 axesA = glm::mat3_cast(a.rotation), axesB = glm::mat3_cast(b.rotation);
    for (int i = 0; i < 3; ++i) {
        if (separates(axesA[i]) || separates(axesB[i])) return false;
        for (int j = 0; j < 3; ++j) {
            if (separates(Math::Normalize(glm::cross(axesA[i], axesB[j])))) return false;
        }
    }
    return true;
}

/// The distance from a shape's inner box to the segment inside a capsule or sphere. It is convex along the segment,
/// so a ternary search finds its least value.
float DistanceToSpine(const Shape& shape, const Shape& rounded) {
    const Vector3 half = rounded.rotation * rounded.extents;
    const auto distanceAt = [&](float t) {
        const Vector3 point = rounded.center + half * t;
        return glm::distance(point, ClosestInCore(shape, point));
    };
    float low = -1, high = 1;
    // Each pass keeps two thirds of the range, so a half length of 1 takes 25 passes. A sphere has
    // no length, skips the loop and is measured at its centre.
    while ((high - low) * glm::length(half) > kContact && high - low > 1e-6f) {
        const float third = (high - low) / 3;
        distanceAt(low + third) < distanceAt(high - third) ? high -= third : low += third;
    }
    return distanceAt((low + high) / 2);
}

}  // namespace

Bounds Shape::WorldBounds() const {
    const Bounds core = Bounds{{}, extents}.Transformed(Math::Compose(center, rotation, Vector3(1)));
    // The radius is added after turning, as a rounding reaches equally far in every direction.
    return {core.center, core.extents + radius};
}

Vector3 Shape::ClosestPoint(const Vector3& point) const {
    const Vector3 core = ClosestInCore(*this, point);
    // A point inside comes back unchanged, and Raycast relies on that exact equality to tell that
    // a ray starts inside.
    return glm::distance(point, core) <= radius + kContact ? point : core + Math::Normalize(point - core) * radius;
}

std::optional<float> Shape::Raycast(const Ray& ray) const {
    const Quaternion toLocal = glm::conjugate(rotation);
    const Ray local(toLocal * (ray.origin - center), toLocal * ray.direction);
    // This box encloses the rounded shape, so missing it settles the matter, and with radius zero
    // it is the shape itself.
    const std::optional<float> box = Bounds{{}, extents + radius}.Raycast(local);
    if (!box || ClosestPoint(ray.origin) == ray.origin) return std::nullopt;
    if (radius == 0) return box;

    // Newton's method on the distance to the surface, which is convex along the ray: it never steps past the entry.
    float travelled = std::max(*box, 0.0f);
    for (int step = 0; step < kMostSteps; ++step) {
        const Vector3 point = local.PointAt(travelled);
        const Vector3 toCore = glm::clamp(point, -extents, extents) - point;
        const float gap = glm::length(toCore) - radius;
        if (gap < kContact) return travelled;
        const float approach = glm::dot(Math::Normalize(toCore), local.direction);
        // The ray no longer nears the inner box, and by convexity it never will again, so it
        // misses.
        if (approach <= 0) break;
        // A gap of 3 closed at 0.5 per unit moves the point on by 6.
        travelled += gap / approach;
    }
    return std::nullopt;
}

bool Shape::Overlaps(const Shape& other) const {
    if (radius == 0 && other.radius == 0) return BoxesOverlap(*this, other);
    // The rounded shape goes second, because only its extents are read as a segment.
    const float distance = other.radius > 0 ? DistanceToSpine(*this, other) : DistanceToSpine(other, *this);
    return distance <= radius + other.radius + kContact;
}

}  // namespace Engine
