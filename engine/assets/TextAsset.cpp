#include "engine/assets/TextAsset.h"

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetReader.h"

namespace Engine {
namespace {

const AssetKind<TextAsset> kRegistered;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::shared_ptr<TextAsset> TextAsset::Read(AssetReader& reader) {
    const ByteSpan bytes = reader.ReadBytes(reader.Remaining());
    return std::make_shared<TextAsset>(Bytes(bytes.begin(), bytes.end()));
}

std::string_view TextAsset::Text() const {
    const std::string_view text = AsText(m_bytes);
    return text.substr(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
}

}  // namespace Engine
