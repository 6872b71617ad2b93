#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

/// An object's place in the tree and in space. Every object has exactly one, for as long as it lives.
/// Properties without "Local" are in world space.
class Transform final : public Component {
public:
    Handle<Transform> Parent() const { return m_parent; }
    /// Becomes the parent's last child, or a root. A parent below this one, or one being destroyed, is refused with
    /// a logged error.
    void SetParent(Handle<Transform> parent, bool keepWorldPose = true);
    Transform& Root();
    /// True for itself too.
    bool IsChildOf(const Transform& ancestor) const;

    int ChildCount() const { return static_cast<int>(m_children.size()); }
    /// Throws `std::out_of_range`.
    Handle<Transform> Child(int index) const;
    /// A copy, so the tree may change during a walk.
    std::vector<Handle<Transform>> Children() const { return {m_children.begin(), m_children.end()}; }
    /// A descendant by "a/b/c", active or not; itself for an empty path.
    Handle<Transform> Find(std::string_view path);
    /// 0 for a root. The setter clamps.
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    const Vector3& LocalPosition() const { return m_position; }
    const Quaternion& LocalRotation() const { return m_rotation; }
    const Vector3& LocalScale() const { return m_scale; }
    Vector3 LocalEulerAngles() const { return EulerOf(m_rotation); }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    void SetLocalEulerAngles(const Vector3& angles);
    void SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    void CopyLocalPose(const Transform& other);

    Vector3 Position() const { return Vector3(LocalToWorld()[3]); }
    Quaternion Rotation() const;
    /// Exact unless a rotated descendant of an unevenly scaled object is sheared.
    Vector3 Scale() const;
    Vector3 EulerAngles() const { return EulerOf(Rotation()); }
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetScale(const Vector3& scale);
    void SetEulerAngles(const Vector3& angles);

    Vector3 Right() const { return Rotation() * Math::kRight; }
    Vector3 Up() const { return Rotation() * Math::kUp; }
    Vector3 Forward() const { return Rotation() * Math::kForward; }
    void SetForward(const Vector3& forward) { SetRotation(Math::LookRotation(forward)); }

    /// Does nothing when the target is where the object is.
    void LookAt(const Vector3& target, const Vector3& up = Math::kUp);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    /// About and along the object's own axes.
    void Rotate(const Vector3& angles) { SetLocalRotation(m_rotation * Math::FromEuler(angles)); }
    void Translate(const Vector3& offset) { SetPosition(Position() + Rotation() * offset); }

    const Matrix4& LocalToWorld() const {
        if (m_stale) Recompute();
        return m_localToWorld;
    }
    /// An axis scaled to nothing maps to 0.
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(const Vector3& point) const { return Math::TransformPoint(LocalToWorld(), point); }
    Vector3 InverseTransformPoint(const Vector3& point) const;
    /// Directions ignore scale.
    Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const { return glm::conjugate(Rotation()) * direction; }

    /// Differs from its last reading whenever the world pose may have changed, so that others can cache. Never 0.
    uint32_t Version() const {
        if (m_stale) Recompute();
        return m_version;
    }

    /// Refused with a logged error: destroy the object instead.
    void DestroyNow() override;

private:
    friend class SceneObject;

    Vector3 EulerOf(const Quaternion& rotation) const;
    Quaternion RememberEuler(const Vector3& angles);
    void MarkStale();
    void Recompute() const;
    /// Once the parent is up to date.
    void RecomputeOwn() const;

    Vector3 m_position{0};
    Quaternion m_rotation{1, 0, 0, 0};
    Vector3 m_scale{1};
    mutable bool m_stale = true;
    mutable uint32_t m_version = 0;
    mutable Matrix4 m_localToWorld;
    mutable Quaternion m_worldRotation;

    /// The angles last set and the rotation they made: while it stands they read back as given, free of rounding.
    Vector3 m_givenAngles{0};
    Quaternion m_givenRotation{1, 0, 0, 0};

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

}  // namespace Engine
