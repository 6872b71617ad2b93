#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "client/resources/manager/AssetRead.h"
#include "client/resources/manager/LifeRef.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {
enum class QualityEnum : std::int32_t;
}

namespace Hzn::Framework::Managers {

class AssetDependentRunTimeTool;
class ResLoadQueue;
class ResourceItem;
class ResVersionBase;

/// Loads bundles together with the bundles they need, reads assets from them, and once a second unloads those that no
/// living thing holds (docs/resources.md). Most code goes through `ResourceLoader`. Bundle names are lower case.
///
/// A read gives the id that its callback will carry. A refused read gives 0 and never calls back: so do all before the
/// first `InitMgr`, and those of bundles that don't exist.
///
/// Spread over ResourceMgr.cpp and ResourceMgrReads.cpp (reads).
class ResourceMgr : public Engine::ScriptComponent {
public:
    using ItemPointer = std::shared_ptr<ResourceItem>;

    static constexpr std::string_view NAME = "ResourceMgr";
    static constexpr float LOOP_CHECK_CD = 1;
    static constexpr std::size_t PER_FRAME_UNLOAD_MAX = 80;
    static constexpr bool IS_READ_LOCAL_RES = false;
    static constexpr bool IS_READ_LOCAL_LUA = false;
    static constexpr std::size_t kUnlistedSaidMost = 256;

    /// Whether scripts, tables and videos come from bundles and not from loose sources. A manager switches it on.
    static inline bool IS_AB_MODE = false;

    ResourceMgr();
    ~ResourceMgr() override;

    /// The manager made last; empty before that.
    static Engine::Handle<ResourceMgr> Instance();
    static std::string LocalAssetBundlePath();
    static std::string StreamingAssetBundlePath();
    static std::string GetPlatformName();
    /// Where an asset lies among the content sources.
    static std::string GetResourceFullName(std::string_view bundleName, std::string_view assetName);

    /// Forgets every bundle, leaving their assets alive, and builds the index anew from the updater's list.
    /// Gives the index bundles that the list names but that can't be read, whose depots stay empty.
    std::vector<std::string> InitMgr();
    /// Null before the first `InitMgr`.
    const AssetDependentRunTimeTool* DependentTool() const { return m_dependentTool.get(); }

    /// An empty `assetName` reads the bundle's main asset. The `Sync` forms answer before they return, unless another
    /// read is still loading one of the bundles.
    int Read(const LifeRef& lifeRef, const std::string& bundleName, const std::string& assetName, AssetRead read);
    int ReadSync(const LifeRef& lifeRef, const std::string& bundleName, const std::string& assetName, AssetRead read);
    /// False when refused (no index, a bundle unknown to it or to the version data, no callback): nothing calls back.
    bool ReadArray(const LifeRef& lifeRef, const std::string& bundleName, AssetArrayRead read);
    bool ReadArraySync(const LifeRef& lifeRef, const std::string& bundleName, AssetArrayRead read);
    /// Without `uptLifeRef`, dependencies that have to be loaded are not held by `lifeRef`.
    void PreReadBundle(const LifeRef& lifeRef, const std::string& bundleName, BundleCallback onReadFinished,
                       bool isSync, bool uptLifeRef);
    void ReadBundle(const LifeRef& lifeRef, const std::string& bundleName, BundleCallback onReadFinished, bool isSync);

    /// Keeps a bundle and all that it needs loaded for as long as `lifeRef` lives.
    void AddLifeRef(const LifeRef& lifeRef, int resourceId);
    void AddLifeRef(const LifeRef& lifeRef, const std::string& bundleName);
    void AddLifeRef(const LifeRef& lifeRef, const ResourceItem& item);

