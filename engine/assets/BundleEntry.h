#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/base/ByteReader.h"
#include "engine/base/ByteWriter.h"

namespace Engine {

/// What a bundle's directory says of one asset.
struct BundleEntry {
    /// The content path as authored.
    std::string path;
    std::string kind;
    std::vector<AssetReference> references;
    uint32_t size = 0;
    uint32_t packedSize = 0;

    void Write(ByteWriter& writer) const;
    static BundleEntry Read(ByteReader& reader);
};

/// The start of a bundle. The packed directory follows, and then the packed assets in the directory's order.
struct BundleHeader {
    static constexpr uint32_t kMagic = 0x4e424c4d;  // "MLBN"
    static constexpr uint32_t kVersion = 1;

    uint32_t magic = kMagic;
    uint32_t version = kVersion;
    uint32_t directorySize = 0;
    uint32_t packedDirectorySize = 0;
};

}  // namespace Engine
