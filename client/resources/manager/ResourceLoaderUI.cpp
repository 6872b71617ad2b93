// Reading and unloading UI packages.
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Singleton.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/manager/UIResCollector.h"
#include "engine/gui/packages/Package.h"

namespace Hzn::Framework::Managers {

using Engine::Gui::Package;

namespace {

/// How many reads of each package have not been matched by an unload.
struct PackageReads : GameFramework::Singleton<PackageReads> {
    // ReadUIOld adds to a count and UnloadUIOld takes from it. An entry that falls to 0 is erased
    // at once by UnloadUIForce, so a package that has an entry still has a use to take back.
    std::map<std::string, int> counts;
};

}  // namespace

void ResourceLoader::ReadUI(const std::string& /*pkgName*/, const std::string& /*bundleName*/, Action onReadFinished,
                            bool isSync) {
    // Neither name is used. A synchronous call runs the callback before returning; otherwise the
    // collector runs it later.
    if (isSync) return onReadFinished();
    UIResCollector::Instance()->DelayCall(std::move(onReadFinished));
}

void ResourceLoader::ReadUIList(const std::vector<UICfg>& packages, Action onAllReadFinished) {
    HandleUIListReadFinished(packages, 0, std::move(onAllReadFinished));
}

void ResourceLoader::HandleUIListReadFinished(const std::vector<UICfg>& packages, int idx, Action onAllReadFinished) {
    // An index at or past the end skips the loop and goes straight to the callback, and so does a
    // negative one, which becomes a huge unsigned number. With three packages and idx 1, entries 1
    // and 2 are handled.
    for (auto index = static_cast<std::size_t>(idx); index < packages.size(); ++index) {
        ReadUI(packages[index].pkg, packages[index].path, nullptr, true);
    }
    onAllReadFinished();
}

void ResourceLoader::ReadUIOld(const std::string& pkgName, const std::string& bundleName, Action onReadFinished,
                               bool isSync) {
    // Counted before the early return, so a read of a package that is already registered also
    // needs its own unload.
    ++PackageReads::Instance().counts[pkgName];
    if (Package::GetById(bundleName) || Package::GetByName(pkgName) || !ResourceMgr::IS_AB_MODE)
        return onReadFinished();
    ReadUIBundle(pkgName, bundleName, std::move(onReadFinished), isSync);
}

void ResourceLoader::ReadUIBundle(const std::string& pkgName, const std::string& bundleName, Action onReadFinished,
                                  bool isSync) {
    const Engine::Handle<ResourceMgr> manager = resourceMgr();
    const std::string resourceName = GetBundleNameLowerCache(bundleName);
    const std::string descriptionName = resourceName + std::string(Package::kDescriptionSuffix);
    const bool hasResources = manager->ContainsResName(resourceName);

    // They may arrive in either order.
    struct Arrivals {
        // Shared by the callbacks of both reads, which may run after ReadUIBundle has returned; it
        // lives until the last of them is gone.
        std::shared_ptr<Engine::Bundle> description, resources;
    };
    const auto arrivals = std::make_shared<Arrivals>();
    // This lambda may capture by reference because it is called only within this function. The
    // inner one has to copy what it uses, since a bundle may come later.
    const auto read = [&](const std::string& name, std::shared_ptr<Engine::Bundle> Arrivals::*slot) {
        const auto arrive = [=](std::shared_ptr<Engine::Bundle> bundle) {
            if (!bundle) return Debug::LogErrorFormat("{0} 加载AB失败，AB为nil", name);
            (*arrivals).*slot = std::move(bundle);
            // Whichever bundle completes the set goes on to register the package. If one fails its
            // slot stays empty, so the other stops here and nothing is registered.
            if (!arrivals->description || (hasResources && !arrivals->resources)) return;
            Package::AddPackage(*arrivals->description, hasResources ? arrivals->resources : arrivals->description,
                                pkgName);
            // Has to come after AddPackage, which is handed this bundle.
            UnloadBundleOnly(descriptionName, /*isForce=*/true);
            onReadFinished();
        };
        // The manager serves as the life reference, so the bundles don't go with whoever asked for
        // the package; UnloadUIForce lets go of the resource bundle.
        ReadBundle(manager, name, arrive, isSync);
    };
    if (hasResources) read(resourceName, &Arrivals::resources);
    read(descriptionName, &Arrivals::description);
}

void ResourceLoader::UnloadUIOld(const std::string& pkgName, const std::string& bundleName) {
    auto& counts = PackageReads::Instance().counts;
    const auto reads = counts.find(pkgName);
    // A package without an entry is ignored. After three reads the count goes 3, 2, 1, 0, and only
    // the third unload removes the package. The iterator is dead after UnloadUIForce, which erases
    // the entry.
    if (reads != counts.end() && --reads->second == 0) UnloadUIForce(pkgName, bundleName);
}

void ResourceLoader::UnloadUIForce(const std::string& pkgName, const std::string& bundleName) {
    // Erasing the entry drops all uses at once. It also guards the rest: a package that was never
    // counted, or has been unloaded already, is left alone.
    if (PackageReads::Instance().counts.erase(pkgName) == 0) return;
    // ReadUIOld accepts a package found by either its id or its name, so the removal uses the id
    // if that is known and the name otherwise.
    Package::RemovePackage(Package::GetById(bundleName) ? bundleName : pkgName);
    UnloadBundleOnly(bundleName, /*isForce=*/false);
}

}  // namespace Hzn::Framework::Managers
