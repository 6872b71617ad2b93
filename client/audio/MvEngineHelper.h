#pragma once

#include <memory>

#include "client/audio/AudioLog.h"
#include "client/audio/AudioObject.h"
#include "engine/scene/SceneObject.h"
#include "engine/sound/SoundTypes.h"

namespace Melvane::MvEngineHelper {

/// The lowest severity that passes; `Error` until start-up copies the setting.
Severity DebugLogLevel();
void SetDebugLogLevel(Severity level);

/// The audio layer's one log line. Of those that pass, only errors are written.
void DebugToProfiler(Severity severity, AudioObjectType objectType, AudioTriggerSource triggerFrom, AudioAction action,
                     std::string_view eventName, const AudioObject& object = nullptr, std::string_view message = {});

/// The line for an answer of the sound engine: a notification, or an error that names the result.
void DebugResult(Engine::SoundResult result, AudioObjectType objectType, AudioTriggerSource triggerFrom,
                 AudioAction action, std::string_view eventName, const AudioObject& object = nullptr);

template <class T>
Engine::Handle<T> GetOrAddComponent(const AudioObject& object) {
    return object->GetOrAddComponent<T>();
}

/// Always the defaults: the path names the editing tools' copy, which the game doesn't have.
template <class T>
std::shared_ptr<T> GetOrCreateAsset(std::string_view /*path*/) {
    return std::make_shared<T>();
}

}  // namespace Melvane::MvEngineHelper
