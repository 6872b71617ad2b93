#pragma once

#include <memory>
#include <set>

#include "engine/motion/AnimatorController.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class Pose;

/// Plays a controller's states on its object and those below it, after the updates of each frame. Bones are ordinary
/// transforms: what a late update does to them is drawn, and undone in the next frame.
///
/// Disabling it holds it still; deactivating its object makes it start afresh. Clip events go to the components of its
/// object, through `Component::OnMessage`.
class Animator : public Behaviour {
public:
    const std::shared_ptr<AnimatorController>& Controller() const { return m_controller; }
    void SetController(std::shared_ptr<AnimatorController> controller);
    /// The controller's, or none.
    std::vector<std::shared_ptr<AnimationClip>> Clips() const;
    /// In seconds; 0 when there is no such clip.
    float ClipLength(std::string_view clipName) const;

    /// There is one layer, 0, and -1 means any.
    bool HasState(int layer, std::string_view state) const;
    /// Cuts to a state at the next step, starting it again if it is the present one. An unknown state is logged.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    /// The state that is playing, or being faded to.
    AnimatorStateInfo CurrentState() const;
    /// While a clip's event is being sent, the state that the clip plays in; otherwise the current one.
    AnimatorStateInfo EventState() const { return m_eventState.value_or(CurrentState()); }

    /// A trigger stays set until a transition uses it.
    void SetTrigger(std::string_view name) { m_triggers.emplace(name); }
    void ResetTrigger(std::string_view name) { m_triggers.erase(std::string(name)); }
    void SetBool(std::string_view name, bool value);

    float Speed() const { return m_speed; }
    /// One that is no number, or endless, would hold the time there for good: it is refused with a warning.
    void SetSpeed(float speed);
    /// Whether it ignores the time scale.
    bool Unscaled() const { return m_unscaled; }
    void SetUnscaled(bool unscaled) { m_unscaled = unscaled; }

    /// One step, now. With 0 it only poses the object. Does nothing from inside its own events.
    void Update(float seconds);

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playback {
        size_t state = 0;
        /// Seconds of the clip.
        double played = 0;
        float fade = 0;
        /// How far it has taken over from those before it.
        float blend = 1;
        bool isNew = true;
    };

    /// What a step owes to other code. It runs once the animator is consistent again.
    using Callbacks = std::vector<std::function<void()>>;
    using Hook = void (StateBehaviour::*)(Animator&, const AnimatorStateInfo&);

    void Bind();
    void Restart();
    void Enter(Playback playback, Callbacks& callbacks);
    void Advance(Playback& playback, float seconds, Callbacks& callbacks);
    void DropFaded(Callbacks& callbacks);
    const AnimatorController::Transition* DueTransition(float timeBefore) const;
    bool Holds(const AnimatorController::Transition& transition, float timeBefore) const;
    void Tell(const Playback& playback, Hook hook, Callbacks& callbacks);
    void ApplyPose();
    AnimatorStateInfo InfoOf(const Playback& playback) const;
    float LengthOf(size_t state) const;
    float NormalizedTimeOf(const Playback& playback) const {
        return static_cast<float>(playback.played / LengthOf(playback.state));
    }

    std::shared_ptr<AnimatorController> m_controller;
    float m_speed = 1;
    bool m_unscaled = false;

    std::shared_ptr<Pose> m_pose;
    /// By state.
    std::vector<std::vector<std::shared_ptr<StateBehaviour>>> m_behaviours;
    /// The current state comes last.
    std::vector<Playback> m_playing;
    std::optional<Playback> m_requested;
    std::set<std::string, std::less<>> m_triggers;
    std::set<std::string, std::less<>> m_bools;
    std::optional<AnimatorStateInfo> m_eventState;
    bool m_isStepping = false;
};

}  // namespace Engine
