#pragma once

#include "client/audio/components/AnimationSound.h"
#include "engine/motion/AnimatorController.h"

namespace Melvane::Components {

/// Attached to a state of an animator: sets and posts on the animator's object as the state is entered and left.
class AudioState : public Engine::StateBehaviour {
public:
    bool IsValid() const;

    void Reflect(Engine::Fields& fields) override;
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& info) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& info) override;
    /// An animator whose object is destroyed or put away in the middle of the state has left it: a loop that it
    /// started on the global emitter would otherwise play on for good, and its exit states would never be set.
    void OnStateAbandoned(Engine::Animator& animator, const Engine::AnimatorStateInfo& info) override {
        OnStateExit(animator, info);
    }

    std::vector<AudioEventRefExt> EnterEvents;
    std::vector<AudioEventRef> ExitEvents;
    std::vector<SwitchRef> EnterSwitches;
    std::vector<SwitchRef> ExitSwitches;
    std::vector<StateRef> EnterStates;
    std::vector<StateRef> ExitStates;
    /// For the object's `AnimationSound`, which goes back to `None` only with `ResetStateOnExit`.
    Components::AnimationAudioState AnimationAudioState = Components::AnimationAudioState::None;
    bool ResetStateOnExit = false;

private:
    AudioObject m_emitter;
    Engine::Handle<AnimationSound> m_animationSound;
};

}  // namespace Melvane::Components
