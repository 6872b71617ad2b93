#include "client/audio/components/LegacyAnimationSound.h"

#include <algorithm>
#include <map>

#include "engine/motion/AnimationClip.h"
#include "engine/motion/AnimationPlayer.h"
#include "engine/scene/Fields.h"

namespace Melvane::Components {

using Engine::AnimationEvent;

const Engine::ComponentClass<LegacyAnimationSound> kRegistered;

constexpr auto kTrigger = AudioTriggerSource::AnimationSound;
constexpr std::string_view kPlay = "Play";
constexpr std::string_view kStop = "Stop";

/// A clip's event carries only the name.
static AudioEventRef ReferenceTo(const std::string& eventName) {
    AudioEventRef reference;
    reference.SetupReference(eventName, 1);
    return reference;
}

void AnimationAudioEvent::Reflect(Engine::Fields& fields) {
    fields("ClipName", ClipName);
    fields("Frame", Frame);
    fields("Action", Action, kAudioEventActionNames);
    fields("AudioEvent", AudioEvent);
}

void LegacyAnimationSound::Play(const std::string& eventName) {
    ReferenceTo(eventName).Post(Owner(), kTrigger, UnderPlayerControl());
}

void LegacyAnimationSound::Stop(const std::string& eventName) {
    if (ChannelOf(eventName) == AudioChannel::Music) return AudioManager::StopMusic(Owner(), kTrigger);
    ReferenceTo(eventName).Stop(Owner(), AudioManager::kDefaultFade, kTrigger, UnderPlayerControl());
}

void LegacyAnimationSound::Reflect(Engine::Fields& fields) {
    AudioEmitter3D::Reflect(fields);
    fields("FrameRate", FrameRate);
    fields("AudioEvents", AudioEvents);
}

bool LegacyAnimationSound::IsValid() const {
    return std::ranges::any_of(AudioEvents, &AudioEventRef::IsValid, &AnimationAudioEvent::AudioEvent);
}

void LegacyAnimationSound::OnCreate() {
    AudioEmitter3D::OnCreate();
    // An object made in the middle of a frame plays its clip in that frame's animation, before it starts: written only
    // at the start, the sounds of the clip's first moments would be missed by it. One switched off writes at its start,
    // as the clip is shared, and its events would sound for every object that plays it.
    if (Enabled()) WriteEvents();
}

void LegacyAnimationSound::OnStart() {
    AudioEmitter3D::OnStart();
    WriteEvents();
}

void LegacyAnimationSound::WriteEvents() {
    const auto player = GetComponent<Engine::AnimationPlayer>();
    if (!player || FrameRate <= 0) return;

    // A clip is shared by every object that plays it: one that holds the sound already has it from another object.
    // Asked of the clip as it was before this table wrote to it, so that a table may start and stop one sound, or
    // sound it twice, in one clip.
    std::map<const Engine::AnimationClip*, size_t> heldBefore;
    for (const AnimationAudioEvent& record : AudioEvents) {
        const auto clip = player->GetClip(record.ClipName);
        if (!clip) continue;
        const size_t held = heldBefore.try_emplace(clip.get(), clip->Events().size()).first->second;
        const auto namesIt = [&](const AnimationEvent& event) {
            return AnimationEvent::TextOf(event.argument) == record.AudioEvent.name;
        };
        if (std::any_of(clip->Events().begin(), clip->Events().begin() + static_cast<std::ptrdiff_t>(held), namesIt))
            continue;
        const std::string_view function = record.Action == AudioEventAction::Play   ? kPlay
                                          : record.Action == AudioEventAction::Stop ? kStop
                                                                                    : "";
        clip->AddEvent({static_cast<float>(record.Frame) / static_cast<float>(FrameRate), std::string(function),
                        record.AudioEvent.name});
    }
}

bool LegacyAnimationSound::OnMessage(std::string_view method, const Engine::Value& argument) {
    if (method == kPlay) Play(AnimationEvent::TextOf(argument));
    if (method == kStop) Stop(AnimationEvent::TextOf(argument));
    return method == kPlay || method == kStop;
}

}  // namespace Melvane::Components
