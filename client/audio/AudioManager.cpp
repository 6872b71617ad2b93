/*
 * Checks requests for sound, passes them to the sound engine and logs the outcome. The overloads
 * for music, voice and effects meet in Post, which picks the target object and sends the event;
 * PostMusic and PostVoice add a memory of what was posted. That memory and the record of states
 * live in one singleton, changed mostly after the engine has accepted a request, and later calls
 * such as PlayLastMusic, PauseVoice and ResetLastState depend on it.
 */
#include "client/audio/AudioManager.h"

#include <map>
#include <utility>

#include "client/audio/AudioInitSettings.h"
#include "client/audio/BankManager.h"
#include "client/audio/EmitterManager.h"
#include "client/audio/GlobalAudioEmitter.h"
#include "client/audio/MvAssetLoader.h"
#include "client/audio/MvEngineHelper.h"
#include "client/audio/SoundHost.h"
#include "client/framework/boot/Singleton.h"
#include "engine/base/Text.h"

namespace Melvane::AudioManager {
namespace {

using Engine::SoundResult;
using MvEngineHelper::DebugResult;
using MvEngineHelper::DebugToProfiler;
using Type = AudioObjectType;

// Stands for the previous state of a group that is set for the first time, and is what
// ResetLastState sets for a group without a record.
constexpr std::string_view kNoState = "None";
constexpr float kLongestFadeMilliseconds = 10'000;

// The music and voice fields hold event names, not playing sounds. The maps go from state group to
// state, and std::less<> lets them be searched with a string_view without building a string.
struct State : GameFramework::Singleton<State> {
    bool disableSoundEngine = false;
    std::string lastPlayedMusic;
    std::string currentPlayingMusic;
    std::string currentPlayingVoice;
    std::map<std::string, std::string, std::less<>> currentStates;
    std::map<std::string, std::string, std::less<>> lastStates;
};

/// What a caller wants to hear back from a post.
struct Reply {
    // The callback types wanted, as bits; 0 asks for none.
    uint32_t mask = 0;
    Engine::SoundCallback callback;
};

// Wraps an action without parameters so that it fits the engine's callback, dropping the type and
// the info.
Reply CallbackSimple(Engine::SoundCallbackType type, Action action) {
    return {static_cast<uint32_t>(type), [action = std::move(action)](auto, const auto&) { action(); }};
}

Reply CallbackWithInfo(CallbackTypes types, InfoAction action) {
    Reply reply{0, [action = std::move(action)](auto type, const auto& info) { action(type, info); }};
    // Adding works like a bitwise OR only while each type is a bit of its own and is listed once:
    // a type of value 4 given twice would add up to 8, another bit. The span is read here and not
    // kept, so the caller's array need not outlive the call.
    for (const auto type : types) reply.mask += static_cast<uint32_t>(type);
    return reply;
}

// The gate for calls that need a name. A call that fails it ends without a log line, and its
// callback is never called.
bool Accepts(std::string_view name) {
    return AudioInitSettings::Initialized() && !name.empty();
}
Engine::SoundObjectId Global() {
    return SoundId(GlobalAudioEmitter::GlobalObject());
}
bool IsEmitter(const AudioObject& object) {
    return object && EmitterManager::IsObjectRegistered(object);
}
// An object that is null or not registered as an emitter falls back to the global object, so its
// sound is still sent.
Engine::SoundObjectId TargetFor(const AudioObject& object) {
    return IsEmitter(object) ? SoundId(object) : Global();
}

/// The two sides of "Group/Value", trimmed.
std::optional<std::pair<std::string, std::string>> SplitGroup(std::string_view text) {
    // "Weather / Rain" gives "Weather" and "Rain"; a text with no slash, or with two as in
    // "A/B/C", gives nothing.
    const auto parts = Engine::Text::Split(text, '/');
    if (parts.size() != 2) return std::nullopt;
    return std::pair(std::string(Engine::Text::Trim(parts[0])), std::string(Engine::Text::Trim(parts[1])));
}

// Sends an event and returns whether the engine took it; a result of 0 from PostEvent means that
// it did not. Only effects can play on the caller's object. Music and voice go to the global
// object, and there the caller's object serves for the log alone.
bool Post(Type type, std::string_view name, const AudioObject& object, AudioTriggerSource trigger, Reply reply) {
    if (!Accepts(name)) return false;
    const bool posted = Sound().PostEvent(name, type == Type::SFX ? TargetFor(object) : Global(), reply.mask,
                                          std::move(reply.callback)) != 0;
    const char* notFound = type == Type::Music   ? "Music Event not found"
                           : type == Type::Voice ? "Voice Event not found"
                                                 : "Sound Event not found";
    DebugToProfiler(posted ? Severity::Notification : Severity::Error, type, trigger, AudioAction::PostEvent, name,
                    object, posted ? "" : notFound);
    return posted;
}

void PostMusic(std::string_view name, const AudioObject& object, AudioTriggerSource trigger, Reply reply) {
    State& state = State::Instance();
    // The name is compared first, so posting the current music again neither restarts it nor
    // registers its callbacks. A failed post also returns here and leaves both names as they were.
    if (name == state.currentPlayingMusic || !Post(Type::Music, name, object, trigger, std::move(reply))) return;
    // With "A" playing, posting "B" makes "B" the current music and "A" the last.
    state.lastPlayedMusic = std::exchange(state.currentPlayingMusic, std::string(name));
}

// Unlike music, the same voice may be posted twice in a row. The name is kept until another voice
// is posted; the end of a voice or a stop does not clear it.
bool PostVoice(std::string_view name, const AudioObject& object, AudioTriggerSource trigger, Reply reply) {
    if (!Post(Type::Voice, name, object, trigger, std::move(reply))) return false;
    State::Instance().currentPlayingVoice = name;
    return true;
}

// The first state of a group, say Day, records None as the previous one; Night after it records
// Day as previous and Night as current. Both maps are written together the first time, so a group
// in one is also in the other.
void RecordState(const std::string& group, const std::string& value) {
    State& state = State::Instance();
    // The new state is compared with the previous one, not the current: A, B, A leaves A as both.
    if (!state.currentStates.contains(group)) {
        state.lastStates[group] = kNoState;
    } else if (value != state.lastStates[group]) {
        state.lastStates[group] = state.currentStates[group];
    }
    state.currentStates[group] = value;
}

}  // namespace

int FadeMilliseconds(float seconds) {
    // Gives 500 for 0.5 seconds, 10000 for 12 and 0 for -1. The clamp comes before the conversion,
    // so that a huge value cannot overflow the integer, and the outer max stops any negative
    // result that the conversion may still give.
    return std::max(0, Engine::Math::ToInt(Engine::Math::Clamp(seconds * 1000, 0.0f, kLongestFadeMilliseconds)));
}

bool DisableSoundEngine() {
    return State::Instance().disableSoundEngine;
}
void SetDisableSoundEngine(bool disabled) {
    State::Instance().disableSoundEngine = disabled;
}

void PlayMusic(std::string_view eventName, AudioObject triggerFrom, AudioTriggerSource trigger) {
    PostMusic(eventName, triggerFrom, trigger, {});
}

void PlayMusic(std::string_view eventName, Engine::SoundCallbackType callbackType, Action callbackAction) {
    PostMusic(eventName, nullptr, kCode, CallbackSimple(callbackType, std::move(callbackAction)));
}

void PlayMusic(std::string_view eventName, CallbackTypes callbackTypes, InfoAction callbackAction) {
    PostMusic(eventName, nullptr, kCode, CallbackWithInfo(callbackTypes, std::move(callbackAction)));
}

void PlayLastMusic(AudioObject source, AudioTriggerSource trigger) {
    // The name is copied because PostMusic overwrites lastPlayedMusic, and the view it is given
    // must not point into that string. Since the two names change places, calling this repeatedly
    // goes back and forth between two pieces.
    PlayMusic(std::string(State::Instance().lastPlayedMusic), source, trigger);
}

void StopMusic(AudioObject source, AudioTriggerSource trigger) {
    if (!AudioInitSettings::Initialized()) return;
    Sound().PostEvent("Music_Stop", Global());
    // Clearing the current name lets the same music be posted again, which PostMusic would
    // otherwise ignore. The stopped piece becomes the last one, so PlayLastMusic brings it back.
    State::Instance().lastPlayedMusic = std::exchange(State::Instance().currentPlayingMusic, {});
    DebugToProfiler(Severity::Notification, Type::Music, trigger, AudioAction::StopEvent, "Global Music Stop", source);
}

void PlaySound(std::string_view eventName, AudioObject soundSource, AudioTriggerSource trigger) {
    Post(Type::SFX, eventName, soundSource, trigger, {});
}

void PlaySound(std::string_view eventName, Engine::SoundCallbackType callbackType, Action callbackAction,
               AudioObject soundSource) {
    Post(Type::SFX, eventName, soundSource, kCode, CallbackSimple(callbackType, std::move(callbackAction)));
}

void PlaySound(std::string_view eventName, CallbackTypes callbackTypes, InfoAction callbackAction,
               AudioObject soundSource) {
    Post(Type::SFX, eventName, soundSource, kCode, CallbackWithInfo(callbackTypes, std::move(callbackAction)));
}

void StopSound(std::string_view eventName, AudioObject soundSource, float fadeOutTime, AudioTriggerSource trigger) {
    if (!Accepts(eventName)) return;
    // The target is worked out as it was for the post, so pass the same object to PlaySound and
    // StopSound: a sound posted on a registered emitter is not addressed by a stop without a
    // source.
    const SoundResult result = Sound().ExecuteAction(eventName, Engine::SoundAction::Stop, TargetFor(soundSource),
                                                     FadeMilliseconds(fadeOutTime));
    DebugResult(result, Type::SFX, trigger, AudioAction::StopEvent, eventName, soundSource);
}

void PlayVoice(std::string_view eventName, AudioObject triggerFrom, AudioTriggerSource trigger) {
    PostVoice(eventName, triggerFrom, trigger, {});
}

void PlayVoice(std::string_view eventName, Engine::SoundCallbackType callbackType, Action callbackAction) {
    PostVoice(eventName, nullptr, kCode, CallbackSimple(callbackType, std::move(callbackAction)));
}

bool PlayVoice(std::string_view eventName, CallbackTypes callbackTypes, InfoAction callbackAction) {
    return PostVoice(eventName, nullptr, kCode, CallbackWithInfo(callbackTypes, std::move(callbackAction)));
}

void PauseVoice(std::string_view eventName, float fadeOutTime) {
    ExecuteActionOnVoice(eventName, Engine::SoundAction::Pause, AudioAction::Pause, fadeOutTime, nullptr, kCode);
}

void ResumeVoice(std::string_view eventName, float fadeInTime) {
    ExecuteActionOnVoice(eventName, Engine::SoundAction::Resume, AudioAction::Resume, fadeInTime, nullptr, kCode);
}

void StopVoice(std::string_view eventName, float fadeInTime, AudioObject triggerFrom, AudioTriggerSource trigger) {
    ExecuteActionOnVoice(eventName, Engine::SoundAction::Stop, AudioAction::StopEvent, fadeInTime, triggerFrom,
                         trigger);
}

// The shared path for pausing, resuming and stopping a voice. The action goes to the global
// object, where Post sends voices, and loggedAs only chooses the word in the log.
void ExecuteActionOnVoice(std::string_view eventName, Engine::SoundAction action, AudioAction loggedAs, float fadeTime,
                          AudioObject triggerFrom, AudioTriggerSource trigger) {
    if (!AudioInitSettings::Initialized()) return;
    if (eventName.empty()) eventName = State::Instance().currentPlayingVoice;
    // Still empty after the fallback means that no voice has been posted successfully yet.
    if (eventName.empty()) {
        DebugToProfiler(Severity::Warning, Type::Voice, trigger, loggedAs, eventName, triggerFrom,
                        "No Voice is playing");
        return;
    }
    const SoundResult result = Sound().ExecuteAction(eventName, action, Global(), FadeMilliseconds(fadeTime));
    DebugResult(result, Type::Voice, trigger, loggedAs, eventName, triggerFrom);
}

void StartVoicePlay() {
    // Posted directly and not through PostVoice, so that this marker does not become the voice
    // that an empty name stands for.
    if (AudioInitSettings::Initialized()) Sound().PostEvent(VoicePlayStart, Global());
}

void EndVoicePlay() {
    if (AudioInitSettings::Initialized()) Sound().PostEvent(VoicePlayEnd, Global());
}

void SetState(std::string_view stateGroup, std::string_view state, AudioObject source, AudioTriggerSource trigger) {
    if (!Accepts(stateGroup) || state.empty()) return;
    const std::string name = fmt::format("{} / {}", stateGroup, state);
    const bool set = Sound().SetState(stateGroup, state) == SoundResult::Success;
    // Recorded only when the engine accepted it, so GetState and ResetLastState do not see refused
    // states.
    if (set) RecordState(std::string(stateGroup), std::string(state));
    DebugToProfiler(set ? Severity::Notification : Severity::Error, Type::State, trigger, AudioAction::SetValue, name,
                    source);
}

void SetState(std::string_view stateInfo, AudioObject source, AudioTriggerSource trigger) {
    if (!Accepts(stateInfo)) return;
    // The parts go through the other overload, which checks them again, so a part that is empty
    // after trimming ends there without a log line.
    if (const auto parts = SplitGroup(stateInfo)) return SetState(parts->first, parts->second, source, trigger);
    DebugToProfiler(Severity::Error, Type::State, trigger, AudioAction::SetValue, stateInfo, source,
                    "Invalid State format");
}

// Answers from the record kept by SetState and does not ask the engine. It also works before
// start-up, when it finds no group and logs a warning.
std::string GetState(std::string_view stateGroup) {
    const auto& states = State::Instance().currentStates;
    const auto found = states.find(stateGroup);
    if (found == states.end()) {
        DebugToProfiler(Severity::Warning, Type::State, kCode, AudioAction::GetValue, stateGroup, nullptr,
                        "State Group not initialized");
        return {};
    }
    DebugToProfiler(Severity::Notification, Type::State, kCode, AudioAction::GetValue,
                    fmt::format("{} / {}", stateGroup, found->second));
    return found->second;
}

void ResetLastState(std::string_view stateGroup, AudioObject source, AudioTriggerSource trigger) {
    const auto& states = State::Instance().lastStates;
    const auto found = states.find(stateGroup);
    // After Day and then Night this sets Day. RecordState then leaves Day as the previous state
    // too, so a second reset sets Day again and does not return to Night.
    SetState(stateGroup, found == states.end() ? kNoState : found->second, source, trigger);
}

uint64_t BankChanges() {
    return Sound().BankChanges();
}

void SetSwitch(std::string_view switchGroup, std::string_view switchName, AudioObject emitter,
               AudioTriggerSource trigger) {
    if (!Accepts(switchGroup) || switchName.empty()) return;
    // Without a registered emitter the switch is set on the global object, the same one that
    // effects without an emitter play on.
    const SoundResult result = Sound().SetSwitch(switchGroup, switchName, TargetFor(emitter));
    DebugResult(result, Type::Switch, trigger, AudioAction::SetValue, fmt::format("{} / {}", switchGroup, switchName),
                emitter);
}

void SetSwitch(std::string_view switchInfo, AudioObject emitter) {
    if (!Accepts(switchInfo)) return;
    // This form takes no trigger, so the log shows Code as the source of the call.
    if (const auto parts = SplitGroup(switchInfo)) return SetSwitch(parts->first, parts->second, emitter);
    DebugToProfiler(Severity::Error, Type::Switch, kCode, AudioAction::SetValue, switchInfo, emitter,
                    "Invalid Switch format");
}

void SetRTPCValue(std::string_view parameterName, float value, AudioObject emitter, AudioTriggerSource trigger) {
    if (!Accepts(parameterName)) return;
    // Without a registered emitter the value is set through the overload that takes no object,
    // whereas sounds and switches fall back to the global object's id.
    IsEmitter(emitter) ? Sound().SetParameter(parameterName, value, SoundId(emitter))
                       : Sound().SetParameter(parameterName, value);
    DebugToProfiler(Severity::Notification, Type::RTPC, trigger, AudioAction::SetValue, parameterName, emitter,
                    fmt::format("Set to {:.3f}", value));
}

void PostTrigger(std::string_view triggerName, AudioObject emitter, AudioTriggerSource trigger) {
    if (!Accepts(triggerName)) return;
    // Only null is replaced by the global object. Any other object is used as it is, without the
    // check for registration that TargetFor makes, and the replacement is also what the log names.
    if (!emitter) emitter = GlobalAudioEmitter::GlobalObject();
    DebugResult(Sound().PostTrigger(triggerName, SoundId(emitter)), Type::Trigger, trigger, AudioAction::SetValue,
                triggerName, emitter);
}

void LoadBank(const std::string& bankName, Action loadFinishedCallback, AudioObject source,
              AudioTriggerSource trigger) {
    // A call that is not accepted drops the callback without calling it, so a caller must not wait
    // for it before start-up. Once accepted, the callback is handed over to BankManager.
    if (Accepts(bankName)) BankManager::LoadBank(bankName, std::move(loadFinishedCallback), source, trigger);
}

void UnloadBank(const std::string& bankName, bool useCounter, Action unloadFinishedCallback, AudioObject source,
                AudioTriggerSource trigger) {
    if (Accepts(bankName))
        BankManager::UnloadBank(bankName, useCounter, std::move(unloadFinishedCallback), source, trigger);
}

void LoadInitData() {
    if (AudioInitSettings::Initialized()) MvAssetLoader::LoadAudioInitData();
}

void UnloadInitData() {
    if (AudioInitSettings::Initialized()) MvAssetLoader::UnLoadAudioInitData();
}

}  // namespace Melvane::AudioManager
