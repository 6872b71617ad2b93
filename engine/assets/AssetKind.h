#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/Asset.h"

namespace Engine {

class AssetReader;

namespace AssetKinds {

/// Builds an asset from its stored form, on the main thread. Throws on bad data.
using Loader = std::shared_ptr<Asset> (*)(AssetReader&);

void Register(std::string_view kind, const std::type_info& type, Loader loader);
/// Null for a kind that nobody registered.
Loader Find(std::string_view kind);
/// The kind that exactly this class registered; for any other class empty, which stands for any kind.
std::string_view Of(const std::type_info& type);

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
        AssetKinds::Register(T::kKind, typeid(T),
                             [](AssetReader& reader) -> std::shared_ptr<Asset> { return T::Read(reader); });
    }
};

}  // namespace Engine
