#include "client/resources/update/FileUtility.h"

#include <algorithm>
#include <stdexcept>

#include "engine/system/Device.h"

namespace Hzn::Framework::FileUtility::File {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kMegabyte = 1024 * 1024;

void RequireFolder(const fs::path& folder) {
    if (!fs::is_directory(folder)) throw std::runtime_error("File does not exist." + folder.string());
}

std::vector<fs::path> FilesBelow(const fs::path& folder) {
    RequireFolder(folder);
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

}  // namespace

bool CheckAvailableSpace(std::int64_t size) {
    return GetAvailableSpace() >= getMSize(size) + 1;
}

std::int64_t GetAvailableSpace() {
    return getMSize(Engine::Device::FreeStorageBytes());
}

std::int64_t getMSize(std::int64_t size) {
    return size / kMegabyte;
}

std::int64_t GetDirectorySize(const fs::path& folder) {
    std::uintmax_t size = 0;
    for (const fs::path& file : FilesBelow(folder)) size += fs::file_size(file);
    return static_cast<std::int64_t>(size);
}

int GetFileNum(const fs::path& folder) {
    return static_cast<int>(FilesBelow(folder).size());
}

std::vector<fs::path> GetFileAndDirectory(const fs::path& folder) {
    RequireFolder(folder);
    std::vector<fs::path> paths(fs::directory_iterator(folder), {});
    std::ranges::sort(paths);
    std::ranges::stable_partition(paths, [](const fs::path& path) { return !fs::is_directory(path); });
    return paths;
}

void CopyDirectory(const fs::path& source, const fs::path& destination, bool overwrite) {
    if (!fs::is_directory(source)) return;
    fs::create_directories(destination);
    const auto existing = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    fs::copy(source, destination, fs::copy_options::recursive | existing);
}

void MoveDirectory(const fs::path& source, const fs::path& destination, bool /*overwrite*/) {
    if (!fs::is_directory(source)) return;
    for (const fs::path& file : FilesBelow(source)) {
        const fs::path target = destination / file.lexically_relative(source);
        fs::create_directories(target.parent_path());
        std::error_code otherVolume;
        fs::rename(file, target, otherVolume);
        if (!otherVolume) continue;
        fs::copy_file(file, target, fs::copy_options::overwrite_existing);
        fs::remove(file);
    }
}

}  // namespace Hzn::Framework::FileUtility::File
