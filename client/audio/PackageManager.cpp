/*
 * Opens and closes sound packages in the engine and remembers the id that each name was given,
 * since the engine closes a package by id. A load builds the file name from the package name, the
 * voice language and, in bundle mode, the published hash. The reloads go through the same load, so
 * they pick up the language of the moment.
 */
#include "client/audio/PackageManager.h"

#include "client/audio/AudioManager.h"
#include "client/audio/MvEngineHelper.h"
#include "client/audio/SoundHost.h"
#include "client/framework/boot/Singleton.h"
#include "client/resources/manager/ResourceMgr.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Text.h"

namespace Melvane::PackageManager {
namespace {

using Engine::SoundResult;
using Hzn::Framework::Managers::ResourceMgr;

struct State : GameFramework::Singleton<State> {
    Engine::OrderedMap<std::string, Engine::SoundPackageId> loadedPackageList;
};

auto& Packages() {
    return State::Instance().loadedPackageList;
}

// Leaves the entry in the list, so a caller that wants the name forgotten must erase it.
bool UnloadFromEngine(const std::string& packageName) {
    return Packages().contains(packageName) && Sound().UnloadPackage(Packages()[packageName]) == SoundResult::Success;
}

}  // namespace

void LoadPackage(const std::string& packageName) {
    if (!Sound().IsInitialised()) return;
    const std::string language =
        packageName.starts_with(kVoicePrefix) ? "_" + ToString(AudioManager::VoiceLanguage()) : "";
    std::string fileName = packageName + language + ".pck";
    if (ResourceMgr::IS_AB_MODE) fileName = GetZebFileHashName(std::string(kResourceFolder) + fileName);

    Engine::SoundPackageId id = 0;
    const SoundResult result = Sound().LoadPackage(fileName, id);
    MvEngineHelper::DebugResult(result, AudioObjectType::AudioPackage, AudioTriggerSource::Initialization,
                                AudioAction::Load, packageName);
    // A failed load changes nothing in the list, and an earlier copy stays open under its old id.
    if (result != SoundResult::Success) return;
    // Every entry into the game loads its packages again. The earlier copy would stay open, and answer for its banks.
    UnloadFromEngine(packageName);
    // Has to follow the unload, which still needs the old id from this entry.
    Packages()[packageName] = id;
}

void UnloadPackage(const std::string& packageName) {
    // If the engine refuses, the entry stays, and with it the id for another try.
    if (UnloadFromEngine(packageName)) Packages().erase(packageName);
}

void ReloadPackage(const std::string& packageName) {
    if (!Packages().contains(packageName)) return;
    UnloadFromEngine(packageName);
    LoadPackage(packageName);
}

void ReloadVoicePackages() {
    // Goes through a copy, because each reload writes to the list itself.
    for (const auto names = Packages(); const auto& [name, id] : names) {
        if (name.starts_with(kVoicePrefix)) ReloadPackage(name);
    }
}

void ReloadAllPackages() {
    if (Sound().UnloadAllPackages() != SoundResult::Success) return;
    for (const auto names = Packages(); const auto& [name, id] : names) LoadPackage(name);
}

std::string GetZebFileHashName(const std::string& path) {
    try {
        bool isPackage = false;
        return ResourceMgr::Instance()->GetResHashName(Engine::Text::ToLower(path), isPackage);
    } catch (const std::exception&) {
        // The caller gets its path back as it was given, not in the lower case used for the
        // lookup.
        return path;
    }
}

}  // namespace Melvane::PackageManager
