#pragma once

#include "client/audio/AudioObject.h"
#include "engine/scene/ScriptComponent.h"
#include "engine/sound/SoundEngine.h"

namespace Melvane {

/// The client's sound engine. It ignores every call until a `SoundHost` has started it.
Engine::SoundEngine& Sound();

/// The id by which the sound engine knows a scene object, also after that has been destroyed.
inline Engine::SoundObjectId SoundId(const AudioObject& object) {
    return object.Id().Key();
}
Engine::SoundPose PoseOf(const Engine::Transform& transform, const Engine::Vector3& position);

/// Starts the sound engine, shows it where the game's sound files are, and gives it its frame.
class SoundHost : public Engine::ScriptComponent {
public:
    /// Late, so that everything that sounds or listens has moved.
    static constexpr int kExecutionOrder = 1000;

    void OnCreate() override;
    void OnLateUpdate() override;
    /// A paused application runs no frames, and would hear the mixer loop on what it was last given.
    void OnPause(bool paused) override;
};

}  // namespace Melvane
