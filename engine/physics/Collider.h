#pragma once

#include "engine/physics/Shape.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

/// A solid that rays hit and that reports what it touches, while it is active and enabled. Nothing is ever pushed.
/// Sizes are in the object's own space.
class Collider : public Behaviour {
public:
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center) { m_center = center; }
    /// A contact in which either side is a trigger is reported as a trigger's, any other as a collision.
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger) { m_isTrigger = isTrigger; }

    virtual Shape WorldShape() const = 0;
    Bounds WorldBounds() const { return WorldShape().WorldBounds(); }
    Vector3 ClosestPoint(const Vector3& point) const { return WorldShape().ClosestPoint(point); }

    void Reflect(Fields& fields) override;

protected:
    /// A shape of no size yet, in the collider's place.
    Shape Placed() const;
    Vector3 AbsoluteScale() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Vector3 m_center;
    bool m_isTrigger = false;
};

class BoxCollider : public Collider {
public:
    const Vector3& Size() const { return m_size; }
    void SetSize(const Vector3& size) { m_size = size; }

    Shape WorldShape() const override;
    void Reflect(Fields& fields) override;

private:
    Vector3 m_size{1};
};

/// Stays round under an uneven scale, by taking the greatest.
class SphereCollider : public Collider {
public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }

    Shape WorldShape() const override;
    void Reflect(Fields& fields) override;

private:
    float m_radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    enum class Axis { X, Y, Z };

    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    /// From tip to tip.
    float Height() const { return m_height; }
    void SetHeight(float height) { m_height = height; }
    Axis Direction() const { return m_direction; }
    void SetDirection(Axis direction) { m_direction = direction; }

    Shape WorldShape() const override;
    void Reflect(Fields& fields) override;

private:
    float m_radius = 0.5f;
    float m_height = 2;
    Axis m_direction = Axis::Y;
};

}  // namespace Engine
