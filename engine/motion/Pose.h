#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/motion/AnimatedProperty.h"
#include "engine/motion/AnimationClip.h"

namespace Engine {

/// Blends a fixed set of clips onto one tree of objects. Whatever any of them drives is written at every `Apply`, with
/// its value at binding where weight is lacking, so nothing that a script does to a bone builds up over frames.
class Pose {
public:
    /// The caller keeps the clips. Tracks whose object or property is missing are left out.
    Pose(SceneObject& root, const std::vector<std::shared_ptr<AnimationClip>>& clips);

    /// The weights between two calls of `Apply` should add up to no more than 1.
    void Add(const AnimationClip* clip, float time, float weight);
    /// Hooks may run in it, so the caller must keep the pose alive.
    void Apply();

private:
    struct Slot {
        AnimatedProperty property;
        bool isRotation = false;
        Vector4 sum{};
        float weight = 0;

        void Add(const Vector4& value, float share);
    };

    static constexpr int kUnbound = -1;

    std::vector<Slot> m_slots;
    /// The slot of each of a clip's tracks.
    std::map<const AnimationClip*, std::vector<int>> m_bindings;
};

/// Calls each event's function on the object, for as long as that lives.
void SendAnimationEvents(const std::vector<AnimationEvent>& events, Handle<SceneObject> object);

}  // namespace Engine
