/*
 * Sets states and switches and posts events on an animator's object when an animation state is
 * entered and left, and tells the object's `AnimationSound` which state it is in. Entering has to
 * come before leaving, because `OnStateExit` works with the emitter and the `AnimationSound` that
 * `OnStateEnter` stored.
 */
#include "client/audio/components/AudioState.h"

#include "engine/motion/Animator.h"
#include "engine/scene/Fields.h"

namespace Melvane::Components {

const Engine::DataClass<AudioState> kRegistered;

constexpr auto kTrigger = AudioTriggerSource::AudioState;

bool AudioState::IsValid() const {
    return AnyValid(EnterEvents, ExitEvents, EnterSwitches, ExitSwitches, EnterStates, ExitStates) ||
           AnimationAudioState != AnimationAudioState::None;
}

void AudioState::Reflect(Engine::Fields& fields) {
    fields("EnterEvents", EnterEvents);
    fields("ExitEvents", ExitEvents);
    fields("EnterSwitches", EnterSwitches);
    fields("ExitSwitches", ExitSwitches);
    fields("EnterStates", EnterStates);
    fields("ExitStates", ExitStates);
    fields("AnimationAudioState", AnimationAudioState, kAnimationAudioStateNames);
    fields("ResetStateOnExit", ResetStateOnExit);
}

void AudioState::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&) {
    // Looked up again at each entry for as long as none is found.
    if (!m_animationSound) m_animationSound = animator.GetComponent<AnimationSound>();
    m_emitter = animator.Owner();
    // States and switches go ahead of the events, so that these are posted with the new values in
    // place.
    for (const StateRef& state : EnterStates) state.SetValue(m_emitter, kTrigger);
    for (const SwitchRef& value : EnterSwitches) value.SetValue(m_emitter, kTrigger);
    MvComponent::PostEvents(EnterEvents, kTrigger, m_emitter);
    if (m_animationSound) m_animationSound->SetAnimationState(AnimationAudioState);
}

void AudioState::OnStateExit(Engine::Animator&, const Engine::AnimatorStateInfo&) {
    for (const StateRef& state : ExitStates) state.SetValue(m_emitter, kTrigger);
    for (const SwitchRef& value : ExitSwitches) value.SetValue(m_emitter, kTrigger);
    // Before the exit events: the other way round, an event in both lists would be stopped just
    // after it was posted.
    for (const AudioEventRefExt& event : EnterEvents) event.StopIfAsked(m_emitter, kTrigger);
    MvComponent::PostEvents(ExitEvents, kTrigger, m_emitter);
    if (ResetStateOnExit && m_animationSound) m_animationSound->SetAnimationState(AnimationAudioState::None);
}

}  // namespace Melvane::Components
