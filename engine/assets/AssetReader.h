#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetReference.h"
#include "engine/base/ByteReader.h"

namespace Engine {

/// The stored form of one asset, while its kind's `Read` builds it.
class AssetReader : public ByteReader {
public:
    using Resolver = std::function<std::shared_ptr<Asset>(const AssetReference&)>;

    /// Without a resolver, references resolve against all loaded bundles.
    explicit AssetReader(ByteSpan bytes, Resolver resolver = {}) : ByteReader(bytes), m_resolver(std::move(resolver)) {}

    /// Loads the asset that `AssetWriter::Reference` named. Null when it is missing or is no T.
    template <class T = Asset>
    std::shared_ptr<T> Reference() {
        return std::dynamic_pointer_cast<T>(Resolve(ReadReference()));
    }

    AssetReference ReadReference();
    std::shared_ptr<Asset> Resolve(const AssetReference& reference) const;

private:
    Resolver m_resolver;
};

}  // namespace Engine
