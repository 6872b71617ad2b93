/*
 * Merges the `Assets` folders of several roots into one map from lower-case path to file, built
 * once by the constructor. Lookups lower the case of what they are given, and listings hand back
 * the authored spelling. Digests are worked out on first request and kept, so they describe the
 * content as it was then.
 */
#include "tools/pack/ContentTree.h"

#include <algorithm>
#include <cstring>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/File.h"
#include "engine/base/Md5.h"
#include "engine/base/Text.h"
#include "tools/pack/ContentError.h"

namespace Pack {

namespace fs = std::filesystem;
using Engine::Text::ToLower;

ContentTree::ContentTree(const std::vector<fs::path>& roots) {
    for (const fs::path& root : roots) {
        if (!fs::is_directory(root)) throw ContentError(root.string(), "no such folder");
        if (!fs::is_directory(root / "Assets")) continue;
        // One set for each root: a clash within a root is an error, while a file from a later root
        // replaces the earlier entry in `m_sources`.
        std::set<std::string> seen;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "Assets")) {
            const std::string path = entry.path().lexically_relative(root).generic_string();
            // Looks at the whole path, so files inside a dot folder are skipped too.
            if (!entry.is_regular_file() || Engine::Text::Contains(path, "/.")) continue;
            // '#' divides a source's path from the name of an asset inside it, as in "PATH#name".
            if (Engine::Text::Contains(path, "#")) throw ContentError(path, "a name cannot hold '#'");
            if (!seen.insert(ToLower(path)).second)
                throw ContentError(path, "another file differs from it only in case");
            m_sources[ToLower(path)] = {path, entry.path()};
        }
    }
}

std::vector<std::string> ContentTree::Below(std::string_view folder) const {
    const std::string prefix = ToLower(folder);
    std::vector<std::string> paths;
    // The map is sorted, so the paths that share the prefix lie side by side.
    for (auto at = m_sources.lower_bound(prefix); at != m_sources.end() && at->first.starts_with(prefix); ++at) {
        paths.push_back(at->first);
    }
    // Sorted while still in lower case, so case has no say in the order; "oak2" comes before
    // "oak10".
    std::ranges::sort(paths, [](const auto& a, const auto& b) { return strverscmp(a.c_str(), b.c_str()) < 0; });
    for (std::string& path : paths) path = m_sources.at(path).path;
    return paths;
}

bool ContentTree::Has(std::string_view path) const {
    return m_sources.contains(ToLower(path));
}

std::optional<Engine::Bytes> ContentTree::Read(std::string_view path) const {
    const auto found = m_sources.find(ToLower(path));
    return found == m_sources.end() ? std::nullopt : Engine::File::ReadBytes(found->second.file);
}

// A trailing slash marks a folder, whose digest covers the names below it and not their contents.
// The reference stays valid as more digests are added, since map entries don't move.
const std::string& ContentTree::Digest(const std::string& path) const {
    const auto [entry, isNew] = m_digests.try_emplace(path);
    if (!isNew) return entry->second;
    if (path.ends_with('/')) {
        entry->second = Engine::Md5::HexOf(fmt::format("{}", fmt::join(Below(path), "\n")));
    } else if (const auto bytes = Read(path)) {
        entry->second = Engine::Md5::HexOf(*bytes);
    }
    return entry->second;
}

}  // namespace Pack
