#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetWriter.h"
#include "engine/assets/BundleEntry.h"

namespace Engine {

/// An asset as it lies in a bundle.
struct PackedAsset {
    BundleEntry entry;
    Bytes frame;

    static PackedAsset From(std::string_view path, std::string_view kind, const AssetWriter& stored);
};

/// Builds a bundle file in memory. The same assets in the same order give the same bytes.
class BundleWriter {
public:
    explicit BundleWriter(std::string name = {}) : m_name(std::move(name)) {}

    BundleWriter& Add(PackedAsset asset);
    BundleWriter& Add(std::string_view path, std::string_view kind, const AssetWriter& stored);
    /// Adds a `TextAsset`.
    BundleWriter& AddText(std::string_view path, std::string_view text);

    Bytes Finish() const;

private:
    std::string m_name;
    std::vector<PackedAsset> m_assets;
};

}  // namespace Engine
