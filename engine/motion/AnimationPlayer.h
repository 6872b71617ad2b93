#pragma once

#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/motion/AnimationClip.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class Pose;

/// Plays one clip of a list at a time on its object and those below it, with no states and no blending.
class AnimationPlayer : public Behaviour {
public:
    void SetClips(std::vector<std::shared_ptr<AnimationClip>> clips);
    /// Null when it has none of that name.
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;

    /// From the start; with no name, the first clip. False when there is no such clip.
    bool Play(std::string_view name = {});
    /// Leaves the object as it stands.
    void Stop() { m_current.reset(); }
    bool IsPlaying() const { return m_current != nullptr; }

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    /// At the end of a clip, and of each of its loops.
    Event<> completed;
    /// The first clip starts whenever its object becomes active.
    bool playOnActivation = true;

private:
    void Step();

    std::vector<std::shared_ptr<AnimationClip>> m_clips;
    std::shared_ptr<Pose> m_pose;
    std::shared_ptr<AnimationClip> m_current;
    double m_played = 0;
    bool m_isNew = false;
    bool m_isJustActivated = true;
};

}  // namespace Engine
