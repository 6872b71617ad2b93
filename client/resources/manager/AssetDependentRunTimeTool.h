#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/resources/manager/AssetDependentRecords.h"
#include "client/resources/package/NameTable.h"
#include "engine/base/Bytes.h"

namespace Hzn::Framework::Managers {

enum class DepotType : std::int32_t { All = 0, Count = 1 };

/// The dependency index: which bundle holds an asset, and which bundles it needs. The resource manager owns it and
/// makes a new one at every `InitMgr`; the names and records handed out here go stale then.
/// A lookup that finds nothing answers null, the empty text or -1.
class AssetDependentRunTimeTool {
public:
    /// The bundle that holds a depot's index, and the text asset in it.
    static std::string IndexBundleName(DepotType depot);
    static std::string IndexAssetName(DepotType depot);

    /// Throws `RecordError` for a damaged document, and leaves the depot as it was.
    void setAssetDependent(Engine::ByteSpan document, DepotType depot);

    /// The bundle itself, then everything it needs. None as well when the index leads outside itself.
    std::optional<std::vector<std::string>> GetAllDependencies(std::string_view bundleName) const;

    /// By lower-case asset path.
    std::string GetResBundleNameByAssetName(std::string_view assetPath) const;
    /// By resource name.
    std::string GetResBundleNameByAsset(std::string_view resourceName) const;

    const StringInt* GetResourceConfig(std::int32_t resourceId, std::string& bundleName) const;
    std::string GetAssetName(std::int32_t resourceId, std::int32_t& bundleIndex, std::string& bundleName) const;
    std::string GetBundleNameByResourceId(std::int32_t resourceId) const;

    const Dependencies* GetBundleTree(std::string_view bundleName, std::int32_t& bundleIndex) const;
    std::string GetBundleName(std::string_view bundleName, std::int32_t& bundleIndex) const;
    std::string GetResBundleName(std::string_view name, std::int32_t& resIndex) const;

    /// The index's own bundles included.
    std::vector<std::string> GetAllAssetBundles() const;

private:
    using NodeByName = Core::NameTable<std::int32_t>;
    /// Nodes with the name of their bundle attached, which saves a lookup two reads from memory.
    using BundleByName = Core::NameTable<std::int32_t>;

    struct Depot {
        AssetDependenciesTreeBinary record;
        NodeByName bundles;
        BundleByName assetPaths;
        BundleByName resources;
        std::vector<std::string_view> bundleOfNode;  ///< Into `record`; empty for a node that no bundle name leads to.

        std::string_view BundleOf(std::int32_t node) const;
    };

    std::string FindBundle(BundleByName Depot::*table, std::string_view key) const;

    std::array<Depot, static_cast<std::size_t>(DepotType::Count)> m_depots;
};

}  // namespace Hzn::Framework::Managers
