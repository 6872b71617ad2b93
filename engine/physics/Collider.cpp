/*
 * Turns a collider's settings and its object's transform into a world-space Shape. The shape is
 * worked out afresh on every call, so a moved or rescaled object needs no update here. Enabling
 * and disabling put the collider in and out of PhysicsWorld, while destruction also ends its
 * contacts.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Fields.h"

namespace Engine {
namespace {

const ComponentClass<BoxCollider> kBox;
const ComponentClass<SphereCollider> kSphere;
const ComponentClass<CapsuleCollider> kCapsule;

}  // namespace

void Collider::Reflect(Fields& fields) {
    fields("center", m_center);
    fields("isTrigger", m_isTrigger);
}

Shape Collider::Placed() const {
    return {GetTransform().TransformPoint(m_center), GetTransform().Rotation()};
}

Vector3 Collider::AbsoluteScale() const {
    return glm::abs(GetTransform().Scale());
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().Remove(*this);
}

void Collider::OnDestroy() {
    PhysicsWorld::Get().EndContactsOf(*this);
}

Shape BoxCollider::WorldShape() const {
    Shape shape = Placed();
    shape.extents = glm::abs(m_size) * AbsoluteScale() * 0.5f;
    return shape;
}

void BoxCollider::Reflect(Fields& fields) {
    Collider::Reflect(fields);
    fields("size", m_size);
}

Shape SphereCollider::WorldShape() const {
    const Vector3 scale = AbsoluteScale();
    Shape shape = Placed();
    // The radius and scale enter by magnitude, so mirroring changes nothing: radius 0.5 under
    // scale (1, -3, 2) gives 1.5.
    shape.radius = std::abs(m_radius) * std::max({scale.x, scale.y, scale.z});
    return shape;
}

void SphereCollider::Reflect(Fields& fields) {
    Collider::Reflect(fields);
    fields("radius", m_radius);
}

Shape CapsuleCollider::WorldShape() const {
    const Vector3 scale = AbsoluteScale();
    const int axis = static_cast<int>(m_direction);
    Shape shape = Placed();
    shape.radius = std::abs(m_radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // Half the line between the cap centres: height 2 and radius 0.5 at scale 1 leave 1 - 0.5 =
    // 0.5. A height below the diameter would go negative, so it stops at zero and leaves a sphere.
    shape.extents[axis] = std::max(m_height * scale[axis] / 2 - shape.radius, 0.0f);
    return shape;
}

void CapsuleCollider::Reflect(Fields& fields) {
    Collider::Reflect(fields);
    fields("radius", m_radius);
    fields("height", m_height);
    fields("direction", m_direction, "X Y Z");
}

}  // namespace Engine
