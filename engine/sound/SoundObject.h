#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/sound/SoundTypes.h"

namespace Engine {

/// What the SoundEngine knows of an emitter or a listener. The sounds on it share it, so they can ring on where it
/// was after it has been unregistered.
struct SoundObject {
    /// How a sound reaches one listener.
    struct Arrival {
        float gain = 0;
        /// In the listener's axes, and shorter than 1 the more it comes from all sides.
        Vector3 direction{};
    };

    SoundObjectId id = 0;
    /// Never empty.
    std::vector<SoundPose> poses{SoundPose{}};
    MultiPositionMode mode = MultiPositionMode::Single;
    /// Until it has its own, it is heard by the default listeners.
    std::optional<std::vector<SoundObjectId>> listeners;
    std::map<SoundObjectId, float> listenerVolumes;
    std::vector<AuxSend> sends;
    std::map<std::string, std::string, std::less<>> switches;
    std::map<std::string, float, std::less<>> parameters;

    /// For a sound on this object that fades out between two distances.
    Arrival ArrivalAt(const SoundPose& listener, float nearDistance, float farDistance) const;
};

}  // namespace Engine
