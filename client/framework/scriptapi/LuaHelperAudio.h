#pragma once

#include <cstdint>
#include <string>

#include "client/audio/AudioObject.h"
#include "client/framework/events/Action.h"

/// Sound for the scripts. Empty names are ignored.
namespace GameFramework::Tool::LuaHelper {

void PlayMusic(const std::string& musicName);
void PlaySoundEvent(const std::string& eventName);
/// By keys of the table "sound_event".
void PlaySound(const std::string& key, const std::string& defaultKey);
/// Raises `SUBTITLE_PANEL_VOICE_CALLBACK` with 4 and the label at each marker, and with 1 at the end.
void PlaySubtitlesPanelVoice(const std::string& eventName);
void SetMusicState(const std::string& stateGroupName, const std::string& stateName);

void SwitchMusic(bool turnOn);
void SwitchAudio(bool turnOn);
void SwitchVoice(bool turnOn);
/// Of the voices.
void SetCurrentLanguage(int languageId);

void LoadBank(const std::string& bankName, Action loadFinishedCallback, Melvane::AudioObject source);
void UnloadBank(const std::string& bankName, bool useCounter, Action unloadFinishedCallback,
                Melvane::AudioObject source);
void LoadInitData();
void UnloadInitData();

void SwitchOuterMusic(uint32_t id);
void StartMarchingMusic(int marchType);
void StartMarching(int type);
void EndMarching(int type);

}  // namespace GameFramework::Tool::LuaHelper
