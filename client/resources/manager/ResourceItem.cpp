#include "client/resources/manager/ResourceItem.h"

#include <algorithm>
#include <utility>

#include "client/framework/boot/Debug.h"
#include "client/resources/manager/ResourcePools.h"
#include "client/resources/package/BundleSystem.h"

namespace Hzn::Framework::Managers {
namespace {

using enum ResourceItem::RES_ITEM_STATE;

constexpr std::size_t kExpectedLifeRefs = 32;

bool IsModelFile(std::string_view name) {
    return name.ends_with(".fbx") || name.ends_with(".FBX") || name.ends_with(".obj");
}

}  // namespace

/// Keeps an item `LOADING` for as long as the routine that loads it lives. A return to the login screen stops that
/// routine, and an item left `LOADING` would make every later read of it wait for ever.
class ResourceItem::LoadInFlight {
public:
    explicit LoadInFlight(ResourceItem& item) : m_item(item.shared_from_this()) {
        item.m_state = LOADING;
        ++item.m_loadTimes;
    }
    LoadInFlight(const LoadInFlight&) = delete;
    LoadInFlight& operator=(const LoadInFlight&) = delete;
    ~LoadInFlight() {
        if (m_finished || m_item->m_state != LOADING) return;
        m_item->m_state = UNLOADED;
        m_item->m_onLoadFinished.clear();
    }

