/*
 * Works out how loudly, and from which side, one listener hears an object that may stand at
 * several poses. Poses in range are summed, weighted by their power, and the mean offset is then
 * turned into the listener's own axes.
 */
#include "engine/sound/SoundObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {

SoundObject::Arrival SoundObject::ArrivalAt(const SoundPose& listener, float nearDistance, float farDistance) const {
    float power = 0;
    float loudest = 0;
    Vector3 weighted{};
    for (const SoundPose& pose : poses) {
        const Vector3 offset = pose.position - listener.position;
        const float distance = glm::length(offset);
        if (!(distance < farDistance)) continue;

        const float nearness = Math::InverseLerp(farDistance, nearDistance, distance);
        const float gain = nearness * nearness;
        // Up close a source widens, so that passing through it doesn't throw it from one ear to the other.
        if (distance > 0) weighted += offset / std::max(distance, nearDistance) * gain * gain;
        power += gain * gain;
        loudest = std::max(loudest, gain);
    }
    // With no pose in range there is nothing to hear, and the mean below would divide by zero.
    if (power <= 0) return {};

    const Vector3 forward = Math::Normalize(listener.forward);
    const Vector3 right = Math::Normalize(glm::cross(listener.up, forward));
    const Vector3 mean = weighted / power;
    // Two poses of gain 0.5 give about 0.71 as Sources, the root of 0.25 + 0.25, and 0.5
    // otherwise.
    return {mode == MultiPositionMode::Sources ? std::sqrt(power) : loudest,
            {glm::dot(mean, right), glm::dot(mean, glm::cross(forward, right)), glm::dot(mean, forward)}};
}

}  // namespace Engine
