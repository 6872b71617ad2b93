/*
 * Mixes clips into one value for each animated property. The constructor gives each path,
 * component and property one slot, which all clips that drive it share. `Add` then sums weighted
 * samples in the slots, and `Apply` writes the sums and empties them, so a frame's calls of `Add`
 * must come before its `Apply`.
 */
#include "engine/motion/Pose.h"

#include <tuple>
#include <utility>

namespace Engine {

Pose::Pose(SceneObject& root, const std::vector<std::shared_ptr<AnimationClip>>& clips) {
    std::map<std::tuple<std::string_view, std::string_view, std::string_view>, int> slotOf;
    for (const auto& clip : clips) {
        if (!clip || m_bindings.contains(clip.get())) continue;
        std::vector<int>& binding = m_bindings[clip.get()];
        for (const AnimationTrack& track : clip->Tracks()) {
            // Only the first track with this key tries to bind. If that fails, the key stays
            // unbound for later clips too.
            const auto [slot, isNew] = slotOf.try_emplace({track.path, track.component, track.property}, kUnbound);
            const Handle<Transform> target = isNew ? root.GetTransform().Find(track.path) : nullptr;
            if (auto property =
                    target ? AnimatedProperty::Bind(target->Owner(), track.component, track.property) : std::nullopt) {
                slot->second = static_cast<int>(m_slots.size());
                m_slots.push_back({std::move(*property), track.IsRotation()});
            }
            // Unbound tracks are entered as well, since `Add` looks slots up by the track's index.
            binding.push_back(slot->second);
        }
    }
}

void Pose::Slot::Add(const Vector4& value, float share) {
    // A quaternion and its negative are one rotation, but would cancel out.
    sum += value * (isRotation && glm::dot(sum, value) < 0 ? -share : share);
    weight += share;
}

void Pose::Add(const AnimationClip* clip, float time, float weight) {
    const auto binding = m_bindings.find(clip);
    if (binding == m_bindings.end() || weight <= 0) return;
    // A clip that has been unloaded has no tracks left.
    for (size_t track = 0; track < clip->Tracks().size(); ++track) {
        if (const int slot = binding->second[track]; slot != kUnbound)
            m_slots[slot].Add(clip->Tracks()[track].Sample(time), weight);
    }
}

void Pose::Apply() {
    for (Slot& slot : m_slots) {
        // With clips at 0.5 and 0.3, the value at binding gets the other 0.2.
        if (slot.weight < 1) slot.Add(slot.property.Rest(), 1 - slot.weight);
        // Weight and sum are both cleared before `Set` runs, as hooks may run in it.
        slot.weight = 0;
        slot.property.Set(std::exchange(slot.sum, {}));
    }
}

void SendAnimationEvents(const std::vector<AnimationEvent>& events, Handle<SceneObject> object) {
    // The handle is tested anew each time, because an event's function may destroy the object.
    for (const AnimationEvent& event : events) {
        if (object) object->SendMessage(event.function, event.argument);
    }
}

}  // namespace Engine