    void Finish(std::shared_ptr<Engine::Bundle> bundle) {
        m_finished = true;
        if (!m_item->m_bundle) m_item->m_bundle = std::move(bundle);
        if (!m_item->m_dispose) m_item->m_state = LOADED;
        for (const LoadCallback& callback : std::exchange(m_item->m_onLoadFinished, {})) {
            Engine::Log::Guard([&] { callback(*m_item); });
        }
        if (m_item->m_dispose) m_item->UnloadBundleOnly(true);
    }

private:
    std::shared_ptr<ResourceItem> m_item;
    bool m_finished = false;
};

/// Keeps an item and its dependencies in use for the length of a read.
class ResourceItem::ReadInFlight {
public:
    ReadInFlight(ResourceItem& item, ResourceItemList dependencies)
        : m_item(item.shared_from_this()), m_dependencies(std::move(dependencies)) {
        item.UnusedResumeLoaded();
        item.AddSonLifeRef(m_dependencies);
        ++item.m_readsInFlight;
    }
    ReadInFlight(const ReadInFlight&) = delete;
    ReadInFlight& operator=(const ReadInFlight&) = delete;
    ~ReadInFlight() {
        --m_item->m_readsInFlight;
        m_item->RemoveSonLifeRef(std::move(m_dependencies));
    }

private:
    std::shared_ptr<ResourceItem> m_item;
    ResourceItemList m_dependencies;
};

ResourceItem::ResourceItem(ResItemRow data) : m_data(std::move(data)) {
    m_lifeRefs.reserve(kExpectedLifeRefs);
    m_sweepAt = kExpectedLifeRefs;
}

void ResourceItem::AddLifeRef(const LifeRef& lifeRef) {
    if (m_dispose) return;
    // An owner holds the bundle once, however often it reads from it: the world's scenery reads under its pool's root
    // for every object that it makes, for as long as the map is roamed.
    const auto isHeld = [&](const LifeRef& held) { return held.IsSameAs(lifeRef) && held.IsLiving(); };
    if (std::ranges::none_of(m_lifeRefs, isHeld)) Hold(lifeRef);
    UnusedResumeLoaded();
}

void ResourceItem::Hold(const LifeRef& lifeRef) {
    // Those that ended on top go first: beneath the new one, no check would reach them while it lives, and an owner
    // made again for each game (the world's weather) would leave its last one's behind every time.
    while (!m_lifeRefs.empty() && !m_lifeRefs.back().IsLiving()) m_lifeRefs.pop_back();
    // Owners that end in another order than they came leave theirs beneath living ones, where no check reaches: those
    // are swept out whenever the list has doubled since the last sweep.
    if (m_lifeRefs.size() >= m_sweepAt) {
        std::erase_if(m_lifeRefs, [](const LifeRef& held) { return !held.IsLiving(); });
        m_sweepAt = std::max(kExpectedLifeRefs, 2 * m_lifeRefs.size());
    }
    m_lifeRefs.push_back(lifeRef);
}

void ResourceItem::RemoveLifeRef(const LifeRef& lifeRef) {
    for (auto reference = m_lifeRefs.end(); reference != m_lifeRefs.begin();) {
        const bool living = (--reference)->IsLiving();
        if (living && !reference->IsSameAs(lifeRef)) continue;
        reference = m_lifeRefs.erase(reference);
        if (living) return;
    }
}

void ResourceItem::AddSonLifeRef(const ResourceItemList& dependencies) {
    if (m_dispose) return;
    // Counted, not held once: each read in flight takes its own, and gives back its own at its end.
    for (const auto& item : dependencies) {
        if (item->m_dispose) continue;
        item->Hold(shared_from_this());
        item->UnusedResumeLoaded();
    }
}

void ResourceItem::RemoveSonLifeRef(ResourceItemList dependencies) {
    for (const auto& item : dependencies) item->RemoveLifeRef(shared_from_this());
    ResourceItemListPool::Recover(std::move(dependencies));
}

bool ResourceItem::Check() {
    if (m_state == UNLOADED) return false;
    if (m_state == LOADING || m_readsInFlight > 0) return true;
    // Newest first and no further than needed: a much-used bundle is usually settled by one look.
    for (; !m_lifeRefs.empty(); m_lifeRefs.pop_back()) {
        if (m_lifeRefs.back().IsLiving()) return true;
    }
    MarkUnused();
    return false;
}

void ResourceItem::MarkUnused() {
    if (IsLoaded()) m_state = m_state == LOADED ? UNUSED : WILL_UNLOAD;
}

void ResourceItem::UnusedResumeLoaded() {
    if (IsLoaded()) m_state = LOADED;
}

Engine::Routine ResourceItem::Load(LoadCallback onLoaded) {
    if (m_dispose || IsLoaded()) co_return onLoaded(*this);
    m_onLoadFinished.push_back(std::move(onLoaded));
    if (m_state == LOADING) co_return;

    LoadInFlight load(*this);
    auto stream = OpenStream();
    if (!stream) co_return load.Finish(nullptr);
    const auto request = Engine::Bundle::LoadAsync(std::move(stream));
    co_await request;
    load.Finish(request.Result());
}

void ResourceItem::LoadSync(LoadCallback onLoaded) {
    if (!m_dispose && m_state == LOADING) return m_onLoadFinished.push_back(std::move(onLoaded));
    if (!m_dispose && m_state == UNLOADED) {
        LoadInFlight load(*this);
        auto stream = OpenStream();
        load.Finish(stream ? Engine::Bundle::Load(std::move(stream)) : nullptr);
    }
    onLoaded(*this);
}

Engine::Routine ResourceItem::Read(std::string assetName, AssetRead read, int requestID,
                                   ResourceItemList dependencies) {
    if (m_dispose || !read.onReadFinished) co_return;
    if (!m_bundle) co_return read.onReadFinished(nullptr, 0);

    const auto keepAlive = shared_from_this();
    {
        const ReadInFlight inFlight(*this, std::move(dependencies));
        if (assetName.empty()) {
            co_await Engine::EndOfFrame();
        } else {
            const auto isReady = read.fetch.prepareOne(*m_bundle, assetName);
            while (!isReady()) co_await Engine::NextFrame();
        }
    }
    if (m_dispose) co_return;

    if (assetName.empty()) {
        if (!m_bundle) Debug::LogErrorFormat("Read<T> invalid, {0} bundle is nil.", MainResName());
        read.onReadFinished(m_bundle ? BundleMainAsset(read.fetch) : nullptr, requestID);
    } else {
        const AssetPointer asset = m_bundle ? read.fetch.one(*m_bundle, assetName) : nullptr;
        read.onReadFinished(asset, asset ? requestID : 0);
    }
}

int ResourceItem::ReadSync(const std::string& assetName, const AssetRead& read, int requestID) {
    if (m_dispose || !read.onReadFinished) return 0;
    if (!m_bundle) {
        read.onReadFinished(nullptr, 0);
        return 0;
    }
    UnusedResumeLoaded();
    read.onReadFinished(assetName.empty() ? BundleMainAsset(read.fetch) : read.fetch.one(*m_bundle, assetName),
                        requestID);
    return requestID;
}

Engine::Routine ResourceItem::ReadArray(AssetArrayRead read, ResourceItemList dependencies) {
    const auto keepAlive = shared_from_this();
    if (!m_dispose && m_bundle && read.onReadFinished) {
        const ReadInFlight inFlight(*this, std::move(dependencies));
        const auto isReady = read.fetch.prepareAll(*m_bundle);
        while (!isReady()) co_await Engine::NextFrame();
    }
    ReadArraySync(read);
}

void ResourceItem::ReadArraySync(const AssetArrayRead& read) {
    if (m_dispose || !read.onReadFinished) return;
    if (!m_bundle) return read.onReadFinished({});
    UnusedResumeLoaded();
    read.onReadFinished(read.fetch.all(*m_bundle));
}

AssetPointer ResourceItem::BundleMainAsset(const AssetFetch& fetch) {
    AssetPointer asset = m_bundleMainAsset.lock();
    if (!m_bundle || (asset && !asset->IsDestroyed())) return asset;
    for (const std::string& name : m_bundle->AssetNames()) {
        if (IsModelFile(name) || !(asset = fetch.one(*m_bundle, name))) continue;
        m_bundleMainAsset = asset;
        return asset;
    }
    return nullptr;
}

void ResourceItem::Unload(bool isForce) {
    const bool inUse = Check();
    if (isForce || (!inUse && (m_state == WILL_UNLOAD || m_state == UNLOADED))) UnloadBundleOnly(true);
}

void ResourceItem::UnloadBundleOnly(bool isForce) {
    if (m_bundle) m_bundle->Unload(isForce);
    Clear();
}

void ResourceItem::Clear() {
    m_bundle = nullptr;
    m_state = UNLOADED;
    m_lifeRefs.clear();
}

void ResourceItem::MarkID() {
    if (m_id <= 0) m_id = ++idSeed;
}

std::shared_ptr<Engine::Stream> ResourceItem::OpenStream() const {
    try {
        return Core::BundleSystem::Open(m_data->resFullPath, true);
    } catch (const std::runtime_error& error) {
        Debug::LogError(error.what(), m_data->resName);
        return nullptr;
    }
}

}  // namespace Hzn::Framework::Managers
