#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "tools/pack/ContentTree.h"
#include "tools/pack/ImportResult.h"

namespace Pack {

/// The results of earlier imports, one file a source. One serves until an input or the packer itself changes.
class ImportCache {
public:
    explicit ImportCache(std::filesystem::path folder);

    std::optional<ImportResult> Find(const std::string& source, const ContentTree& tree);
    void Store(const std::string& source, const ImportResult& result);
    /// Removes the results of sources that nobody asked for.
    void Trim() const;

private:
    std::filesystem::path FileOf(const std::string& source);

    std::filesystem::path m_folder;
    int64_t m_packerStamp;
    std::set<std::filesystem::path> m_used;
};

}  // namespace Pack
