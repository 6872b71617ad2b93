#pragma once

#include <string>
#include <string_view>

/// The words of the audio log.
namespace Melvane::Tools {

enum class Severity { Notification, Warning, Error, None };

// clang-format off
enum class AudioObjectType {
    SFX, Music, Voice, Switch, State, RTPC, Trigger, SoundBank, AudioPackage, AuxBus, Emitter, Listener, AudioState,
    Language, Component,
};

enum class AudioAction {
    PostEvent, StopEvent, Pause, Resume, Mute, Unmute, Load, Unload, Reload, SetValue, GetValue, Activate, Deactivate,
    Register, Unregister,
};

/// Who asked for a call.
enum class AudioTriggerSource {
    Code, InspectorAudition, Initialization, AnimationSound, AudioListener3D, AudioRoom, AudioState, ButtonSound,
    ColliderSound, DropdownSound, EffectSound, EmitterSound, EventSound, LoadBank, MenuSound, MusicSwitch, ScrollSound,
    SpatialAudioListener, GlobalAuxSend, ReverbZone, SetState, SetSwitch, SliderSound, TimelineSound, ToggleSound,
    SoundTimelineClip,
};
// clang-format on

inline constexpr std::string_view kSeverityNames = "Notification Warning Error None";

/// The word at that place in a list, or else the number.
std::string NameOf(int value, std::string_view names);
std::string ToString(Severity severity);
std::string ToString(AudioObjectType type);
std::string ToString(AudioAction action);
std::string ToString(AudioTriggerSource source);

}  // namespace Melvane::Tools

namespace Melvane {

using Tools::AudioAction;
using Tools::AudioObjectType;
using Tools::AudioTriggerSource;
using Tools::Severity;

}  // namespace Melvane
