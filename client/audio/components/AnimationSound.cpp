/*
 * Turns the messages of animation events into calls to `AudioManager` on the component's own
 * object. `OnMessage` picks the method by name. Sounds and voices then pass through `Select`,
 * which decides whether and how often they play, while music and the stops go straight on. What
 * `Select` compares with is the state last given to `SetAnimationState`, the voice language or the
 * animator's own state.
 */
#include "client/audio/components/AnimationSound.h"

#include <utility>

#include "client/audio/MvEngineHelper.h"
#include "engine/base/Text.h"
#include "engine/motion/AnimationPlayer.h"
#include "engine/motion/Animator.h"

namespace Melvane::Components {

namespace {

using Engine::AnimationEvent;

const Engine::ComponentClass<AnimationSound> kRegistered;
constexpr auto kTrigger = AudioTriggerSource::AnimationSound;

// The state's number picks the word, so the enum and `kAnimationAudioStateNames` must keep the
// same order.
std::string NameOf(AnimationAudioState state) {
    return Tools::NameOf(static_cast<int>(state), kAnimationAudioStateNames);
}

}  // namespace

void AnimationSound::PlaySound(const Engine::Value& event) {
    for (const std::string& name : Select(event, static_cast<int>(m_animationAudioState))) DoPlaySound(name);
}

void AnimationSound::PlayVoice(const Engine::Value& event) {
    for (const std::string& name : Select(event, static_cast<int>(AudioManager::VoiceLanguage()))) DoPlayVoice(name);
}

void AnimationSound::PlayMusic(const std::string& eventName) {
    AudioManager::PlayMusic(eventName, Owner(), kTrigger);
}

void AnimationSound::StopSound(const std::string& eventName) {
    // Names the variant in the same way as `DoPlaySound`, or the stop could miss the event that
    // was started.
    AudioManager::StopSound(SoundVariant(eventName, UnderPlayerControl()), Owner(), AudioManager::kDefaultFade,
                            kTrigger);
}

void AnimationSound::StopVoice(const std::string& eventName) {
    AudioManager::StopVoice(eventName, AudioManager::kDefaultFade, Owner(), kTrigger);
}
void AnimationSound::StopMusic(const std::string& /*eventName*/) {
    // The event's text plays no part here: the call names the object alone.
    AudioManager::StopMusic(Owner(), kTrigger);
}
void AnimationSound::DoPlaySound(const std::string& eventName) {
    AudioManager::PlaySound(SoundVariant(eventName, UnderPlayerControl()), Owner(), kTrigger);
}
void AnimationSound::DoPlayVoice(const std::string& eventName) {
    AudioManager::PlayVoice(eventName, Owner(), kTrigger);
}

void AnimationSound::SetAnimationState(AnimationAudioState state) {
    // The new state is stored in any case; setting the same one again just isn't reported.
    if (std::exchange(m_animationAudioState, state) == state) return;
    MvEngineHelper::DebugToProfiler(Severity::Notification, AudioObjectType::AudioState, AudioTriggerSource::AudioState,
                                    AudioAction::SetValue, NameOf(state), Owner());
}

bool AnimationSound::IsValid() const {
    return GetComponent<Engine::Animator>() || GetComponent<Engine::AnimationPlayer>();
}

bool AnimationSound::OnMessage(std::string_view method, const Engine::Value& argument) {
    // Sounds and voices take the whole argument instead of this text, because `Select` also needs
    // its integer.
    const std::string text = AnimationEvent::TextOf(argument);
    if (method == "PlaySound") {
        PlaySound(argument);
    } else if (method == "PlayVoice") {
        PlayVoice(argument);
    } else if (method == "PlayMusic") {
        PlayMusic(text);
    } else if (method == "StopSound") {
        StopSound(text);
    } else if (method == "StopVoice") {
        StopVoice(text);
    } else if (method == "StopMusic") {
        StopMusic(text);
    } else {
        // Tells the sender that the message is none of the six handled here.
        return false;
    }
    return true;
}

std::vector<std::string> AnimationSound::Select(const Engine::Value& event, int current) const {
    const std::vector<std::string> parts = Engine::Text::Split(AnimationEvent::TextOf(event), '.');
    if (parts.size() == 1) {
        const int64_t wanted = AnimationEvent::IntegerOf(event);
        // The vector holds the name once or not at all. With the integer 2, "Step" plays in
        // `WalkIn`, whose number is 1, but not in `Walk`, whose number is 0.
        return std::vector(wanted == 0 || wanted - 1 == current ? 1 : 0, parts.front());
    }
    const auto animator = GetComponent<Engine::Animator>();
    const auto matches = std::count_if(parts.begin() + 1, parts.end(), [&](const std::string& part) {
        // For "Step.Walk.Run", the state `Walk` with an animator in "Run" gives two matches, so
        // "Step" plays twice. `current` isn't used in this form, so the parts of a voice are
        // compared with the animation state as well, not with the language. An object without an
        // animator can match by `m_animationAudioState` alone.
        return part == NameOf(m_animationAudioState) || (animator && animator->EventState().IsName(part));
    });
    return std::vector(matches, parts.front());
}

}  // namespace Melvane::Components
