/*
 * Copies all that is left in the reader into an asset that owns it, then serves the text as a view
 * of that copy, less any byte-order mark.
 */
#include "engine/assets/TextAsset.h"

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetReader.h"
#include "engine/base/Text.h"

namespace Engine {
namespace {

const AssetKind<TextAsset> kRegistered;

}  // namespace

std::shared_ptr<TextAsset> TextAsset::Read(AssetReader& reader) {
    const ByteSpan bytes = reader.ReadBytes(reader.Remaining());
    return std::make_shared<TextAsset>(Bytes(bytes.begin(), bytes.end()));
}

std::string_view TextAsset::Text() const {
    return Engine::Text::WithoutByteOrderMark(AsText(m_bytes));
}

}  // namespace Engine
