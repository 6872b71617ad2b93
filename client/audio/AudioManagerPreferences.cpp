// Muting, pausing and the player's switches and volumes of sound, voice and music, kept as preferences.
#include "client/audio/AudioInitSettings.h"
#include "client/audio/AudioManager.h"
#include "client/audio/BankManager.h"
#include "client/audio/GlobalAudioEmitter.h"
#include "client/audio/MvEngineHelper.h"
#include "client/audio/SoundHost.h"
#include "engine/base/Text.h"
#include "engine/system/Preferences.h"

namespace Melvane {

// The result is also the language name given to the sound engine, so a changed spelling here
// changes which language is asked for.
std::string ToString(Languages language) {
    return language == Languages::English ? "English"
           : language == Languages::Max   ? "Max"
                                          : Engine::Text::From(language);
}

}  // namespace Melvane

namespace Melvane::AudioManager {
namespace {

namespace Preferences = Engine::Preferences;

constexpr std::string_view kLanguageKey = "VOICE_LANGUAGE";
constexpr float kFullVolume = 100;

/// One of the three kinds of sound that the player can switch off and turn down.
struct Channel {
    AudioObjectType type;
    std::string_view enabledKey, onEvent, offEvent;
    std::string_view volumeKey, volumeParameter;

    // A key that was never stored reads as 1, so a channel starts switched on; a stored value
    // other than 1 counts as off.
    bool Enabled() const { return Preferences::GetInt(enabledKey, 1) == 1; }
    float Volume() const { return Preferences::GetFloat(volumeKey, kFullVolume); }
    // Tells the sound engine alone and leaves the preference as it is, which lets muting silence a
    // channel without losing the player's choice.
    void Post(bool on) const {
        Sound().PostEvent(on ? onEvent : offEvent, SoundId(GlobalAudioEmitter::GlobalObject()));
    }

    void SetEnabled(bool on) const {
        if (Enabled() == on) return;
        Post(on);
        Preferences::SetInt(enabledKey, on);
        MvEngineHelper::DebugToProfiler(Severity::Notification, type, kCode,
                                        on ? AudioAction::Activate : AudioAction::Deactivate, on ? onEvent : offEvent);
    }

    void SetVolume(float volume) const {
        // Before initialization the new volume is not stored either: a call with 40 then leaves
        // Volume() at its old value, or at 100 if none was ever stored.
        if (!AudioInitSettings::Initialized()) return;
        Sound().SetParameter(volumeParameter, volume);
        Preferences::SetFloat(volumeKey, volume);
    }
};

// The strings are filled in by position: enabled key, on event, off event, volume key, volume
// parameter. Two swapped ones would still compile.
constexpr Channel kSound{AudioObjectType::SFX, "AUDIO_SOUND", "Sound_On", "Sound_Off", "SOUND_VOLUME", "Sound_Volume"};
constexpr Channel kVoice{AudioObjectType::Voice, "AUDIO_VOICE", "Voice_On", "Voice_Off",
                         "VOICE_VOLUME",         "Voice_Volume"};
constexpr Channel kMusic{AudioObjectType::Music, "AUDIO_MUSIC", "Music_On", "Music_Off",
                         "MUSIC_VOLUME",         "Music_Volume"};
constexpr std::array kChannels{kSound, kVoice, kMusic};

// Skips what the player has switched off. With voice off, muting posts Sound_Off and Music_Off,
// and unmuting posts Sound_On and Music_On, so voice stays off.
void PostForEnabledChannels(bool on) {
    if (!AudioInitSettings::Initialized()) return;
    for (const Channel& channel : kChannels) {
        if (channel.Enabled()) channel.Post(on);
    }
}

}  // namespace

void MuteAudio() {
    PostForEnabledChannels(false);
}
void UnmuteAudio() {
    PostForEnabledChannels(true);
}

// The sound engine itself ignores these before start-up.
void PauseAudio() {
    Sound().Suspend();
}
void ResumeAudio() {
    Sound().WakeUp();
}
void StartCustomMusic() {
    // Works beside the music channel: neither its events nor its preferences are touched, so
    // MusicEnabled() and MusicVolume() answer as before.
    Sound().SetBackgroundMusicMuted(true);
}
void EndCustomMusic() {
    Sound().SetBackgroundMusicMuted(false);
}

bool SoundEnabled() {
    return kSound.Enabled();
}
bool VoiceEnabled() {
    return kVoice.Enabled();
}
bool MusicEnabled() {
    return kMusic.Enabled();
}

void SetSoundEnabled(bool enabled) {
    kSound.SetEnabled(enabled);
}

void SetVoiceEnabled(bool enabled) {
    if (AudioInitSettings::Initialized()) kVoice.SetEnabled(enabled);
}

void SetMusicEnabled(bool enabled) {
    if (AudioInitSettings::Initialized()) kMusic.SetEnabled(enabled);
}

float SoundVolume() {
    return kSound.Volume();
}
float VoiceVolume() {
    return kVoice.Volume();
}
float MusicVolume() {
    return kMusic.Volume();
}
void SetSoundVolume(float volume) {
    kSound.SetVolume(volume);
}
void SetVoiceVolume(float volume) {
    kVoice.SetVolume(volume);
}
void SetMusicVolume(float volume) {
    kMusic.SetVolume(volume);
}

Languages VoiceLanguage() {
    // Stored as the enumerator's number, so renumbering Languages would give saved preferences
    // another meaning.
    return static_cast<Languages>(Preferences::GetInt(kLanguageKey));
}

void SetVoiceLanguage(Languages language) {
    if (!AudioInitSettings::Initialized() || language == VoiceLanguage()) return;
    Preferences::SetInt(kLanguageKey, static_cast<int>(language));
    // Has to come before RefreshVoiceBanks(), which unloads the voice banks and loads them again:
    // in the other order they would be loaded for the old language.
    Sound().SetLanguage(ToString(language));
    MvEngineHelper::DebugToProfiler(Severity::Notification, AudioObjectType::Language, kCode, AudioAction::SetValue,
                                    ToString(language));
    BankManager::RefreshVoiceBanks();
}

void LoadPreferenceSettings() {
    if (!AudioInitSettings::Initialized()) return;
    // Posts the stored state directly, as SetEnabled() would find the preference unchanged and
    // post nothing.
    for (const Channel& channel : kChannels) channel.Post(channel.Enabled());
    for (const Channel& channel : kChannels) Sound().SetParameter(channel.volumeParameter, channel.Volume());
}

void LoadLanguageSettings() {
    if (!AudioInitSettings::Initialized()) return;
    SetVoiceLanguage(Languages::English);
    const std::string name = ToString(VoiceLanguage());
    // SetVoiceLanguage() returns before it reaches the sound engine when the language is already
    // the stored one, so the name is sent here in either case.
    MvEngineHelper::DebugResult(Sound().SetLanguage(name), AudioObjectType::Language,
                                AudioTriggerSource::Initialization, AudioAction::SetValue, name);
}

}  // namespace Melvane::AudioManager
