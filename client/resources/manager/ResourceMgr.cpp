/*
 * Keeps one ResourceItem per bundle, finds out which bundles each one needs, and unloads those
 * that nothing holds. InitMgr has to run first: it reads the version list, drops the old items and
 * builds the dependency index that GetDependBundleNames draws on. GetDependBundleItem turns those
 * names into items, dependencies first, and gives each the caller's life reference; load queues
 * are built from the same lists. LoopCheck runs once a second, gathers items that are due and
 * unloads them from the highest ID down, a limited number per pass.
 */
#include "client/resources/manager/ResourceMgr.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "client/framework/boot/Debug.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/resources/manager/AssetDependentRunTimeTool.h"
#include "client/resources/manager/ResVersion.h"
#include "client/resources/manager/ResourcePools.h"
#include "client/resources/update/AssetBundleUtility.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Text.h"

namespace Hzn::Framework::Managers {
namespace {

using enum ResourceItem::RES_ITEM_STATE;

/// Loads in flight per queue, from the lowest quality to the highest.
constexpr std::array kParallelLoadsByQuality = {2, 3, 4, 5};

// Set in OnCreate, so a manager created later takes the place of an earlier one.
Engine::Handle<ResourceMgr> instance;

}  // namespace

// The version data exists from the start, so lookups can ask it without a null test. The
// dependency index comes only with InitBundleManifest and has to be tested.
ResourceMgr::ResourceMgr() : m_resVersion(std::make_unique<ResVersionABMode>()) {}

// Defined here because the unique_ptr members point to types that the header only declares, and
// deleting them needs the full types.
ResourceMgr::~ResourceMgr() = default;

Engine::Handle<ResourceMgr> ResourceMgr::Instance() {
    return instance;
}

void ResourceMgr::OnCreate() {
    instance = this;
    IS_AB_MODE = true;
    // The limit is static and outlives a manager, so a new one sets it back to the default before
    // OnQualityChange adjusts it.
    ResLoadQueue::MaxParallelCnt = ResLoadQueue::kDefaultParallelCnt;
    m_resVersion->InitPath();
}

void ResourceMgr::OnStart() {
    GameFramework::DeviceQuality::Instance().RegisterAction({this, &ResourceMgr::OnQualityChange});
    CallRepeating("LoopCheck", 0, LOOP_CHECK_CD, [this] { LoopCheck(); });
}

void ResourceMgr::OnDestroy() {
    // Loads in flight are dropped before the items are disposed of, so that none of them calls
    // back into an item that is gone.
    AbandonRequests();
    ClearCache();
    IS_AB_MODE = false;
}

std::string ResourceMgr::LocalAssetBundlePath() {
    return AssetBundleUtility::LocalAssetBundlePath();
}

std::string ResourceMgr::StreamingAssetBundlePath() {
    return AssetBundleUtility::StreamingAssetBundlePath();
}

std::string ResourceMgr::GetPlatformName() {
    return AssetBundleUtility::GetPlatformName();
}

// A bundle may be named after the one asset in it, and then its last part is cut so that the name
// doesn't occur twice. "art/misc/water" with "water.mat" gives the stem "water", the bundle
// becomes "art/misc", and the result is "Assets/art/misc/water.mat". A bundle whose whole name
// equals the stem is left as it is, since the cut, one longer than the stem for the slash, would
// exceed it. An empty asset name gives the bundle's path without a slash at the end.
std::string ResourceMgr::GetResourceFullName(std::string_view bundleName, std::string_view assetName) {
    if (!assetName.empty()) {
        const std::size_t dot = assetName.rfind('.');
        const std::string_view stem = assetName.substr(0, dot == std::string_view::npos ? 0 : dot);
        if (bundleName.ends_with(stem) && bundleName != stem) bundleName.remove_suffix(stem.size() + 1);
    }
    const std::string_view root = bundleName.starts_with("art/") ? "Assets/" : AssetBundleUtility::AssetsRoot;
    return fmt::format("{}{}{}{}", root, bundleName, assetName.empty() ? "" : "/", assetName);
}

std::vector<std::string> ResourceMgr::InitMgr() {
    m_resVersion->InitPath();
    if (!m_resVersion->ReadSync()) {
        m_bundlesManifestCache.clear();
        m_resItems.clear();
        return {};
    }
    // Has to come before InitBundleManifest, which finds items by name and counts on those of the
    // index bundles being new.
    ClearCache();
    return InitBundleManifest();
}

void ResourceMgr::ClearCache() {
    ResourceItem::ResetID();
    // The map is emptied before the loop starts, so whatever an item does while it is unloaded
    // can't disturb the iteration. The false leaves the assets alive for those who still use them.
    for (const auto& [name, item] : std::exchange(m_resItems, {})) {
        item->UnloadBundleOnly(false);
        item->Dispose();
    }
    m_bundlesManifestCache.clear();
    m_unlistedSaid.clear();
    m_willUnloadItems.clear();
    // The set holds bare pointers, so it has to go together with the list that keeps the items
    // alive. A new item at an old address would otherwise pass for one that is already queued.
    m_willUnloadSet.clear();
}

std::vector<std::string> ResourceMgr::InitBundleManifest() {
    m_dependentTool = std::make_unique<AssetDependentRunTimeTool>();
    std::vector<std::string> unreadable;
    for (int index = 0; index < static_cast<int>(DepotType::Count); ++index) {
        const auto depot = static_cast<DepotType>(index);
        const std::string bundleName = AssetDependentRunTimeTool::IndexBundleName(depot);
        const ItemPointer item = GetResItemByBundleName(this, bundleName);
        // An index bundle that the version list doesn't name is passed over and not reported; only
        // one that is listed but can't be taken in ends up in the result.
        if (!item) continue;
        bool taken = false;
        const auto takeIndex = [&](const std::shared_ptr<Engine::TextAsset>& document, int) {
            // Stays false when the document is missing. The lambda writes to a local variable by
            // reference, which holds only because the read below answers before the loop goes on.
            taken =
                document && Engine::Log::Guard([&] { m_dependentTool->setAssetDependent(document->Data(), depot); });
        };
        // The item is new, so nobody else is loading it and both calls answer at once.
        item->LoadSync([](ResourceItem&) {});
        item->ReadSync(AssetDependentRunTimeTool::IndexAssetName(depot), AssetRead::Of<Engine::TextAsset>(takeIndex),
                       0);
        // The index has been taken in by now, so the bundle can go. The item itself stays in the
        // map.
        item->UnloadBundleOnly(false);
        if (!taken) unreadable.push_back(bundleName);
    }
    return unreadable;
}

void ResourceMgr::AddLifeRef(const LifeRef& lifeRef, int resourceId) {
    // Does nothing before the first InitMgr, as there is no index to turn the id into a name.
    if (m_dependentTool) AddLifeRef(lifeRef, m_dependentTool->GetBundleNameByResourceId(resourceId));
}

void ResourceMgr::AddLifeRef(const LifeRef& lifeRef, const std::string& bundleName) {
    if (!lifeRef) return Debug::LogErrorFormat("AddLifeRef {0}, lifeRef must not be nil", bundleName);
    // Looked up with an empty reference, because the overload below gives the reference to the
    // bundle together with all that it needs.
    if (const ItemPointer item = GetResItemByBundleName({}, bundleName)) AddLifeRef(lifeRef, *item);
}

void ResourceMgr::AddLifeRef(const LifeRef& lifeRef, const ResourceItem& item) {
    // Called for its side effect: each item gets the reference as the list is made. The list
    // itself isn't needed and goes back to the pool.
    ResourceItemListPool::Recover(GetDependBundleItem(item.MainResName(), lifeRef));
}

void ResourceMgr::UnloadBundleOnly(const std::string& bundleName, bool isForce) {
    // For a listed bundle without an item, the lookup makes one first.
    if (const ItemPointer item = GetResItemByBundleName({}, bundleName)) item->UnloadBundleOnly(isForce);
}

// Gathers every loaded item that nothing holds, then unloads from the end of the list without the
// limit of LoopCheck. The entries stay on the list; later sweeps take them off and test them again
// before doing anything.
void ResourceMgr::ImmediatelyUnload() {
    const auto isUnused = [](ResourceItem& item) { return !item.Check() && item.IsLoaded(); };
    for (const auto& [name, item] : m_resItems) {
        if (isUnused(*item)) AddUnloadCandidate(item);
    }
    for (auto item = m_willUnloadItems.rbegin(); item != m_willUnloadItems.rend(); ++item) {
        if (isUnused(**item)) (*item)->Unload(true);
    }
}

void ResourceMgr::LoopCheck() {
    const auto isDue = [](ResourceItem& item) { return !item.Check() && item.State() == WILL_UNLOAD; };
    for (const auto& [name, item] : m_resItems) {
        if (isDue(*item)) AddUnloadCandidate(item);
    }
    // Sorts only when something was added since the last sort. Taking items off the end keeps the
    // rest in order.
    if (!std::exchange(m_unloadItemSorted, true)) std::ranges::sort(m_willUnloadItems, {}, &ResourceItem::ID);

    // Newest first, which takes bundles before those they need, and only so many, to spare the frame.
    for (std::size_t count = 0; count < PER_FRAME_UNLOAD_MAX && !m_willUnloadItems.empty(); ++count) {
        // The local pointer keeps the item alive after it has left the list.
        const ItemPointer item = std::move(m_willUnloadItems.back());
        m_willUnloadItems.pop_back();
        m_willUnloadSet.erase(item.get());
        // Tested again because an item may have waited through several passes and found a new
        // holder meanwhile. It is already out of the set, so it can be queued again later.
        if (isDue(*item)) item->Unload(false);
    }
}

void ResourceMgr::AddUnloadCandidate(const ItemPointer& item) {
    // The set and the list have to change together: an item left in the set alone would never be
    // queued again.
    if (!m_willUnloadSet.insert(item.get()).second) return;
    m_willUnloadItems.push_back(item);
    m_unloadItemSorted = false;
}

std::string ResourceMgr::GetResHashName(std::string_view resName, bool& isPackage) const {
    const ResItemRow row = m_resVersion->TryGetValue(Engine::Text::ToLower(resName));
    // Written in either case, so the caller's variable is false for a name that isn't listed.
    isPackage = row && row->isPackage;
    return row ? row->resHash : std::string();
}

bool ResourceMgr::ContainsResName(const std::string& resName) const {
    return m_resVersion->TryGetValue(resName) != nullptr;
}

std::string ResourceMgr::AssetBundleName2FilePath(const std::string& resName) const {
    const ResItemRow row = m_resVersion->TryGetValue(resName);
    return row ? row->resFullPath : std::string();
}

std::string ResourceMgr::GetResBundleName(std::string_view bundleName, std::int32_t& resIndex) const {
    // The caller reads -1 when there is no index to ask.
    resIndex = -1;
    return m_dependentTool ? m_dependentTool->GetResBundleName(bundleName, resIndex) : std::string();
}

ResourceMgr::ItemPointer ResourceMgr::GetResItemByBundleName(const LifeRef& lifeRef, const std::string& bundleName,
                                                             int index) {
    if (const auto found = m_resItems.find(bundleName); found != m_resItems.end()) {
        // An empty reference makes this a plain lookup. For an item that exists already, `index`
        // has no effect.
        if (lifeRef) found->second->AddLifeRef(lifeRef);
        return found->second;
    }
    ItemPointer item = CreateResItem(lifeRef, bundleName, index);
    // A failure isn't stored, so a bundle that is missing now can be found once a newer list names
    // it.
    if (item) m_resItems.emplace(bundleName, item);
    return item;
}

ResourceMgr::ItemPointer ResourceMgr::ListedItem(const LifeRef& lifeRef, const std::string& bundleName) {
    ItemPointer item = GetResItemByBundleName(lifeRef, bundleName);
    // A refused read never answers, and a read without a dependency builds its asset without it: only this line tells
    // a developer why. Once a bundle, and for a bounded number of them, as scripts may name any.
    if (!item && m_unlistedSaid.size() < kUnlistedSaidMost && m_unlistedSaid.insert(bundleName).second) {
        Debug::LogWarningFormat(
            "The bundle \"{0}\" is in no version list: a read of it, or of what needs it, goes without it", bundleName);
    }
    return item;
}

ResourceMgr::ItemPointer ResourceMgr::CreateResItem(const LifeRef& lifeRef, const std::string& bundleName,
                                                    int resIndex) const {
    const ResItemRow row = m_resVersion->TryGetValue(bundleName);
    if (!row) return nullptr;
    // The index is kept in the row, and set before the item is made from it.
    row->resIndex = resIndex;
    auto item = std::make_shared<ResourceItem>(row);
    if (lifeRef) item->AddLifeRef(lifeRef);
    return item;
}

// The pointer leads into the cache. It stays valid while other names are added, but not beyond
// ClearCache, so it shouldn't be kept across an InitMgr. Unknown names aren't cached and are
// logged on each call; before the first InitMgr the result is null without a log line.
const std::vector<std::string>* ResourceMgr::GetDependBundleNames(const std::string& resName) {
    if (const auto cached = m_bundlesManifestCache.find(resName); cached != m_bundlesManifestCache.end()) {
        return &cached->second;
    }
    if (!m_dependentTool) return nullptr;
    if (auto names = m_dependentTool->GetAllDependencies(resName)) {
        return &(m_bundlesManifestCache[resName] = std::move(*names));
    }
    Debug::LogErrorFormat("current Bundle {0} Not Exit ", resName);
    return nullptr;
}

ResourceItemList ResourceMgr::GetDependBundleItem(const std::string& resName, const LifeRef& lifeRef) {
    const std::vector<std::string>* names = GetDependBundleNames(resName);
    if (!names) return {};
    ResourceItemList items = ResourceItemListPool::Get();
    // The names start with the bundle itself, so they are walked backwards: names a, b, c give the
    // items c, b, a, with the bundle last.
    for (auto name = names->rbegin(); name != names->rend(); ++name) {
        // A dependency that isn't listed is done without, as a missing asset would be.
        if (ItemPointer item = ListedItem(lifeRef, *name)) items.push_back(std::move(item));
    }
    return items;
}

std::shared_ptr<ResLoadQueue> ResourceMgr::GetDependsResLoadQueue(const LifeRef& lifeRef, const ResourceItem& item) {
    ResourceItemList jobs = GetDependBundleItem(item.MainResName(), lifeRef);
    if (jobs.empty()) return nullptr;
    // Marked in list order, dependencies first. LoopCheck relies on these IDs when it unloads from
    // the highest down, so that a bundle goes before those it needs.
    for (const ItemPointer& job : jobs) job->MarkID();
    auto queue = ResourceLoadQueuePool::Get();
    queue->AddJobs(jobs);
    // Also for a request with an owner, which may go before the last job has come and leave the first ones to a sweep.
    queue->SetIsAutoRegisterLifeObj(true);
    ResourceItemListPool::Recover(std::move(jobs));
    return queue;
}

int ResourceMgr::RequestIndex() {
    // The remainder is taken before adding, so the sum can't overflow: 0 gives 1, and 2147483647
    // gives 1 again, never 0, which stands for a refused read.
    return m_requestSeedIndex = m_requestSeedIndex % std::numeric_limits<int>::max() + 1;
}

void ResourceMgr::OnQualityChange(GameFramework::QualityEnum quality) {
    const auto level = static_cast<std::size_t>(quality);
    // Level 2 allows 4 loads at once. A value outside the table, including a negative one, which
    // becomes huge in the cast, leaves the limit as it was.
    if (level < kParallelLoadsByQuality.size()) ResLoadQueue::MaxParallelCnt = kParallelLoadsByQuality[level];
}

}  // namespace Hzn::Framework::Managers
