/*
 * Turns the outcome of audio calls into log lines. `DebugResult` grades an answer of the sound
 * engine and hands it to `DebugToProfiler`, which filters it by the level kept in `State` and
 * writes what is left through `Debug`.
 */
#include "client/audio/MvEngineHelper.h"

#include "client/audio/GlobalAudioEmitter.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Singleton.h"

namespace Melvane::MvEngineHelper {
namespace {

struct State : GameFramework::Singleton<State> {
    Severity debugLogLevel = Severity::Error;
};

}  // namespace

Severity DebugLogLevel() {
    return State::Instance().debugLogLevel;
}
void SetDebugLogLevel(Severity level) {
    State::Instance().debugLogLevel = level;
}

void DebugToProfiler(Severity severity, AudioObjectType objectType, AudioTriggerSource triggerFrom, AudioAction action,
                     std::string_view eventName, const AudioObject& object, std::string_view message) {
    // The first test already drops everything below or beside an error, so the level can do no
    // more than silence errors too, when it is set higher than `Error`.
    if (severity != Severity::Error || severity < DebugLogLevel() || !Debug::Enabled()) return;
    Debug::LogErrorFormat("Audio{0}: {1}_{2}\tName: {3}\tTrigger: {4}\tHostObject: {5}\tMessage: {6}",
                          ToString(severity), ToString(objectType), ToString(action), eventName, ToString(triggerFrom),
                          object ? std::string_view(object->Name()) : GlobalAudioEmitter::kObjectName, message);
}

void DebugResult(Engine::SoundResult result, AudioObjectType objectType, AudioTriggerSource triggerFrom,
                 AudioAction action, std::string_view eventName, const AudioObject& object) {
    const bool succeeded = result == Engine::SoundResult::Success;
    DebugToProfiler(succeeded ? Severity::Notification : Severity::Error, objectType, triggerFrom, action, eventName,
                    object, succeeded ? "" : ToString(result));
}

}  // namespace Melvane::MvEngineHelper
