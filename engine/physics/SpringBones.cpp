#include "engine/physics/SpringBones.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Time.h"
#include "engine/scene/Fields.h"

namespace Engine {

namespace {

const ComponentClass<SpringCapsuleCollider> kCapsule;
const ComponentClass<SpringPlaneCollider> kPlane;
const ComponentClass<SpringBones> kBones;

/// A longer step would make a stiff spring fly apart.
constexpr float kLongestStep = 1.0f / 60;

std::vector<const SpringCollider*>& Colliders() {
    static auto& colliders = *new std::vector<const SpringCollider*>;
    return colliders;
}

}  // namespace

void SpringCollider::Reflect(Fields& fields) {
    fields("direction", direction, "X Y Z");
    fields("center", center);
    fields("bound", bound, "Outside Inside");
}

void SpringCollider::OnEnable() {
    Colliders().push_back(this);
}
void SpringCollider::OnDisable() {
    std::erase(Colliders(), this);
}

Vector3 SpringCollider::Axis() const {
    return direction == Direction::X ? Math::kRight : direction == Direction::Z ? Math::kForward : Math::kUp;
}

Vector3 SpringCapsuleCollider::Confine(const Vector3& point, float ballRadius) const {
    const Transform& transform = GetTransform();
    const float scale = std::abs(transform.Scale().x);
    const Vector3 middle = transform.TransformPoint(center);
    const Vector3 axis = transform.TransformDirection(Axis());
    const float halfSpine = std::max(0.0f, height / 2 - radius) * scale;
    const Vector3 nearest = middle + axis * Math::Clamp(glm::dot(point - middle, axis), -halfSpine, halfSpine);

    const float distance = glm::distance(point, nearest);
    const float allowed = bound == Bound::Outside ? std::max(distance, radius * scale + ballRadius)
                                                  : std::min(distance, std::max(0.0f, radius * scale - ballRadius));
    return nearest + Math::Normalize(point - nearest) * allowed;
}

void SpringCapsuleCollider::Reflect(Fields& fields) {
    SpringCollider::Reflect(fields);
    fields("radius", radius);
    fields("height", height);
}

Vector3 SpringPlaneCollider::Confine(const Vector3& point, float ballRadius) const {
    const Vector3 normal = GetTransform().TransformDirection(bound == Bound::Outside ? Axis() : -Axis());
    const float clearance = glm::dot(point - GetTransform().TransformPoint(center), normal) - ballRadius;
    return point - normal * std::min(0.0f, clearance);
}

void SpringBones::Reflect(Fields& fields) {
    fields("root", root);
    fields("body", body);
    fields("stiffness", stiffness);
    fields("damping", damping);
    fields("gravity", gravity);
    fields("radius", radius);
}

/// Hands the bones back before they are animated, since some may have no track to do it.
void SpringBones::OnUpdate() {
    for (Joint& joint : m_joints) {
        const auto animated = std::exchange(joint.animated, std::nullopt);
        if (joint.bone && animated) joint.bone->SetLocalRotation(*animated);
    }
}

void SpringBones::OnLateUpdate() {
    if (m_joints.empty()) Gather(root ? *root : GetTransform());
    for (Joint& joint : m_joints) {
        if (joint.bone && joint.child) Swing(joint, Time::Delta());
    }
}

void SpringBones::Gather(Transform& root) {
    // Parents before children, in a loop rather than by recursion: a script may nest bones as deep as it likes.
    std::vector<Transform*> pending{&root};
    while (!pending.empty()) {
        Transform& bone = *pending.back();
        pending.pop_back();
        if (bone.ChildCount() > 0)
            m_joints.push_back({bone, bone.Child(0), bone.Child(0)->Position(), {}, std::nullopt});
        const std::vector<Handle<Transform>> children = bone.Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(child->Get());
    }
}

void SpringBones::Swing(Joint& joint, float seconds) const {
    const Vector3 pivot = joint.bone->Position();
    const Vector3 rest = joint.child->Position();
    const float length = glm::distance(pivot, rest);
    const Transform& owner = body ? *body : GetTransform();

    const int steps = Math::CeilToInt(seconds / kLongestStep);
    for (int done = 0; done < steps; ++done) {
        const float step = seconds / steps;
        const Vector3 velocity =
            (joint.velocity + ((rest - joint.tip) * stiffness + gravity) * step) * std::exp(-damping * step);
        // Settings from a template can make a speed that no float holds, which would keep the tip at the pivot, or at
        // no number, for good: it starts again at rest.
        if (!std::isfinite(glm::dot(velocity, velocity))) {
            joint.tip = rest;
            joint.velocity = {};
            continue;
        }
        const Vector3 wanted = joint.tip + velocity * step;
        joint.tip = pivot + Math::Normalize(wanted - pivot) * length;
        for (const SpringCollider* collider : Colliders()) {
            if (collider->GetTransform().IsChildOf(owner)) joint.tip = collider->Confine(joint.tip, radius);
        }
        // Whatever held it back takes its speed in that direction, and gives it none, however far the body has jumped.
        joint.velocity = Math::ProjectOnPlane(velocity, Math::Normalize(joint.tip - wanted));
    }
    joint.animated = joint.bone->LocalRotation();
    joint.bone->SetRotation(Math::FromToRotation(rest - pivot, joint.tip - pivot) * joint.bone->Rotation());
}

}  // namespace Engine