    /// Whoever holds it; with its assets when `isForce`.
    void UnloadBundleOnly(const std::string& bundleName, bool isForce);
    /// Unloads, without waiting for the sweep, every bundle that nothing holds.
    void ImmediatelyUnload();
    /// One pass of the sweep.
    void LoopCheck();
    /// Drops the loads and reads in flight. They never call back, and their bundles can be asked for again.
    void AbandonRequests() { StopAllRoutines(); }

    /// The name of a listed file, which is its MD5; empty for any other. This one lower-cases `resName` itself.
    std::string GetResHashName(std::string_view resName, bool& isPackage) const;
    bool ContainsResName(const std::string& resName) const;
    /// A path for `BundleSystem::Open`; empty for a name that isn't listed.
    std::string AssetBundleName2FilePath(const std::string& resName) const;
    std::string GetResBundleName(std::string_view bundleName, std::int32_t& resIndex) const;

    /// Null for a bundle that isn't listed. The first finds or makes the item; the second makes one that nobody keeps.
    ItemPointer GetResItemByBundleName(const LifeRef& lifeRef, const std::string& bundleName, int index = -1);
    ItemPointer CreateResItem(const LifeRef& lifeRef, const std::string& bundleName, int resIndex) const;
    /// The bundle, then all that it needs. Null, after a log line, when the index doesn't know it.
    const std::vector<std::string>* GetDependBundleNames(const std::string& resName);
    /// The items of those bundles, dependencies first.
    std::vector<ItemPointer> GetDependBundleItem(const std::string& resName, const LifeRef& lifeRef = {});
    std::shared_ptr<ResLoadQueue> GetDependsResLoadQueue(const LifeRef& lifeRef, const ResourceItem& item);

    /// Reading straight from the sources is for an editor, and this client has none: these do nothing.
    int ResModeLoad_EditorOnly(const LifeRef&, const std::string&, const std::string&, const AssetRead&) { return 0; }
    void ResModeLoadArray_EditorOnly(const LifeRef&, const std::string&, const AssetArrayRead&) {}
    void ChangeState_EditorOnly(const std::string& /*bundleName*/, int /*state*/) {}

    /// The next request id. Never 0.
    int RequestIndex();
    void OnQualityChange(GameFramework::QualityEnum quality);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    /// The item of a bundle that a read needs, or null, said once a bundle, when no version lists it.
    ItemPointer ListedItem(const LifeRef& lifeRef, const std::string& bundleName);
    /// The item to read from, or null when the request is refused; `sayUnlisted` says a bundle that no version lists.
    ItemPointer Admit(const LifeRef& lifeRef, const std::string& bundleName, bool hasCallback,
                      std::string_view complaint, bool sayUnlisted = true);
    /// Loads what the item and its dependencies lack, then calls `then`. False when the index doesn't know the item.
    bool WhenLoaded(const LifeRef& lifeRef, const ResourceItem& item, bool isSync, std::function<void()> then);
    /// What a read holds for as long as it takes, whoever else holds them.
    std::vector<ItemPointer> ReadDependencies(const ResourceItem& item);
    void ClearCache();
    std::vector<std::string> InitBundleManifest();
    void AddUnloadCandidate(const ItemPointer& item);

    std::unique_ptr<ResVersionBase> m_resVersion;
    std::unique_ptr<AssetDependentRunTimeTool> m_dependentTool;
    std::unordered_map<std::string, std::vector<std::string>> m_bundlesManifestCache;
    std::unordered_map<std::string, ItemPointer> m_resItems;
    std::vector<ItemPointer> m_willUnloadItems;  ///< Handled from the end.
    /// The same items, so that a sweep over thousands of bundles finds each in constant time.
    std::unordered_set<const ResourceItem*> m_willUnloadSet;
    /// The bundles said to be in no version list, since the version was last taken in; at most `kUnlistedSaidMost`.
    std::unordered_set<std::string> m_unlistedSaid;
    bool m_unloadItemSorted = true;
    int m_requestSeedIndex = 0;
};

}  // namespace Hzn::Framework::Managers
