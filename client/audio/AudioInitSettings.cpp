/*
 * Holds the shared audio settings and brings the audio layer up from them. The settings and the
 * started flag live in one singleton, and the asset is fetched on first use unless SetInstance
 * came before. Initialize creates the global sound object, records whether the engine runs, and
 * then loads the language, the start banks and the preferences.
 */
#include "client/audio/AudioInitSettings.h"

#include "client/audio/AudioManager.h"
#include "client/audio/GlobalAudioEmitter.h"
#include "client/audio/ListenerManager.h"
#include "client/audio/MvAssetLoader.h"
#include "client/audio/MvEngineHelper.h"
#include "client/audio/PackageManager.h"
#include "client/audio/SoundHost.h"
#include "client/audio/components/AudioListener3D.h"
#include "client/framework/boot/Singleton.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Fields.h"

namespace Melvane {
namespace {

const Engine::DataClass<AudioInitSettings> kRegistered;

struct State : GameFramework::Singleton<State> {
    std::shared_ptr<AudioInitSettings> settings;
    bool initialized = false;
};

}  // namespace

const std::shared_ptr<AudioInitSettings>& AudioInitSettings::Instance() {
    auto& settings = State::Instance().settings;
    // Setting a null instance leads back here, so the next caller fetches the asset again.
    if (!settings) {
        settings = MvEngineHelper::GetOrCreateAsset<AudioInitSettings>(
            "Assets/External/Share/Melvane/Configs/AudioInitSettings.asset");
    }
    return settings;
}

void AudioInitSettings::SetInstance(std::shared_ptr<AudioInitSettings> settings) {
    State::Instance().settings = std::move(settings);
}

bool AudioInitSettings::Initialized() {
    return State::Instance().initialized;
}

void AudioInitSettings::Initialize(bool loadAudioData) const {
    if (Initialized()) return;
    // Passed on before the early return, so that DisableSoundEngine() is true for audio components
    // even though the layer does not start.
    AudioManager::SetDisableSoundEngine(DisableSoundEngine);
    if (DisableSoundEngine) return;
    MvEngineHelper::SetDebugLogLevel(DebugLogLevel);

    const AudioObject global = Engine::SceneObject::Create(std::string(GlobalAudioEmitter::kObjectName));
    global->AddComponent<SoundHost>();
    global->AddComponent<GlobalAudioEmitter>();
    ListenerManager::Init(AlternativeListenersCount);
    // The flag has to be set before the loads below, since AudioManager::LoadBank drops its call
    // while Initialized() is false.
    State::Instance().initialized = Sound().IsInitialised();
    if (!Initialized()) return;

    if (const auto camera = Engine::Camera::Main(); camera && AddListenerToMainCamera) {
        MvEngineHelper::GetOrAddComponent<Components::AudioListener3D>(camera->Owner());
    }
    AudioManager::LoadLanguageSettings();
    // The package has to come before the banks that lie in it.
    if (PackageMode) PackageManager::LoadPackage("Init");
    for (const char* bank : {"Init", "Setting", "Login"}) {
        AudioManager::LoadBank(bank, {}, nullptr, AudioTriggerSource::Initialization);
    }
    AudioManager::LoadPreferenceSettings();
    if (loadAudioData) MvAssetLoader::LoadAudioInitData();
}

void AudioInitSettings::Reflect(Engine::Fields& fields) {
    fields("DisableSoundEngine", DisableSoundEngine);
    fields("DebugLogLevel", DebugLogLevel, Tools::kSeverityNames);
    fields("PackageMode", PackageMode);
    fields("AddListenerToMainCamera", AddListenerToMainCamera);
    fields("AlternativeListenersCount", AlternativeListenersCount);
    fields("AutoInitialize", AutoInitialize);
}

}  // namespace Melvane
