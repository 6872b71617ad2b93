#include "client/framework/scriptapi/LuaHelperAudio.h"

#include <optional>

#include "client/audio/AudioInitSettings.h"
#include "client/audio/AudioManager.h"
#include "client/audio/BankManager.h"
#include "client/audio/MusicManager.h"
#include "client/audio/UISound.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/events/ScriptCallback.h"
#include "client/framework/tools/TimeTool.h"

namespace GameFramework::Tool::LuaHelper {
namespace {

namespace AudioManager = Melvane::AudioManager;
using Engine::SoundCallbackType;
using Melvane::MusicManager;
using InfoSignature = void(SoundCallbackType, const Engine::SoundCallbackInfo&);

void OnSubtitleVoice(SoundCallbackType type, const Engine::SoundCallbackInfo& info) {
    constexpr auto kEvent = LuaEventConst::SUBTITLE_PANEL_VOICE_CALLBACK;
    switch (type) {
        case SoundCallbackType::Marker:
            return Util::RaiseLuaEvent(kEvent, type, info.label);
        case SoundCallbackType::EndOfEvent:
            return Util::RaiseLuaEvent(kEvent, type);
    }
    Debug::LogError("Callback Type not march.");
}

// Only a request that loads or unloads a bank is called back by the audio layer: one that finds the bank held only
// moves its count, and one without a name or a sound engine is dropped. A script that waits for its callback before
// it goes on hears when the load under way ends, or at once when its request changes nothing.
//
// How often the bank is held, for a request that the audio layer takes; nothing for one that it drops.
std::optional<int> HoldsOn(const std::string& bankName) {
    if (!Melvane::AudioInitSettings::Initialized() || bankName.empty()) return std::nullopt;
    const auto& banks = Melvane::BankManager::LoadedBankList();
    return banks.contains(bankName) ? banks.at(bankName) : 0;
}

}  // namespace

void PlayMusic(const std::string& musicName) {
    AudioManager::PlayMusic(musicName);
}
void PlaySoundEvent(const std::string& eventName) {
    AudioManager::PlaySound(eventName);
}

void PlaySound(const std::string& key, const std::string& defaultKey) {
    if (!key.empty()) Audio::UISound::Instance().PlaySound(key, defaultKey);
}

void PlaySubtitlesPanelVoice(const std::string& eventName) {
    if (eventName.empty()) return;
    constexpr std::array kWanted{SoundCallbackType::EndOfEvent, SoundCallbackType::Marker};
    // The voice may play on across a return to login; its callbacks stay with the scripts that asked for it.
    const auto handler = Util::ForCurrentScripts<InfoSignature>(&OnSubtitleVoice);
    if (AudioManager::PlayVoice(eventName, kWanted, handler)) return;
    // One that can't be posted never ends: the panel that waits for its end hears it once the call has returned.
    Timer::TimeTool::Instance()->Delay(0, [handler] { handler(SoundCallbackType::EndOfEvent, {}); });
}

void SetMusicState(const std::string& stateGroupName, const std::string& stateName) {
    AudioManager::SetState(stateGroupName, stateName);
}

void SwitchMusic(bool turnOn) {
    AudioManager::SetMusicEnabled(turnOn);
}
void SwitchAudio(bool turnOn) {
    AudioManager::SetSoundEnabled(turnOn);
}
void SwitchVoice(bool turnOn) {
    AudioManager::SetVoiceEnabled(turnOn);
}
void SetCurrentLanguage(int languageId) {
    AudioManager::SetVoiceLanguage(static_cast<Melvane::Languages>(languageId));
}

void LoadBank(const std::string& bankName, Action loadFinishedCallback, Melvane::AudioObject source) {
    const bool loads = HoldsOn(bankName) == 0;
    AudioManager::LoadBank(bankName, loadFinishedCallback, source);
    if (!loads) Melvane::BankManager::CallWhenLoaded(bankName, std::move(loadFinishedCallback));
}

void UnloadBank(const std::string& bankName, bool useCounter, Action unloadFinishedCallback,
                Melvane::AudioObject source) {
    const std::optional<int> holds = HoldsOn(bankName);
    const bool unloads = holds > 0 && (!useCounter || holds < 2);
    AudioManager::UnloadBank(bankName, useCounter, unloadFinishedCallback, source);
    if (!unloads && unloadFinishedCallback) unloadFinishedCallback();
}

void LoadInitData() {
    AudioManager::LoadInitData();
}
void UnloadInitData() {
    AudioManager::UnloadInitData();
}

void SwitchOuterMusic(uint32_t id) {
    MusicManager::Instance().SwitchOuterMusic(id);
}
void StartMarchingMusic(int marchType) {
    StartMarching(marchType);
}
void StartMarching(int type) {
    MusicManager::Instance().StartMarching(type);
}
void EndMarching(int type) {
    MusicManager::Instance().EndMarching(type);
}

}  // namespace GameFramework::Tool::LuaHelper
