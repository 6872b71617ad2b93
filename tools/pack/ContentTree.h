#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Bytes.h"

namespace Pack {

/// The files under Assets/ of one or more content folders, a later folder's in place of an earlier one's.
/// Paths are content paths, matched in any case. Names that start with a dot are no content.
class ContentTree {
public:
    /// Throws `ContentError` for a missing folder, or two files in one whose paths differ only in case.
    explicit ContentTree(const std::vector<std::filesystem::path>& roots);

    /// The files at any depth below a folder ("Assets/Art/"), as authored and in authored order: by name, with runs of
    /// digits counted as numbers.
    std::vector<std::string> Below(std::string_view folder) const;
    bool Has(std::string_view path) const;
    std::optional<Engine::Bytes> Read(std::string_view path) const;

    /// Changes when the file does, or, for a folder, the list of its files. Empty for a missing file.
    const std::string& Digest(const std::string& path) const;

private:
    struct Source {
        std::string path;
        std::filesystem::path file;
    };

    std::map<std::string, Source> m_sources;  // By lower-case path.
    mutable std::map<std::string, std::string> m_digests;
};

}  // namespace Pack
