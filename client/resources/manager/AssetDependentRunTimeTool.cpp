/*
 * Finds the bundle that holds an asset and the bundles it needs, from one parsed index per depot.
 * `setAssetDependent` comes first: it parses a document and builds the lookup tables beside the
 * record. Node numbers join the two: a name leads to a number, which is a position in
 * `dependentTree` and, through `bundleOfNode`, gives a bundle name. Lookups try the depots in enum
 * order.
 */
#include "client/resources/manager/AssetDependentRunTimeTool.h"

#include <exception>
#include <stdexcept>
#include <unordered_set>

#include "client/data/records/Formatter.h"

namespace Hzn::Framework::Managers {
namespace {

// Indexed by `DepotType`, like `m_depots`, so a new depot needs its name at the same position.
constexpr std::array kDepotNames = {"all"};

/// Of two pairs with one key, the one that `first` reaches first counts. `attach` gives each value's attached text.
template <class Iterator, class Attach>
Core::NameTable<std::int32_t> Tabulate(Iterator first, Iterator last, Attach attach) {
    Core::NameTable<std::int32_t> table;
    table.Reserve(static_cast<std::size_t>(last - first));
    for (; first != last; ++first) table.Add(first->key, first->value, attach(first->value));
    return table;
}

template <class Iterator>
Core::NameTable<std::int32_t> Tabulate(Iterator first, Iterator last) {
    return Tabulate(first, last, [](std::int32_t) { return std::string_view(); });
}

// `std::ssize` is signed, so a negative node compares as a number below the range: with 5 nodes, 0
// to 4 pass, -1 and 5 do not.
bool IsNode(const AssetDependenciesTreeBinary& record, std::int32_t node) {
    return node >= 0 && node < std::ssize(record.dependentTree);
}

}  // namespace

// For `All` this gives "allassetdependentbundlename"; `at` throws `std::out_of_range` for `Count`
// and beyond.
std::string AssetDependentRunTimeTool::IndexBundleName(DepotType depot) {
    return std::string(kDepotNames.at(static_cast<std::size_t>(depot))) + "assetdependentbundlename";
}

std::string AssetDependentRunTimeTool::IndexAssetName(DepotType depot) {
    return std::string(kDepotNames.at(static_cast<std::size_t>(depot))) + "AssetDependent";
}

void AssetDependentRunTimeTool::setAssetDependent(Engine::ByteSpan document, DepotType depotType) {
    Depot& target = m_depots.at(static_cast<std::size_t>(depotType));
    // Built aside and moved in whole, so that a refused document leaves the depot's tables and record in step.
    Depot depot;
    // Parsed straight into `depot`, because the views taken below point into this record's
    // strings.
    depot.record = GameFramework::Data::Deserialize<AssetDependenciesTreeBinary>(document);

    const AssetDependenciesTreeBinary& record = depot.record;
    try {
        depot.bundles = Tabulate(record.treeNodeIndex.begin(), record.treeNodeIndex.end());
        depot.bundleOfNode.assign(record.dependentTree.size(), {});
        // Walked backwards so that the first pair for a node is written last and stays: with {a,
        // 3} then {b, 3}, node 3 ends up as "a". Pairs whose number is no node are skipped.
        for (auto pair = record.treeNodeIndex.rbegin(); pair != record.treeNodeIndex.rend(); ++pair) {
            if (IsNode(record, pair->value)) depot.bundleOfNode[static_cast<std::size_t>(pair->value)] = pair->key;
        }
        const auto bundleOf = [&depot](std::int32_t node) { return depot.BundleOf(node); };
        // These two read `bundleOfNode`, so they must come after the loop that fills it. Walking
        // backwards makes the last pair of a repeated key count, whereas for `bundles` the first
        // does.
        depot.assetPaths = Tabulate(record.localResourceMap.rbegin(), record.localResourceMap.rend(), bundleOf);
        depot.resources = Tabulate(record.resourceIndex.rbegin(), record.resourceIndex.rend(), bundleOf);
    } catch (const std::length_error&) {
        std::throw_with_nested(
            GameFramework::Data::RecordError("the dependency index holds a name too long to look up"));
    }
    // Moving the record's lists hands over their elements where they lie, so `bundleOfNode` still points into them.
    target = std::move(depot);
}

std::optional<std::vector<std::string>> AssetDependentRunTimeTool::GetAllDependencies(
    std::string_view bundleName) const {
    for (const Depot& depot : m_depots) {
        const std::int32_t* node = depot.bundles.Find(bundleName);
        if (!node) continue;
        try {
            return depot.record.GetAllDependenciesByIndex(*node);
        } catch (const std::out_of_range&) {
            // A broken chain ends the search here; later depots are not asked.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string AssetDependentRunTimeTool::GetResBundleNameByAssetName(std::string_view assetPath) const {
    return FindBundle(&Depot::assetPaths, assetPath);
}

std::string AssetDependentRunTimeTool::GetResBundleNameByAsset(std::string_view resourceName) const {
    return FindBundle(&Depot::resources, resourceName);
}

// Here `resourceId` is a node number, compared with the pairs' values one by one. When several
// resources share a node, the first in the list is returned. The pointer leads into the depot's
// record, so replacing that depot's index invalidates it.
const StringInt* AssetDependentRunTimeTool::GetResourceConfig(std::int32_t resourceId, std::string& bundleName) const {
    for (const Depot& depot : m_depots) {
        const auto pair = std::ranges::find(depot.record.resourceIndex, resourceId, &StringInt::value);
        if (pair == depot.record.resourceIndex.end()) continue;
        bundleName = depot.BundleOf(resourceId);
        // A node without a bundle name counts as not found, and the next depot gets its turn.
        if (!bundleName.empty()) return &*pair;
    }
    bundleName.clear();
    return nullptr;
}

std::string AssetDependentRunTimeTool::GetAssetName(std::int32_t resourceId, std::int32_t& bundleIndex,
                                                    std::string& bundleName) const {
    const StringInt* pair = GetResourceConfig(resourceId, bundleName);
    // On success this equals `resourceId`, since the pair was found by that value.
    bundleIndex = pair ? pair->value : -1;
    return pair ? pair->key : std::string();
}

std::string AssetDependentRunTimeTool::GetBundleNameByResourceId(std::int32_t resourceId) const {
    std::string bundleName;
    GetResourceConfig(resourceId, bundleName);
    return bundleName;
}

const Dependencies* AssetDependentRunTimeTool::GetBundleTree(std::string_view bundleName,
                                                             std::int32_t& bundleIndex) const {
    for (const Depot& depot : m_depots) {
        const std::int32_t* node = depot.bundles.Find(bundleName);
        // A number outside the tree is passed over like an unknown name, unlike in
        // `GetAllDependencies`, which gives up.
        if (!node || !IsNode(depot.record, *node)) continue;
        bundleIndex = *node;
        return &depot.record.dependentTree[static_cast<std::size_t>(*node)];
    }
    bundleIndex = -1;
    return nullptr;
}

std::string AssetDependentRunTimeTool::GetBundleName(std::string_view bundleName, std::int32_t& bundleIndex) const {
    const Dependencies* node = GetBundleTree(bundleName, bundleIndex);
    // Taken from the tree node, not from the key that was looked up.
    return node ? node->bandleName : std::string();
}

std::string AssetDependentRunTimeTool::GetResBundleName(std::string_view name, std::int32_t& resIndex) const {
    return GetBundleName(name, resIndex);
}

std::vector<std::string> AssetDependentRunTimeTool::GetAllAssetBundles() const {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    const auto add = [&](const std::string& name) {
        if (seen.insert(name).second) names.push_back(name);
    };
    for (std::size_t index = 0; index < m_depots.size(); ++index) {
        // Added even for a depot with no document yet, ahead of its nodes, which follow in tree
        // order.
        add(IndexBundleName(static_cast<DepotType>(index)));
        for (const Dependencies& node : m_depots[index].record.dependentTree) add(node.bandleName);
    }
    return names;
}

std::string_view AssetDependentRunTimeTool::Depot::BundleOf(std::int32_t node) const {
    return node >= 0 && node < std::ssize(bundleOfNode) ? bundleOfNode[static_cast<std::size_t>(node)] : "";
}

// An empty attached name means that the node has no known bundle, so the search goes on. The
// result is a copy, which outlives a change of index.
std::string AssetDependentRunTimeTool::FindBundle(BundleByName Depot::*table, std::string_view key) const {
    for (const Depot& depot : m_depots) {
        if (const auto bundle = (depot.*table).FindAttached(key); bundle && !bundle->empty()) {
            return std::string(*bundle);
        }
    }
    return {};
}

}  // namespace Hzn::Framework::Managers
