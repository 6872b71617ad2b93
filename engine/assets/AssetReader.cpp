/*
 * Reads stored references and turns them into assets, through the reader's own resolver if it has
 * one.
 */
#include "engine/assets/AssetReader.h"

#include "engine/assets/Bundle.h"

namespace Engine {

AssetReference AssetReader::ReadReference() {
    // Braces evaluate in order, so the path is read before the kind, as `AssetWriter::Reference`
    // writes them.
    return {.path = ReadText(), .kind = ReadText()};
}

std::shared_ptr<Asset> AssetReader::Resolve(const AssetReference& reference) const {
    if (reference.path.empty()) return nullptr;
    return m_resolver ? m_resolver(reference) : Bundle::Resolve(reference);
}

}  // namespace Engine
