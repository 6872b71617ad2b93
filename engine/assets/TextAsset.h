#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/base/Bytes.h"

namespace Engine {

class AssetReader;

/// A file's bytes as they were authored: a script, a table, JSON. Empty once destroyed.
class TextAsset : public Asset {
public:
    static constexpr std::string_view kKind = "text";

    explicit TextAsset(Bytes bytes = {}) : m_bytes(std::move(bytes)) {}
    static std::shared_ptr<TextAsset> Read(AssetReader& reader);

    /// Both views end when the asset is destroyed. The text leaves out a byte-order mark.
    const Bytes& Data() const { return m_bytes; }
    std::string_view Text() const;

protected:
    void OnDestroy() override { m_bytes = Bytes(); }

private:
    Bytes m_bytes;
};

}  // namespace Engine
