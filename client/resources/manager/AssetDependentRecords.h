#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/data/records/Record.h"

/// The records of the dependency index (docs/resources.md), which the packer writes and the client reads.
namespace Hzn::Framework::Managers {

/// What the three kinds of pair share: a list of them is searched for the first equal key.
template <class Pair, class Value>
struct KeyedRecord {
    std::string key;
    Value value{};

    static Pair Create(std::string key, Value value) { return {{std::move(key), std::move(value)}}; }

    static bool TryGetValue(const std::vector<Pair>& list, std::string_view key, Value& value) {
        const auto found = std::ranges::find(list, key, &Pair::key);
        value = found == list.end() ? Value{} : found->value;
        return found != list.end();
    }

    static Value GetValue(const std::vector<Pair>& list, std::string_view key) {
        Value value;
        TryGetValue(list, key, value);
        return value;
    }
};

struct StringInt : KeyedRecord<StringInt, std::int32_t> {
    RECORD_FIELDS(Class, key, value)
};

struct StringListInt : KeyedRecord<StringListInt, std::vector<std::int32_t>> {
    RECORD_FIELDS(Class, key, value)
};

struct StringListString : KeyedRecord<StringListString, std::vector<std::string>> {
    RECORD_FIELDS(Class, key, value)
};

struct AssetNameBundleIndex {
    std::string assetName;
    std::int32_t bundleIndex = 0;
    RECORD_FIELDS(Class, assetName, bundleIndex)
};

/// One bundle, and the node numbers of those it needs directly.
struct Dependencies {
    std::string bandleName;
    std::vector<std::int32_t> dependenciesHashArray;
    RECORD_FIELDS(Class, bandleName, dependenciesHashArray)
};

/// A summary for build tools; the client has no use for it.
struct AllAssetDependenciesTreeRecord {
    std::vector<StringInt> allTreeNodeIndex;
    std::vector<StringInt> bundleIndex;
    std::vector<StringListString> bundleToAssetPaths;
    RECORD_FIELDS(Class, allTreeNodeIndex, bundleIndex, bundleToAssetPaths)
};

/// The index of one depot. Every number in it is a position in `dependentTree`.
struct AssetDependenciesTreeBinary {
    std::vector<Dependencies> dependentTree;
    std::vector<StringInt> resourceIndex;     ///< By resource name.
    std::vector<StringInt> treeNodeIndex;     ///< By bundle name.
    std::vector<StringInt> localResourceMap;  ///< By lower-case asset path.
    RECORD_FIELDS(Class, dependentTree, resourceIndex, treeNodeIndex, localResourceMap)

    /// The node's bundle, then all that it needs, depth first and each once.
    /// Throws `std::out_of_range` when it meets a number that is no node.
    std::vector<std::string> GetAllDependenciesByIndex(std::int32_t node) const;
};

}  // namespace Hzn::Framework::Managers
