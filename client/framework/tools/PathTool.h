#pragma once

#include <filesystem>

namespace GameFramework::PathTool {

/// Creates a folder with all its missing parents. Throws when that fails.
void CheckAndCreateDirectory(const std::filesystem::path& directory);

/// Creates the folder that a file is to be written in.
void CheckAndCreateDirectoryByFile(const std::filesystem::path& file);

}  // namespace GameFramework::PathTool
