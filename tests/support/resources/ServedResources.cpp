/*
 * Sets up the client's resource loading on a local release, without a download. The constructor
 * sets the device folders, mounts the built-in bundle, reads the newest version list into
 * `UpdateManager` and links its files into the download folder, then makes sure that a
 * `ResourceMgr` exists. The destructor takes this down only when no application is running, since
 * an application owns the scene and the singletons itself.
 */
#include "tests/support/resources/ServedResources.h"

#include "client/framework/boot/Singleton.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/package/BuiltInPackage.h"
#include "client/resources/update/UpdateListener.h"
#include "client/resources/update/UpdateManager.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/base/File.h"
#include "engine/base/Stream.h"
#include "engine/scene/Scene.h"
#include "engine/system/Application.h"
#include "tests/support/common/Folders.h"

namespace Testing {

namespace fs = std::filesystem;
using namespace Hzn::Framework::Managers;

Pack::Release SampleRelease() {
    return Pack::Release(BuildFolder() / "sample/release");
}

ServedResources::ServedResources(const Pack::Release& release) {
    const fs::path package = release.Package(Engine::DeviceProfile::Windows);
    // An application has set its folders already, and the download path used below follows from
    // them.
    if (!Engine::Application::Current()) Engine::Device::SetFolders(package, m_dataFolder.Path());
    if (const auto builtIn = Engine::FileStream::Open(package / "assets" / Core::BuiltInPackage::kFileName)) {
        Engine::BuiltInResources::Mount(builtIn);
    }

    // Every file counts as downloaded, and the download folder is made of links into the patch folder.
    const auto updater = UpdateManager::GetInstance();
    // Absolute, because a relative link target would be looked up from the download folder.
    const fs::path patches = fs::absolute(release.PatchFolderPath());
    const fs::path downloads = ResourceMgr::LocalAssetBundlePath();
    fs::create_directories(downloads);
    updater->ResolveDecryptedVersionData(
        Engine::File::ReadText(patches / ("version" + release.LatestVersion())).value(), updater->ServerVersion);
    for (const auto& [name, row] : updater->ServerVersion) {
        row->isPackage = false;
        // Rows with the same hash share one link, and a file that is there already stays.
        if (!fs::exists(downloads / row->resHash)) fs::create_symlink(patches / row->resHash, downloads / row->resHash);
    }

    // A manager that exists is used again. A new one has to outlive scene changes, or loading
    // would stop working after the first.
    if (!ResourceMgr::Instance()) {
        const auto host = Engine::SceneObject::Create("Resources");
        host->SetSurvivesSceneLoad(true);
        host->AddComponent<ResourceMgr>();
    }
    GameFramework::UpdateListener().PreloadShader();
}

ServedResources::~ServedResources() {
    if (Engine::Application::Current()) return;
    // Scene objects go before the singletons they may use. The data folder is a member, so it is
    // deleted only after this body has run.
    Engine::Scene::Reset();
    GameFramework::ReleaseSingletons();
    Engine::BuiltInResources::Unmount();
    Engine::Device::Reset();
}

}  // namespace Testing
