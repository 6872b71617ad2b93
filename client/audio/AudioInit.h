#pragma once

#include "client/audio/AudioInitSettings.h"
#include "engine/scene/Component.h"

namespace Melvane {

/// Puts a settings asset into use when its object comes to life, and may start the audio layer with it.
class AudioInit : public Engine::Component {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;

    std::shared_ptr<Melvane::AudioInitSettings> AudioInitSettings;
    bool InitOnAwake = true;
    bool LoadAudioData = true;
};

}  // namespace Melvane
