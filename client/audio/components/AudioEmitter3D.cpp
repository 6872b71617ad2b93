/*
 * Makes a scene object known to the sound engine and keeps its position there up to date.
 * `OnCreate` registers it, `UpdatePosition` then decides by counting passes when a position is
 * due, and `SetObjectPosition` sends it only if something has changed. The engine knows the
 * emitter by its object's id, also when its sounds are stopped.
 */
#include "client/audio/components/AudioEmitter3D.h"

#include <utility>

#include "client/audio/EmitterManager.h"
#include "client/audio/SoundHost.h"
#include "engine/scene/Fields.h"

namespace Melvane::Components {

const Engine::ComponentClass<AudioEmitter3D> kRegistered;

Engine::Vector3 AudioEmitter3D::Position() const {
    const Engine::Transform& transform = GetTransform();
    if (PositionOffset == Engine::Vector3()) return transform.Position();
    // The offset is given in the object's own axes, so it turns with the object.
    return transform.Position() + transform.TransformDirection(PositionOffset);
}

void AudioEmitter3D::UpdatePosition() {
    if (UpdateFrequency == UpdateFrequency::Never) return;
    // Passes from one sending to the next. With `Mid`, passes 1, 4, 8 and 12 send: the first
    // because nothing was sent before, the others as the counter reaches 4 and starts again.
    const int period = UpdateFrequency == UpdateFrequency::Mid ? 4 : UpdateFrequency == UpdateFrequency::Low ? 9 : 1;
    const bool due = ++m_frameCounter >= period;
    if (due) m_frameCounter = 0;
    // The first pass sends at any rate, or the first sounds would come from the world's origin.
    const bool isFirst = !std::exchange(m_hasSentPosition, true);
    if (due || isFirst) SetObjectPosition();
}

void AudioEmitter3D::SetObjectPosition() {
    // Most emitters stand still.
    if (m_sentVersion == GetTransform().Version() && m_sentOffset == PositionOffset) return;
    m_sentVersion = GetTransform().Version();
    m_sentOffset = PositionOffset;
    Sound().SetPosition(SoundId(Owner()), PoseOf(GetTransform(), Position()));
}

void AudioEmitter3D::Reflect(Engine::Fields& fields) {
    MvPhysicsHandler::Reflect(fields);
    fields("StopOnDestroy", StopOnDestroy);
    fields("IsUpdatePosition", IsUpdatePosition);
    fields("UpdateFrequency", UpdateFrequency, "High Mid Low Never");
    fields("PositionOffset", PositionOffset);
    fields("Listeners", Listeners);
    fields("IsEnvironmentAware", IsEnvironmentAware);
    fields("EnvironmentSource", EnvironmentSource, "AutoDetect Global EmitterObject");
}

void AudioEmitter3D::OnCreate() {
    MvPhysicsHandler::OnCreate();
    Init();
    // The outcome is kept so that `OnDestroy` takes back only a registration that was made.
    if (RegisterToSonor()) m_registeredToSonor = EmitterManager::RegisterAudioObject(*this);
}

void AudioEmitter3D::OnDestroy() {
    MvPhysicsHandler::OnDestroy();
    if (m_registeredToSonor) EmitterManager::UnregisterAudioObject(*this);
}

void AudioEmitter3D::HandleDisableEvent() {
    MvPhysicsHandler::HandleDisableEvent();
    // The id is that of the object, so sounds that other components started on it stop as well.
    if (StopOnDestroy) Sound().StopAll(SoundId(Owner()));
}

}  // namespace Melvane::Components
