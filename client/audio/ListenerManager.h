#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "client/audio/AudioObject.h"
#include "engine/base/Math.h"

namespace Melvane::Components {
class AudioListener3D;
}

/// Owns the listener objects (index 0, the default, and the alternatives), moves each to the listener component that
/// was last assigned to it, and routes emitters to them. Lists of indices are written "0,2". An index that doesn't
/// exist is logged and passed over.
namespace Melvane::ListenerManager {

void Init(int alternativeListenersCount);

void AssignAudioListener(Components::AudioListener3D& listener);
/// An alternative listener without components hears nothing. The default one hears on from where it was.
void RemoveAudioListener(Components::AudioListener3D& listener);

/// An emitter that isn't `is3D` is heard from the global object.
void AssignEmitterToListeners(const AudioObject& emitter, bool is3D, std::string_view listenerIndices = {});
void RemoveEmitterFromListeners(const AudioObject& emitter);
/// The leading component of each index that has one.
std::vector<Engine::Handle<Components::AudioListener3D>> GetListenersFromString(std::string_view listenerIndices);

void UpdateListenerPositions();
void SetListenerVolume(const AudioObject& emitter, uint8_t listenerIndex, float volume);
/// Zero while index 0 has no component.
Engine::Vector3 DefaultListenerPosition();

}  // namespace Melvane::ListenerManager
