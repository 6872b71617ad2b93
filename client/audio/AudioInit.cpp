/*
 * Makes a component's settings asset the shared one, or takes up the shared one when it has none,
 * and then starts the audio layer if asked to.
 */
#include "client/audio/AudioInit.h"

#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"

namespace Melvane {

const Engine::ComponentClass<AudioInit> kRegistered;

void AudioInit::Reflect(Engine::Fields& fields) {
    fields("AudioInitSettings", AudioInitSettings);
    fields("InitOnAwake", InitOnAwake);
    fields("LoadAudioData", LoadAudioData);
}

void AudioInit::OnCreate() {
    if (AudioInitSettings) Melvane::AudioInitSettings::SetInstance(AudioInitSettings);
    AudioInitSettings = Melvane::AudioInitSettings::Instance();
    if (InitOnAwake) AudioInitSettings->Initialize(LoadAudioData);
}

}  // namespace Melvane
