/*
 * Carries out start-up audio work held as data: packages, banks, states and events, each kind
 * behind its own switch. Loading runs in a fixed order, with no source object and with
 * Initialization as the trigger.
 */
#include "client/audio/AudioInitLoadData.h"

#include "client/audio/PackageManager.h"
#include "engine/scene/Fields.h"

namespace Melvane {

const Engine::DataClass<AudioInitLoadData> kRegistered;

void AudioInitLoadData::LoadAudioData() const {
    constexpr auto kTrigger = AudioTriggerSource::Initialization;
    if (LoadPackages) {
        for (const std::string& package : AudioPackages) PackageManager::LoadPackage(package);
    }
    if (LoadBanks) {
        for (const BankRef& bank : Banks) bank.Load(nullptr, kTrigger);
    }
    if (SetStates) {
        for (const StateRef& state : States) state.SetValue(nullptr, kTrigger);
    }
    // Events come last, after the banks have been asked for and the states set, so that they are
    // posted under the states listed here.
    if (PostEvents) {
        for (const AudioEventRef& event : AudioEvents) event.Post(nullptr, kTrigger);
    }
}

void AudioInitLoadData::UnloadAudioData() const {
    for (const BankRef& bank : Banks) bank.Unload(nullptr);
}

void AudioInitLoadData::Reflect(Engine::Fields& fields) {
    fields("LoadPackages", LoadPackages);
    fields("AudioPackages", AudioPackages);
    fields("LoadBanks", LoadBanks);
    fields("Banks", Banks);
    fields("PostEvents", PostEvents);
    fields("AudioEvents", AudioEvents);
    fields("SetStates", SetStates);
    fields("States", States);
}

}  // namespace Melvane
