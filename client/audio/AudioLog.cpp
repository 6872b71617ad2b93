/*
 * Turns the enums of the audio log into words by using an enumerator's number as an index into a
 * space-separated list. The lists must keep the order of the enums: a word left out or moved gives
 * wrong names without any error.
 */
#include "client/audio/AudioLog.h"

#include "engine/base/Text.h"

namespace Melvane::Tools {

std::string NameOf(int value, std::string_view names) {
    const std::vector<std::string> list = Engine::Text::Split(names, ' ');
    // With kSeverityNames, 2 gives "Error", while 4 and -1 lie outside the four words and come
    // back as "4" and "-1".
    return value >= 0 && value < std::ssize(list) ? list[value] : std::to_string(value);
}

std::string ToString(Severity severity) {
    return NameOf(static_cast<int>(severity), kSeverityNames);
}

std::string ToString(AudioObjectType type) {
    // Adjacent literals are joined as they stand, so the space at the end of a line keeps its last
    // word apart from the next line's first.
    return NameOf(static_cast<int>(type),
                  "SFX Music Voice Switch State RTPC Trigger SoundBank AudioPackage AuxBus Emitter Listener AudioState "
                  "Language Component");
}

std::string ToString(AudioAction action) {
    return NameOf(static_cast<int>(action),
                  "PostEvent StopEvent Pause Resume Mute Unmute Load Unload Reload SetValue GetValue Activate "
                  "Deactivate Register Unregister");
}

std::string ToString(AudioTriggerSource source) {
    return NameOf(static_cast<int>(source),
                  "Code InspectorAudition Initialization AnimationSound AudioListener3D AudioRoom AudioState "
                  "ButtonSound ColliderSound DropdownSound EffectSound EmitterSound EventSound LoadBank MenuSound "
                  "MusicSwitch ScrollSound SpatialAudioListener GlobalAuxSend ReverbZone SetState SetSwitch "
                  "SliderSound TimelineSound ToggleSound SoundTimelineClip");
}

}  // namespace Melvane::Tools
