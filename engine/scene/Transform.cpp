/*
 * Stores each object's local position, rotation and scale, and derives its world matrix and world
 * rotation from them on demand. Local setters write the fields and call MarkStale, which flags the
 * whole subtree; the next world-space read calls Recompute, which refreshes the stale ancestors
 * from the top down. World-space setters convert their argument through the parent and end in the
 * local setters. Both halves rely on one invariant: below a stale transform everything is stale,
 * so marking may stop at a stale node and recomputing at a fresh one.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

// A component of 1e-12 or less in size gives 0 instead of a huge or infinite factor: (2, 0, 4)
// becomes (0.5, 0, 0.25).
Vector3 Reciprocal(const Vector3& scale) {
    const auto of = [](float value) { return std::abs(value) > 1e-12f ? 1 / value : 0.0f; };
    return {of(scale.x), of(scale.y), of(scale.z)};
}

}  // namespace

void Transform::SetParent(Handle<Transform> parent, bool keepWorldPose) {
    Transform* const next = parent.Get();
    if (next == m_parent || Owner().m_ending) return;
    // IsChildOf is true for the transform itself, so this refuses self-parenting too. A cycle
    // would keep the walks up to the root from ending.
    if (next && (next->IsChildOf(*this) || next->Owner().m_ending)) {
        return Log::Error("\"{}\" cannot become a child of \"{}\"", Name(), next->Name());
    }

    // The world pose has to be read before Detach, while the old parent chain still defines it.
    const Vector3 position = Position(), scale = keepWorldPose ? Scale() : m_scale;
    const Quaternion rotation = Rotation();
    Owner().Detach();
    Owner().AttachTo(next);
    MarkStale();
    // Rotation goes before scale, because SetScale measures the world scale along the axes that
    // the rotation gives.
    if (keepWorldPose) {
        SetPosition(position);
        SetRotation(rotation);
        SetScale(scale);
    }
    Owner().RefreshActive();
}

Transform& Transform::Root() {
    return m_parent ? m_parent->Root() : *this;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (m_parent && m_parent->IsChildOf(ancestor));
}

Handle<Transform> Transform::Child(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw std::out_of_range(fmt::format("\"{}\" has no child {}", Name(), index));
    }
    return m_children[index];
}

Handle<Transform> Transform::Find(std::string_view path) {
    if (path.empty()) return this;
    // Depth first, in a loop rather than by recursion: a script gives the path, and may nest objects as deep as it
    // likes. Each descendant is tried at most once, against the name at its own depth.
    struct Level {
        const Transform* parent;
        // What is left to match below `parent`; its first segment names the child sought at this
        // level.
        std::string_view path;
        size_t next = 0;
    };
    std::vector<Level> levels{{this, path}};
    while (!levels.empty()) {
        Level& level = levels.back();
        // With its children used up, a level gives way to the one above, which goes on with its
        // next child. So "a/b" is found under a second "a" when the first has no "b".
        if (level.next == level.parent->m_children.size()) {
            levels.pop_back();
            continue;
        }
        Transform* child = level.parent->m_children[level.next++];
        const size_t slash = level.path.find('/');
        if (child->Name() != level.path.substr(0, slash)) continue;
        // A trailing slash is ignored: "a/" finds the same child as "a".
        if (slash == std::string_view::npos || slash + 1 == level.path.size()) return child;
        // The push may move the levels in memory, so `level` must not be used after it.
        levels.push_back({child, level.path.substr(slash + 1)});
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!m_parent) return 0;
    return static_cast<int>(std::ranges::find(m_parent->m_children, this) - m_parent->m_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    // The transform is taken out first, so the index counts among the others. With four children,
    // an index of 9 is clamped to 3, which puts it last.
    std::erase(siblings, this);
    siblings.insert(siblings.begin() + std::clamp(index, 0, m_parent->ChildCount()), this);
}

void Transform::SetLocalPosition(const Vector3& position) {
    m_position = position;
    MarkStale();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // The inverse conversions use the conjugate as the inverse, which holds only for a unit
    // quaternion.
    m_rotation = glm::normalize(rotation);
    MarkStale();
}

void Transform::SetLocalScale(const Vector3& scale) {
    m_scale = scale;
    MarkStale();
}

void Transform::SetLocalEulerAngles(const Vector3& angles) {
    SetLocalRotation(RememberEuler(angles));
}

void Transform::SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    m_position = position;
    m_scale = scale;
    // Marks the transform stale for all three fields, so it comes last.
    SetLocalRotation(rotation);
}

void Transform::CopyLocalPose(const Transform& other) {
    SetLocalPose(other.m_position, other.m_rotation, other.m_scale);
    // Without the remembered angles, the copy could read back different Euler angles for the same
    // rotation.
    m_givenAngles = other.m_givenAngles;
    m_givenRotation = other.m_givenRotation;
}

Quaternion Transform::Rotation() const {
    if (m_stale) Recompute();
    return m_worldRotation;
}

Vector3 Transform::Scale() const {
    if (!m_parent) return m_scale;
    // Each column of the world matrix is projected on the matching world axis, which keeps the
    // sign that a column's length would lose. Without rotations, a scale of 3 under a parent's 2
    // gives 6.
    const glm::mat3 axes = glm::mat3_cast(Rotation()), scaled(LocalToWorld());
    return {glm::dot(axes[0], scaled[0]), glm::dot(axes[1], scaled[1]), glm::dot(axes[2], scaled[2])};
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    // The world rotation is the parent's times the local one, so the parent's inverse is applied
    // from the left.
    SetLocalRotation(m_parent ? glm::conjugate(m_parent->Rotation()) * rotation : rotation);
}

void Transform::SetScale(const Vector3& scale) {
    // A copy, since the argument may refer to this transform's own m_scale, which the next line
    // overwrites.
    const Vector3 wanted = scale;
    SetLocalScale(Vector3(1));
    // With a local scale of 1, Scale() gives what the ancestors contribute. Under a parent scaled
    // by 2, a wanted 6 becomes 6 * 0.5 = 3; an axis that the ancestors flatten gets 0.
    SetLocalScale(wanted * Reciprocal(Scale()));
}

void Transform::SetEulerAngles(const Vector3& angles) {
    SetRotation(RememberEuler(angles));
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    if (!Math::Approximately(target, Position())) SetRotation(Math::LookRotation(target - Position(), up));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion turn = Math::AngleAxis(angle, axis);
    // Only the offset from the point is turned: half a turn about the y axis through the origin
    // takes (2, 0, 0) to (-2, 0, 0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

// These walk the hierarchy in loops rather than by recursion, since a script may nest objects as deep as it likes.

Matrix4 Transform::WorldToLocal() const {
    Matrix4 toLocal(1);
    for (const Transform* each = this; each; each = each->m_parent) {
        const Matrix4 unscale = Math::Compose({}, {}, Reciprocal(each->m_scale));
        const Quaternion unturn = glm::conjugate(each->m_rotation);
        // Undoes one level: translation, then rotation, then scale. Ancestors are multiplied on
        // the right, so the root's inverse reaches a point first. Inverting level by level lets a
        // zero scale give 0, where the full matrix would have no inverse.
        toLocal = toLocal * (unscale * Math::Compose(unturn * -each->m_position, unturn, Vector3(1)));
    }
    return toLocal;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    thread_local std::vector<const Transform*> chain;
    chain.clear();
    for (const Transform* each = this; each; each = each->m_parent) chain.push_back(each);
    Vector3 inside = point;
    // The chain was gathered upwards, so it is walked backwards to start at the root. With a
    // parent at (10, 0, 0) scaled by 2, the point (14, 0, 0) becomes (2, 0, 0) inside it.
    for (auto each = chain.rbegin(); each != chain.rend(); ++each) {
        inside = glm::conjugate((*each)->m_rotation) * (inside - (*each)->m_position) * Reciprocal((*each)->m_scale);
    }
    return inside;
}

void Transform::DestroyNow() {
    Log::Error("The transform of \"{}\" cannot be destroyed; destroy the object instead", Name());
}

Vector3 Transform::EulerOf(const Quaternion& rotation) const {
    constexpr float kRounding = 5e-7f;
    // The tolerance absorbs the rounding of normalizing and of the trip through the parent's
    // rotation. Local and world angles share one memory, so the comparison also tells whether the
    // remembered angles belong to the rotation asked for.
    const bool unchanged = glm::length(rotation - m_givenRotation) < kRounding;
    return unchanged ? Math::WrapAngles(m_givenAngles) : Math::ToEuler(rotation);
}

Quaternion Transform::RememberEuler(const Vector3& angles) {
    m_givenAngles = angles;
    return m_givenRotation = Math::FromEuler(angles);
}

void Transform::MarkStale() {
    // The descendants of a stale transform are all stale.
    if (std::exchange(m_stale, true) || m_children.empty()) return;
    thread_local std::vector<Transform*> pending;
    // The stack outlives the call to reuse its memory; the loop takes off only what was added
    // above this size.
    const size_t base = pending.size();
    pending.insert(pending.end(), m_children.begin(), m_children.end());
    while (pending.size() > base) {
        Transform* each = pending.back();
        pending.pop_back();
        // A child that was already stale is skipped, since its own descendants are stale as well.
        if (!std::exchange(each->m_stale, true))
            pending.insert(pending.end(), each->m_children.begin(), each->m_children.end());
    }
}

void Transform::Recompute() const {
    // The stale ancestors first, from the highest down: a stale transform's descendants are all stale.
    thread_local std::vector<const Transform*> chain;
    chain.clear();
    for (const Transform* each = this; each && each->m_stale; each = each->m_parent) chain.push_back(each);
    // RecomputeOwn reads the parent's cached fields directly, so each parent must be done before
    // its child.
    for (auto each = chain.rbegin(); each != chain.rend(); ++each) (*each)->RecomputeOwn();
}

void Transform::RecomputeOwn() const {
    m_localToWorld = Math::Compose(m_position, m_rotation, m_scale);
    m_worldRotation = m_rotation;
    if (m_parent) {
        m_localToWorld = m_parent->m_localToWorld * m_localToWorld;
        m_worldRotation = m_parent->m_worldRotation * m_rotation;
    }
    m_stale = false;
    // 0 stands for never computed, so a counter that wraps around goes on from 1.
    if (++m_version == 0) m_version = 1;
}

}  // namespace Engine
