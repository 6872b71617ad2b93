#pragma once

#include <span>
#include <vector>

#include "client/audio/AudioObject.h"
#include "engine/sound/SoundTypes.h"

namespace Engine {
class Collider;
}

namespace Melvane {
struct AudioEventRef;
struct AuxBusRefExt;
}  // namespace Melvane

namespace Melvane::Components {
class AudioEmitter3D;
class EmitterSound;
}  // namespace Melvane::Components

/// Keeps the sound engine's picture of the emitters in step with the scene: who is registered, where they are, and
/// which reverb they are sent to.
namespace Melvane::EmitterManager {

/// The emitters on this object and below it play the player's variants of their sounds.
AudioObject Player();
void SetPlayer(AudioObject player);

bool IsObjectRegistered(const AudioObject& object);
/// Starts the audio layer if its settings allow. Of several emitters on one object only the first is set up.
bool RegisterAudioObject(Components::AudioEmitter3D& emitter);
void UnregisterAudioObject(Components::AudioEmitter3D& emitter);
void AddPositionObject(Components::AudioEmitter3D& emitter);
void RefreshPositions();
/// Stops all that plays on the emitters whose position is sent every frame.
void StopAll3DSounds();

// Emitters that hold the same event reference (see `AudioEventRef::Identity`) sound as one object in many places.
void RegisterMultiPositionEmitter(Components::EmitterSound& component);
void UnregisterMultiPositionEmitter(Components::EmitterSound& component);
bool IsFirstMultiPosEmitter(const AudioEventRef& audioEvent, const AudioObject& object);
AudioObject GetActualMultiPosEmitter(const AudioEventRef& audioEvent);
std::vector<Engine::SoundPose> BuildMultiDirectionArray(std::span<const AudioObject> objects);

/// An object takes its reverb either from the zones that it is in, or from the global sends.
void UseEmitterEnvironment(const AudioObject& object);
void UseListenerEnvironment(const AudioObject& object);
bool IsEnvironmentAware(const AudioObject& object);
void EnterReverbZone(Engine::Collider& zoneCollider, Engine::Collider& objectCollider);
void ExitReverbZone(Engine::Collider& zoneCollider, Engine::Collider& objectCollider);
void RefreshEnvironments();

/// The global sends. All but `AddAuxBus` refresh the objects that use them.
void AddAuxBus(const AuxBusRefExt& bus);
void AddAuxBuses(std::span<const AuxBusRefExt> buses);
void RemoveAuxBus(const AuxBusRefExt& bus);
void RemoveAuxBuses(std::span<const AuxBusRefExt> buses);
void RefreshGlobalAuxSends();

}  // namespace Melvane::EmitterManager
