#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/BundleWriter.h"

namespace Pack {

/// One asset on its way into a bundle, or one file that is shipped as it is.
struct Product {
    std::string bundle;
    /// The entry then has only a path, and the frame is the file's own bytes.
    bool raw = false;
    Engine::PackedAsset asset;
};

/// What importing one source gave, and all that it depended on: the unit that the packer caches.
struct ImportResult {
    std::vector<Product> products;
    /// The `ContentTree::Digest` of every path that was looked at.
    std::map<std::string, std::string> inputs;
    /// The file and field in which each referenced path, in lower case, was written.
    std::map<std::string, std::string> mentions;

    void Write(Engine::ByteWriter& writer) const;
    static ImportResult Read(Engine::ByteReader& reader);
};

}  // namespace Pack
