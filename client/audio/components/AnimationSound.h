#pragma once

#include "client/audio/components/AudioEmitter3D.h"

namespace Melvane::Components {

enum class AnimationAudioState { Walk, WalkIn, None };
inline constexpr std::string_view kAnimationAudioStateNames = "Walk WalkIn None";

/// Makes the sounds that the clips of its object ask for. An event's function is one of the six below, and its text
/// names the sound.
class AnimationSound : public AudioEmitter3D {
public:
    /// "Step" plays if the event's integer is 0, or is one more than the number of the state (for a voice, the
    /// language). "Step.Walk.Run" plays "Step" once for each later part that names the state or the animator's.
    void PlaySound(const Engine::Value& event);
    void PlayVoice(const Engine::Value& event);
    void PlayMusic(const std::string& eventName);
    void StopSound(const std::string& eventName);
    void StopVoice(const std::string& eventName);
    void StopMusic(const std::string& eventName);

    void DoPlaySound(const std::string& eventName);
    void DoPlayVoice(const std::string& eventName);
    void SetAnimationState(AnimationAudioState state);

    bool IsValid() const override;
    bool OnMessage(std::string_view method, const Engine::Value& argument) override;

private:
    /// The name to play, as many times as it is to be played.
    std::vector<std::string> Select(const Engine::Value& event, int current) const;

    AnimationAudioState m_animationAudioState = AnimationAudioState::Walk;
};

}  // namespace Melvane::Components
