#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

/// Free space and whole folders. Sizes are in bytes, space in whole megabytes.
namespace Hzn::Framework::FileUtility::File {

/// Whether `size` bytes fit, with the megabyte that they start counted in full.
bool CheckAvailableSpace(std::int64_t size);
std::int64_t GetAvailableSpace();
std::int64_t getMSize(std::int64_t size);

/// These three throw `std::runtime_error` for a missing folder.
std::int64_t GetDirectorySize(const std::filesystem::path& folder);
int GetFileNum(const std::filesystem::path& folder);
/// What lies directly in the folder: its files, then its folders.
std::vector<std::filesystem::path> GetFileAndDirectory(const std::filesystem::path& folder);

/// Without `overwrite`, a file that is already there throws. A missing source is nothing to do.
void CopyDirectory(const std::filesystem::path& source, const std::filesystem::path& destination, bool overwrite);
/// Always replaces files that are already there, and leaves the source's folders behind, empty.
void MoveDirectory(const std::filesystem::path& source, const std::filesystem::path& destination, bool overwrite);

}  // namespace Hzn::Framework::FileUtility::File
