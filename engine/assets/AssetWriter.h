#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/base/ByteWriter.h"

namespace Engine {

/// Builds the stored form of one asset, and notes the assets that it needs.
class AssetWriter : public ByteWriter {
public:
    /// Names another asset by its content path, in any case. An empty path stands for none.
    void Reference(std::string_view path, std::string_view kind);

    /// Notes an asset that is needed although the stored form names it in some way of its own.
    void Need(std::string_view path, std::string_view kind);

    /// What was referred to, each once.
    const std::vector<AssetReference>& References() const { return m_references; }

private:
    std::vector<AssetReference> m_references;
};

}  // namespace Engine
