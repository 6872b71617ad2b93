#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/Asset.h"

namespace Engine {

class AssetReader;

namespace AssetKinds {

/// Builds an asset from its stored form, on the main thread. Throws on bad data.
using Loader = std::shared_ptr<Asset> (*)(AssetReader&);

void Register(std::string_view kind, Loader loader);
/// Null for a kind that nobody registered.
Loader Find(std::string_view kind);

}  // namespace AssetKinds

/// Teaches bundles a kind of asset. T declares
///
///     static constexpr std::string_view kKind = "mesh";
///     static std::shared_ptr<T> Read(AssetReader& reader);
///
/// and its source file holds one `const AssetKind<T> kRegistered;`.
template <class T>
struct AssetKind {
    AssetKind() {
        AssetKinds::Register(T::kKind, [](AssetReader& reader) -> std::shared_ptr<Asset> { return T::Read(reader); });
    }
};

}  // namespace Engine
