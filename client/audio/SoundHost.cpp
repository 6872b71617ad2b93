/*
 * Holds the client's one sound engine and connects it to the rest of the game. On creation the
 * host starts it with `OpenSoundFile`, through which the engine gets its files: first under the
 * plain name, then in bundle mode under the hashed one. After that the host passes on pauses and,
 * late in each frame, the positions and the time.
 */
#include "client/audio/SoundHost.h"

#include "client/audio/EmitterManager.h"
#include "client/audio/ListenerManager.h"
#include "client/audio/PackageManager.h"
#include "client/audio/SoundPathSettings.h"
#include "client/framework/boot/Singleton.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/package/BundleSystem.h"
#include "engine/base/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Device.h"

namespace Melvane {
namespace {

struct Shared : GameFramework::Singleton<Shared> {
    Engine::SoundEngine engine;
};

/// What a hot update has downloaded comes before what was shipped.
std::shared_ptr<Engine::Stream> OpenInBasePaths(const std::string& fileName) {
    // The hashed name is empty for a file that the version list lacks. Without this test the paths
    // below would name the bare folders.
    if (fileName.empty()) return nullptr;
    for (const std::string& path : {
             // For "Login.pck" this gives "Patches/Login.pck" below the persistent folder, then
             // the same below the streaming folder. The second pattern has no slash before the
             // name, because the base path ends in one.
             fmt::format("{}/{}/{}", Engine::Device::PersistentFolder(), SoundPathSettings::UpdateBankSubFolder,
                         fileName),
             fmt::format("{}/{}{}", Engine::Device::StreamingFolder(), SoundPathSettings::SetBasePath(), fileName),
         }) {
        if (Core::BundleSystem::Exists(path)) return Core::BundleSystem::Open(path, false);
    }
    return nullptr;
}

std::shared_ptr<Engine::Stream> OpenSoundFile(const std::string& fileName) {
    try {
        if (auto stream = OpenInBasePaths(fileName)) return stream;
        if (!Hzn::Framework::Managers::ResourceMgr::IS_AB_MODE) return nullptr;
        // A bank outside any package is published under a hashed name, as packages are.
        return OpenInBasePaths(
            PackageManager::GetZebFileHashName(std::string(PackageManager::kResourceFolder) + fileName));
    } catch (const std::runtime_error&) {
        // A file that can't be read counts as absent, so the exception doesn't travel into the
        // engine that asked for it.
        return nullptr;
    }
}

}  // namespace

Engine::SoundEngine& Sound() {
    return Shared::Instance().engine;
}

// The position comes separately, so that an emitter can sound from beside its object and still
// face as the object does.
Engine::SoundPose PoseOf(const Engine::Transform& transform, const Engine::Vector3& position) {
    const Engine::Quaternion rotation = transform.Rotation();
    return {position, rotation * Engine::Math::kForward, rotation * Engine::Math::kUp};
}

void SoundHost::OnCreate() {
    // Without this the engine would lose its frames at the next scene change.
    Owner().SetSurvivesSceneLoad(true);
    Sound().Start(OpenSoundFile);
}

void SoundHost::OnPause(bool paused) {
    paused ? Sound().Suspend() : Sound().WakeUp();
}

void SoundHost::OnLateUpdate() {
    EmitterManager::RefreshPositions();
    EmitterManager::RefreshEnvironments();
    ListenerManager::UpdateListenerPositions();
    // Comes last, so that the engine works with this frame's positions. Unscaled time keeps sound
    // running at its own pace when the game's time is slowed or stopped.
    Sound().Update(Engine::Time::UnscaledDelta());
}

}  // namespace Melvane
