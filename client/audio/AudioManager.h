#pragma once

#include <span>
#include <string>
#include <string_view>

#include "client/audio/AudioLog.h"
#include "client/audio/AudioObject.h"
#include "client/framework/events/Action.h"
#include "engine/sound/SoundTypes.h"

namespace Melvane {

enum class Languages : int { English, Max };

/// The name of a language, or its number when it has none.
std::string ToString(Languages language);

}  // namespace Melvane

/// The one door through which the client plays sound (docs/sound.md). Main thread only.
///
/// Nothing here throws. A call before start-up or with an empty name does nothing, and whatever the sound engine
/// refuses becomes a line in the log. An object called `source` or `triggerFrom` only names the caller in that line.
///
/// Spread over AudioManager.cpp and AudioManagerPreferences.cpp (muting and the player's settings).
namespace Melvane::AudioManager {

using GameFramework::Action;
using InfoAction = Engine::Delegate<void(Engine::SoundCallbackType, const Engine::SoundCallbackInfo&)>;
using CallbackTypes = std::span<const Engine::SoundCallbackType>;

inline constexpr std::string_view VoicePlayStart = "Voice_Play_Start";
inline constexpr std::string_view VoicePlayEnd = "Voice_Play_End";
inline constexpr float kDefaultFade = 0.2f;
inline constexpr AudioTriggerSource kCode = AudioTriggerSource::Code;

/// While it is set, audio components destroy themselves.
bool DisableSoundEngine();
void SetDisableSoundEngine(bool disabled);

/// Does nothing for the music that was posted last.
void PlayMusic(std::string_view eventName, AudioObject triggerFrom = nullptr, AudioTriggerSource trigger = kCode);
void PlayMusic(std::string_view eventName, Engine::SoundCallbackType callbackType, Action callbackAction);
void PlayMusic(std::string_view eventName, CallbackTypes callbackTypes, InfoAction callbackAction);
void PlayLastMusic(AudioObject source = nullptr, AudioTriggerSource trigger = kCode);
void StopMusic(AudioObject source = nullptr, AudioTriggerSource trigger = kCode);

/// On `soundSource` if that is a registered emitter, else on the global one.
void PlaySound(std::string_view eventName, AudioObject soundSource = nullptr, AudioTriggerSource trigger = kCode);
void PlaySound(std::string_view eventName, Engine::SoundCallbackType callbackType, Action callbackAction,
               AudioObject soundSource = nullptr);
void PlaySound(std::string_view eventName, CallbackTypes callbackTypes, InfoAction callbackAction,
               AudioObject soundSource = nullptr);
/// A fade in seconds as the sound engine takes it: whole milliseconds, 0 to 10000. Not a number is 0.
int FadeMilliseconds(float seconds);

/// Fades are in seconds, and at most 10.
void StopSound(std::string_view eventName, AudioObject soundSource = nullptr, float fadeOutTime = kDefaultFade,
               AudioTriggerSource trigger = kCode);

void PlayVoice(std::string_view eventName, AudioObject triggerFrom = nullptr, AudioTriggerSource trigger = kCode);
void PlayVoice(std::string_view eventName, Engine::SoundCallbackType callbackType, Action callbackAction);
/// False when the voice was not posted, so that its callbacks will never come.
bool PlayVoice(std::string_view eventName, CallbackTypes callbackTypes, InfoAction callbackAction);
/// For these an empty name means the voice that was posted last.
void PauseVoice(std::string_view eventName = {}, float fadeOutTime = kDefaultFade);
void ResumeVoice(std::string_view eventName = {}, float fadeInTime = kDefaultFade);
void StopVoice(std::string_view eventName = {}, float fadeInTime = kDefaultFade, AudioObject triggerFrom = nullptr,
               AudioTriggerSource trigger = kCode);
void ExecuteActionOnVoice(std::string_view eventName, Engine::SoundAction action, AudioAction loggedAs, float fadeTime,
                          AudioObject triggerFrom, AudioTriggerSource trigger);
void StartVoicePlay();
void EndVoicePlay();

void SetState(std::string_view stateGroup, std::string_view state, AudioObject source = nullptr,
              AudioTriggerSource trigger = kCode);
/// "Group/State".
void SetState(std::string_view stateInfo, AudioObject source = {}, AudioTriggerSource trigger = kCode);
/// Empty for a group that was never set.
std::string GetState(std::string_view stateGroup);
void ResetLastState(std::string_view stateGroup, AudioObject source = nullptr, AudioTriggerSource trigger = kCode);
/// Moves on each time that a bank is loaded or unloaded. A state that the banks refused is refused again until it has
/// moved, so a caller that asks every frame can wait for it instead of filling the log.
uint64_t BankChanges();

void SetSwitch(std::string_view switchGroup, std::string_view switchName, AudioObject emitter = nullptr,
               AudioTriggerSource trigger = kCode);
/// "Group/Switch".
void SetSwitch(std::string_view switchInfo, AudioObject emitter = {});
/// For `emitter` if that is registered, else globally.
void SetRTPCValue(std::string_view parameterName, float value, AudioObject emitter = nullptr,
                  AudioTriggerSource trigger = kCode);
void PostTrigger(std::string_view triggerName, AudioObject emitter = nullptr, AudioTriggerSource trigger = kCode);

/// See `BankManager`.
void LoadBank(const std::string& bankName, Action loadFinishedCallback = {}, AudioObject source = nullptr,
              AudioTriggerSource trigger = kCode);
void UnloadBank(const std::string& bankName, bool useCounter = true, Action unloadFinishedCallback = {},
                AudioObject source = nullptr, AudioTriggerSource trigger = kCode);
void LoadInitData();
void UnloadInitData();

/// Silences, and brings back, the channels that the player has on, leaving the preferences alone.
void MuteAudio();
void UnmuteAudio();
/// For an application that goes to the background and returns.
void PauseAudio();
void ResumeAudio();
/// The player's own music takes the place of the game's.
void StartCustomMusic();
void EndCustomMusic();

// The player's preferences. Only `SetSoundEnabled` stores anything before start-up.
bool SoundEnabled();
void SetSoundEnabled(bool enabled);
bool VoiceEnabled();
void SetVoiceEnabled(bool enabled);
bool MusicEnabled();
void SetMusicEnabled(bool enabled);
/// 100 is full volume. Values are not clamped.
float SoundVolume();
void SetSoundVolume(float volume);
float VoiceVolume();
void SetVoiceVolume(float volume);
float MusicVolume();
void SetMusicVolume(float volume);
Languages VoiceLanguage();
void SetVoiceLanguage(Languages language);

// For start-up.
void LoadPreferenceSettings();
void LoadLanguageSettings();

}  // namespace Melvane::AudioManager
