#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {

/// Something that `SpringBones` keep out of, or inside. Sizes are in its object's own space. Rays and contacts don't
/// see it.
class SpringCollider : public Behaviour {
public:
    enum class Direction { X, Y, Z };
    enum class Bound { Outside, Inside };

    /// The nearest place where a ball may be.
    virtual Vector3 Confine(const Vector3& point, float ballRadius) const = 0;

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    Direction direction = Direction::Y;
    Vector3 center{};
    Bound bound = Bound::Outside;

protected:
    Vector3 Axis() const;
};

class SpringCapsuleCollider : public SpringCollider {
public:
    Vector3 Confine(const Vector3& point, float ballRadius) const override;
    void Reflect(Fields& fields) override;

    float radius = 0.5f;
    /// From tip to tip; no more than twice the radius makes a sphere.
    float height = 0;
};

/// Its outside is the side that `direction` points to.
class SpringPlaneCollider : public SpringCollider {
public:
    Vector3 Confine(const Vector3& point, float ballRadius) const override;
};

/// Lets the bones from `root` down lag behind and swing, as hair and cloth do, on top of their animation.
class SpringBones : public ScriptComponent {
public:
    /// After the scripts that bend bones in their late updates.
    static constexpr int kExecutionOrder = 100;

    void Reflect(Fields& fields) override;
    void OnEnable() override { m_joints.clear(); }
    void OnDisable() override { OnUpdate(); }
    void OnUpdate() override;
    void OnLateUpdate() override;

    /// Both default to its own object. The colliders that count are those at or below `body`, whenever they appear.
    Handle<Transform> root;
    Handle<Transform> body;
    /// The pull back to the animated pose, and the loss of speed, both a second.
    float stiffness = 60;
    float damping = 6;
    Vector3 gravity{};
    float radius = 0.02f;

private:
    /// A bone, which is turned so that its first child follows a point that swings.
    struct Joint {
        Handle<Transform> bone;
        Handle<Transform> child;
        Vector3 tip;
        Vector3 velocity;
        /// The local rotation that it had before it was last turned.
        std::optional<Quaternion> animated;
    };

    void Gather(Transform& root);
    void Swing(Joint& joint, float seconds) const;

    std::vector<Joint> m_joints;
};

}  // namespace Engine
