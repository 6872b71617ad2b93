#include "client/audio/AudioLog.h"

#include "engine/base/Text.h"

namespace Melvane::Tools {
namespace {

std::string NameOf(auto value, std::string_view names) {
    const auto index = static_cast<size_t>(value);
    const std::vector<std::string> list = Engine::Text::Split(names, ' ');
    return index < list.size() ? list[index] : Engine::Text::From(value);
}

}  // namespace

std::string ToString(Severity severity) {
    return NameOf(severity, kSeverityNames);
}

std::string ToString(AudioObjectType type) {
    return NameOf(type,
                  "SFX Music Voice Switch State RTPC Trigger SoundBank AudioPackage AuxBus Emitter Listener AudioState "
                  "Language Component");
}

std::string ToString(AudioAction action) {
    return NameOf(action,
                  "PostEvent StopEvent Pause Resume Mute Unmute Load Unload Reload SetValue GetValue Activate "
                  "Deactivate Register Unregister");
}

std::string ToString(AudioTriggerSource source) {
    return NameOf(source,
                  "Code InspectorAudition Initialization AnimationSound AudioListener3D AudioRoom AudioState "
                  "ButtonSound ColliderSound DropdownSound EffectSound EmitterSound EventSound LoadBank MenuSound "
                  "MusicSwitch ScrollSound SpatialAudioListener GlobalAuxSend ReverbZone SetState SetSwitch "
                  "SliderSound TimelineSound ToggleSound SoundTimelineClip");
}

}  // namespace Melvane::Tools
