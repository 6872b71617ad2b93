/*
 * Works out where a listener stands and which way it faces, from its object's transform, a
 * camera's transform and two axes stored on enabling. `HandleEnableEvent` has to run first: it
 * picks the camera, stores the axes and then hands the listener to the `ListenerManager`, which
 * loses it again on disabling. `GetForward` and `GetUp` work their answer out at each call, so
 * they follow a camera that turns, while the stored axes stay as they were.
 */
#include "client/audio/components/AudioListener3D.h"

#include "client/audio/ListenerManager.h"
#include "client/audio/MvEngineHelper.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Fields.h"

namespace Melvane::Components {

namespace {

using Engine::Vector3;
namespace Math = Engine::Math;

const Engine::ComponentClass<AudioListener3D> kRegistered;

enum Axis { kX, kY, kZ };

Vector3 VectorOf(ForwardDirection direction) {
    switch (direction) {
        case ForwardDirection::Left:
            return -Math::kRight;
        case ForwardDirection::Right:
            return Math::kRight;
        case ForwardDirection::Forward:
            return Math::kForward;
        case ForwardDirection::Backward:
            return -Math::kForward;
    }
    // Reached only with a value outside the four directions.
    return {};
}

/// `vector` flattened along one axis and normalised, with that component taken from `base`. All of `base` when
/// nothing is left of it.
Vector3 Flattened(Vector3 vector, Axis along, const Vector3& base) {
    // With `kY`, (0, 0.6, 0.8) becomes (0, 0, 0.8), then (0, 0, 1), and then takes its y from
    // `base`.
    vector[along] = 0;
    vector = Math::Normalize(vector);
    if (vector == Vector3()) return base;
    vector[along] = base[along];
    return vector;
}

}  // namespace

Vector3 AudioListener3D::Position() const {
    return GetTransform().Position() + PositionOffset;
}

// The two flags give four cases: the camera's forward as it is, its heading with the stored y, its
// tilt in the plane of `ForwardDirection`, or the stored axis.
Vector3 AudioListener3D::GetForward() const {
    const Vector3 forward = Reference().Forward();
    if (FollowCameraForward) return FollowCameraUpward ? forward : Flattened(forward, kY, m_forwardOriginal);
    if (!FollowCameraUpward) return m_forwardOriginal;
    // A level camera counts as facing the listener's own way, wherever it looks.
    return Tilted(forward.y == 0 ? VectorOf(ForwardDirection) : forward, m_forwardOriginal);
}

Vector3 AudioListener3D::GetUp() const {
    if (!FollowCameraUpward) return m_upwardOriginal;
    return FollowCameraForward ? Reference().Up() : Tilted(Reference().Up(), m_upwardOriginal);
}

void AudioListener3D::Reflect(Engine::Fields& fields) {
    fields("Index", Index);
    fields("FollowCameraForward", FollowCameraForward);
    fields("FollowCameraUpward", FollowCameraUpward);
    fields("PositionOffset", PositionOffset);
    fields("FixRotation", FixRotation);
    fields("ForwardDirection", ForwardDirection, "Left Right Forward Backward");
}

void AudioListener3D::HandleEnableEvent() {
    if (FollowCameraForward || FollowCameraUpward) {
        // A camera on the same object wins over the main one. With neither flag set none is
        // needed, as both getters then return the stored axes.
        const auto own = GetComponent<Engine::Camera>();
        m_camera = own ? own : Engine::Camera::Main();
    }
    // Stored before the listener is handed over, since both getters may fall back on them from
    // then on.
    m_forwardOriginal = FixRotation ? VectorOf(ForwardDirection) : GetTransform().Forward();
    m_upwardOriginal = FixRotation ? Math::kUp : GetTransform().Up();
    Log(AudioAction::Activate, "Add 3D Listener");
    ListenerManager::AssignAudioListener(*this);
}

void AudioListener3D::HandleDisableEvent() {
    Log(AudioAction::Deactivate, "Remove 3D Listener");
    ListenerManager::RemoveAudioListener(*this);
}

const Engine::Transform& AudioListener3D::Reference() const {
    // The object's own transform steps in when no camera was found or the camera has been
    // destroyed.
    return m_camera ? m_camera->GetTransform() : GetTransform();
}

/// One of the camera's axes, in the upright plane that holds the forward direction. Only two directions have one.
Vector3 AudioListener3D::Tilted(const Vector3& axis, const Vector3& base) const {
    // For `Forward`, (0.6, -0.48, 0.64) loses its x and is normalised to (0, -0.6, 0.8); the
    // sideways turn is dropped and the tilt kept.
    if (ForwardDirection == ForwardDirection::Forward) return Flattened(axis, kX, base);
    return ForwardDirection == ForwardDirection::Right ? Flattened(axis, kZ, base) : base;
}

void AudioListener3D::Log(AudioAction action, std::string_view name) {
    MvEngineHelper::DebugToProfiler(Severity::Notification, AudioObjectType::Listener,
                                    AudioTriggerSource::AudioListener3D, action, name, Owner(),
                                    fmt::format("Index is {}", Index));
}

}  // namespace Melvane::Components
