// Reads of assets and bundles, at once or later, with the bundles they depend on.
#include "client/framework/boot/Debug.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/manager/ResourcePools.h"

namespace Hzn::Framework::Managers {

// The continuations below run from this component's routines, or at once, so they may capture `this`.

int ResourceMgr::Read(const LifeRef& lifeRef, const std::string& bundleName, const std::string& assetName,
                      AssetRead read) {
    const ItemPointer item =
        Admit(lifeRef, bundleName, read.onReadFinished != nullptr, "Read {0}, onReadFinished must not be nil");
    if (!item) return 0;
    const int id = RequestIndex();
    const auto startRead = [=, this] { StartRoutine(item->Read(assetName, read, id, ReadDependencies(*item))); };
    return WhenLoaded(lifeRef, *item, false, startRead) ? id : 0;
}

int ResourceMgr::ReadSync(const LifeRef& lifeRef, const std::string& bundleName, const std::string& assetName,
                          AssetRead read) {
    const ItemPointer item = Admit(lifeRef, bundleName, read.onReadFinished != nullptr,
                                   "ReadSync {0}, lifeRef or onReadFinished must not be nil");
    if (!item) return 0;
    const int id = RequestIndex();
    return WhenLoaded(lifeRef, *item, true, [=] { item->ReadSync(assetName, read, id); }) ? id : 0;
}

bool ResourceMgr::ReadArray(const LifeRef& lifeRef, const std::string& bundleName, AssetArrayRead read) {
    const ItemPointer item =
        Admit(lifeRef, bundleName, read.onReadFinished != nullptr, "ReadArray {0}, onReadFinished must not be nil");
    return item && WhenLoaded(lifeRef, *item, false,
                              [=, this] { StartRoutine(item->ReadArray(read, ReadDependencies(*item))); });
}

bool ResourceMgr::ReadArraySync(const LifeRef& lifeRef, const std::string& bundleName, AssetArrayRead read) {
    const ItemPointer item =
        Admit(lifeRef, bundleName, read.onReadFinished != nullptr, "ReadArraySync {0}, onReadFinished must not be nil");
    return item && WhenLoaded(lifeRef, *item, true, [=] { item->ReadArraySync(read); });
}

void ResourceMgr::PreReadBundle(const LifeRef& lifeRef, const std::string& bundleName, BundleCallback onReadFinished,
                                bool isSync, bool uptLifeRef) {
    // Read ahead of its assets, a bundle that isn't listed is said by the first read of them, should one come: the
    // update reads one ahead that a package of built-in shaders doesn't have.
    const ItemPointer item = Admit(lifeRef, bundleName, static_cast<bool>(onReadFinished),
                                   "Read {0}, onReadFinished must not be nil", /*sayUnlisted=*/false);
    if (!item) return;
    const auto handOver = [=] { onReadFinished(item->Bundle()); };
    if (item->IsLoaded()) {
        if (lifeRef) AddLifeRef(lifeRef, *item);
        handOver();
    } else {
        WhenLoaded(uptLifeRef ? lifeRef : LifeRef(), *item, isSync, handOver);
    }
}

void ResourceMgr::ReadBundle(const LifeRef& lifeRef, const std::string& bundleName, BundleCallback onReadFinished,
                             bool isSync) {
    PreReadBundle(lifeRef, bundleName, std::move(onReadFinished), isSync, false);
}

ResourceMgr::ItemPointer ResourceMgr::Admit(const LifeRef& lifeRef, const std::string& bundleName, bool hasCallback,
                                            std::string_view complaint, bool sayUnlisted) {
    if (!m_dependentTool) return nullptr;
    if (hasCallback) return sayUnlisted ? ListedItem(lifeRef, bundleName) : GetResItemByBundleName(lifeRef, bundleName);
    Debug::LogErrorFormat(complaint, bundleName);
    return nullptr;
}

bool ResourceMgr::WhenLoaded(const LifeRef& lifeRef, const ResourceItem& item, bool isSync,
                             std::function<void()> then) {
    // Also for an item that is loaded: its dependencies may still be on their way, or swept, and an asset that is built
    // without them stays broken. A queue with nothing to load finishes at once.
    const auto queue = GetDependsResLoadQueue(lifeRef, item);
    if (!queue) return false;
    queue->SetFinishedCallBack([then = std::move(then)](ResLoadQueue& finished) {
        ResourceLoadQueuePool::Recover(finished.shared_from_this());
        then();
    });
    if (isSync) {
        queue->RunSync();
    } else {
        queue->Run();
    }
    return true;
}

ResourceItemList ResourceMgr::ReadDependencies(const ResourceItem& item) {
    // Also when the read has an owner: one that goes midway holds them no longer, and an asset built without them
    // (a material without its shader) would stay in its bundle for every later reader.
    return GetDependBundleItem(item.MainResName());
}

}  // namespace Hzn::Framework::Managers
