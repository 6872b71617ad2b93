#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace Pack {

/// Files on disk by the names that they are to have in an archive or a folder.
using FileTree = std::map<std::string, std::filesystem::path>;

/// Writes a ZIP archive without compression, so that its entries can be read in place; ZIP64 when it has to be. The
/// same files give the same bytes. Throws `std::runtime_error` and leaves any earlier archive as it was.
void WriteStoredZip(const std::filesystem::path& archive, const FileTree& entries);

}  // namespace Pack
