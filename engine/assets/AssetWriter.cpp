/*
 * Writes references into an asset's stored form and gathers the same references, lower-cased and
 * without repeats, in a list.
 */
#include "engine/assets/AssetWriter.h"

#include <algorithm>

#include "engine/base/Text.h"

namespace Engine {

void AssetWriter::Reference(std::string_view path, std::string_view kind) {
    WriteText(Text::ToLower(path));
    WriteText(kind);
    Need(path, kind);
}

void AssetWriter::Need(std::string_view path, std::string_view kind) {
    AssetReference reference{Text::ToLower(path), std::string(kind)};
    // Compared after lower-casing, so "Oak.png" and "oak.png" of one kind are noted once. An empty
    // path is still written by Reference, but not noted here.
    if (!path.empty() && std::ranges::find(m_references, reference) == m_references.end()) {
        m_references.push_back(std::move(reference));
    }
}

}  // namespace Engine
