#pragma once

#include "client/audio/components/AudioEmitter3D.h"

namespace Melvane::Components {

struct AnimationAudioEvent {
    /// The action takes no part.
    bool operator==(const AnimationAudioEvent& other) const {
        return AudioEvent.Equals(other.AudioEvent) && ClipName == other.ClipName && Frame == other.Frame;
    }
    void Reflect(Engine::Fields& fields);

    std::string ClipName;
    int32_t Frame = 0;
    AudioEventAction Action = AudioEventAction::Play;
    AudioEventRef AudioEvent;
};

/// Gives sounds to the clips of its object's `AnimationPlayer`, by writing events into them when it comes to life
/// switched on, and again when it starts. Clips are shared, so each takes at most one event for any one sound.
class LegacyAnimationSound : public AudioEmitter3D {
public:
    /// What those events call.
    void Play(const std::string& eventName);
    void Stop(const std::string& eventName);

    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override;
    void OnCreate() override;
    void OnStart() override;
    bool OnMessage(std::string_view method, const Engine::Value& argument) override;

    /// Nothing is written unless it is positive.
    int32_t FrameRate = 30;
    std::vector<AnimationAudioEvent> AudioEvents;

private:
    /// Those that a clip has already are passed over, so a second call writes only what has been added meanwhile.
    void WriteEvents();
};

}  // namespace Melvane::Components
