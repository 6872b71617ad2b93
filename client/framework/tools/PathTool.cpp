/*
 * Makes sure that a folder exists before files are written.
 */
#include "client/framework/tools/PathTool.h"

namespace GameFramework::PathTool {

void CheckAndCreateDirectory(const std::filesystem::path& directory) {
    // A bare file name has an empty parent path.
    if (!directory.empty()) std::filesystem::create_directories(directory);
}

void CheckAndCreateDirectoryByFile(const std::filesystem::path& file) {
    CheckAndCreateDirectory(file.parent_path());
}

}  // namespace GameFramework::PathTool
