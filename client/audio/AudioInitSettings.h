#pragma once

#include <cstdint>
#include <memory>

#include "client/audio/AudioLog.h"
#include "engine/assets/DataAsset.h"

namespace Melvane {

/// How the audio layer starts, and its start-up. Whoever calls `Initialize` first does the work: the login view, an
/// `AudioInit`, or the first emitter.
class AudioInitSettings : public Engine::DataAsset {
public:
    /// The settings in use; the defaults until others are set.
    static const std::shared_ptr<AudioInitSettings>& Instance();
    static void SetInstance(std::shared_ptr<AudioInitSettings> settings);
    /// Whether start-up has found the sound engine running. Until then the layer drops every call.
    static bool Initialized();

    void Initialize(bool loadAudioData = false) const;
    void Reflect(Engine::Fields& fields) override;

    bool DisableSoundEngine = false;
    Severity DebugLogLevel = Severity::Error;
    /// The start banks lie in the package "Init".
    bool PackageMode = false;
    bool AddListenerToMainCamera = true;
    /// Besides the default listener; at most 254.
    int AlternativeListenersCount = 0;
    /// The first emitter starts the layer.
    bool AutoInitialize = true;
};

}  // namespace Melvane
