#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/resources/manager/AssetRead.h"
#include "client/resources/manager/LifeRef.h"
#include "client/resources/update/VersionRecords.h"
#include "engine/scene/Routine.h"

namespace Hzn::Framework::Managers {

class ResourceItem;
using ResourceItemList = std::vector<std::shared_ptr<ResourceItem>>;

/// One bundle file: loads it, reads from it, and knows from its life references whether anyone still needs it.
/// The resource manager has one for each bundle name until its next `InitMgr`; loads and reads in flight share it.
/// A routine of an item that is stopped halfway leaves the item as if it had never started.
class ResourceItem final : public IAddLifeRef, public std::enable_shared_from_this<ResourceItem> {
public:
    enum class RES_ITEM_STATE : std::int32_t {
        LOADING,
        LOADED,       ///< Also when the load gave no bundle.
        UNUSED,       ///< One check found no living reference.
        WILL_UNLOAD,  ///< So did the next.
        UNLOADED,
    };
    using LoadCallback = std::function<void(ResourceItem&)>;

    explicit ResourceItem(ResItemRow data);

    /// Also brings an unused item back to `LOADED`. An owner that holds the bundle already changes nothing.
    void AddLifeRef(const LifeRef& lifeRef) override;
    void RemoveLifeRef(const LifeRef& lifeRef);
    /// Makes this item a life reference of the given ones, and takes that back, which returns the list to its pool.
    void AddSonLifeRef(const ResourceItemList& dependencies);
    void RemoveSonLifeRef(ResourceItemList dependencies);
    bool IsNilRef() const { return m_dispose || m_lifeRefs.empty(); }
    /// The references taken and not yet let go of, some of which may have ended since.
    std::size_t LifeRefCount() const { return m_lifeRefs.size(); }

    /// Whether the bundle is in use. When it isn't, the item takes one step towards `WILL_UNLOAD`.
    bool Check();
    void MarkUnused();
    void UnusedResumeLoaded();

    /// `onLoaded` runs when the bundle is there, which for both may be after another caller's load has ended.
    Engine::Routine Load(LoadCallback onLoaded);
    void LoadSync(LoadCallback onLoaded);

    /// An empty name reads the main asset. The item holds `dependencies` for as long as the read takes.
    Engine::Routine Read(std::string assetName, AssetRead read, int requestID, ResourceItemList dependencies);
    /// Gives `requestID` when the bundle was there to be asked, and else 0.
    int ReadSync(const std::string& assetName, const AssetRead& read, int requestID);
    Engine::Routine ReadArray(AssetArrayRead read, ResourceItemList dependencies);
    void ReadArraySync(const AssetArrayRead& read);
    /// The first asset of that kind which doesn't come from a model file. Remembered while it lives.
    AssetPointer BundleMainAsset(const AssetFetch& fetch);

    /// Unloads the bundle with its assets; without `isForce`, only once the item is `WILL_UNLOAD`.
    void Unload(bool isForce);
    /// Unloads the bundle whatever the state; with its assets when `isForce`.
    void UnloadBundleOnly(bool isForce);
    void Clear();
    /// From here on the item answers no read and takes no reference.
    void Dispose() { m_dispose = true; }

    /// Numbers the items in the order in which they were first queued.
    void MarkID();
    static void ResetID() { idSeed = 0; }

    RES_ITEM_STATE State() const { return m_state; }
    void SetState(RES_ITEM_STATE state) { m_state = state; }
    void ChangeState_EditorOnly(RES_ITEM_STATE state) { m_state = state; }
    /// `LOADED`, `UNUSED` or `WILL_UNLOAD`.
    bool IsLoaded() const { return m_state != RES_ITEM_STATE::LOADING && m_state != RES_ITEM_STATE::UNLOADED; }
    const ResItemRow& Data() const { return m_data; }
    void SetData(ResItemRow data) { m_data = std::move(data); }
    const std::shared_ptr<Engine::Bundle>& Bundle() const { return m_bundle; }
    int ID() const { return m_id; }
    int LoadTimes() const { return m_loadTimes; }
    /// Not measured.
    float AvgRequestSpaceTime() const { return 0; }
    std::string MainResName() const override { return m_data ? m_data->resName : std::string(); }
    std::string ToString() const { return MainResName(); }

private:
    class LoadInFlight;
    class ReadInFlight;

    /// Takes the reference, also from an owner that holds one already.
    void Hold(const LifeRef& lifeRef);
    /// Null, after a log line, when the file can't be opened.
    std::shared_ptr<Engine::Stream> OpenStream() const;

    static inline int idSeed = 0;

    ResItemRow m_data;
    RES_ITEM_STATE m_state = RES_ITEM_STATE::UNLOADED;
    std::vector<LifeRef> m_lifeRefs;  ///< Oldest first.
    std::size_t m_sweepAt = 0;        ///< The length at which the ended ones are swept out.
    std::shared_ptr<Engine::Bundle> m_bundle;
    std::weak_ptr<Engine::Asset> m_bundleMainAsset;
    std::vector<LoadCallback> m_onLoadFinished;
    int m_readsInFlight = 0;
    int m_loadTimes = 0;
    int m_id = 0;
    bool m_dispose = false;
};

}  // namespace Hzn::Framework::Managers
