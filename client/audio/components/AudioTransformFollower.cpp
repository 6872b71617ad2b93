/*
 * Copies the position and rotation of `HostTarget` to its own object and reports whether either
 * changed.
 */
#include "client/audio/components/AudioTransformFollower.h"

#include "engine/scene/Fields.h"

namespace Melvane::Components {

const Engine::ComponentClass<AudioTransformFollower> kRegistered;

bool AudioTransformFollower::UpdatePosition() {
    if (!HostTarget) return false;
    const Engine::Transform& host = HostTarget->GetTransform();
    Engine::Transform& own = GetTransform();
    // Both are compared before either is written. A difference within the tolerance of
    // `Approximately` leaves the transform alone and doesn't count as a move.
    const bool moved = !Engine::Math::Approximately(own.Position(), host.Position());
    const bool turned = !Engine::Math::Approximately(own.Rotation(), host.Rotation());
    if (moved) own.SetPosition(host.Position());
    if (turned) own.SetRotation(host.Rotation());
    return moved || turned;
}

void AudioTransformFollower::Reflect(Engine::Fields& fields) {
    fields("HostTarget", HostTarget);
}

}  // namespace Melvane::Components
