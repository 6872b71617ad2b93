#include <array>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"

namespace {

std::mutex syncedMutex;
/// What this process asked the system to put on the disk, as the paths of the open files.
std::vector<std::string> synced;

std::string PathOf(int descriptor) {
    std::array<char, 4096> path{};
    const ssize_t length =
        readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), static_cast<size_t>(length)) : std::string();
}

}  // namespace

// Stands in for the system's, so that a test can see what reached the disk before a power cut could strike.
extern "C" int fsync(int descriptor) {
    {
        const std::scoped_lock lock(syncedMutex);
        synced.push_back(PathOf(descriptor));
    }
    return static_cast<int>(syscall(SYS_fsync, descriptor));
}

namespace Engine {
namespace {

std::vector<std::string> TakeSynced() {
    const std::scoped_lock lock(syncedMutex);
    return std::exchange(synced, {});
}

TEST(File, AWriteOrACommitReachesTheDiskBeforeItsNameAndThenItsFolder) {
    const TemporaryFolder folder;
    const std::string root = std::filesystem::canonical(folder.Path()).string();
    TakeSynced();

    File::Write(folder.Path() / "preferences.txt", "volume=3");
    const std::vector<std::string> written = TakeSynced();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_TRUE(written[0].starts_with(root + "/preferences.txt.")) << written[0] << ": the draft, before its rename";
    EXPECT_EQ(written[1], root);
    EXPECT_EQ(File::ReadText(folder.Path() / "preferences.txt"), "volume=3");

    File::Write(folder.Path() / "file.part", "bytes");
    TakeSynced();
    std::error_code error;
    ASSERT_TRUE(File::Commit(folder.Path() / "file.part", folder.Path() / "file", error)) << error.message();
    EXPECT_EQ(TakeSynced(), (std::vector{root + "/file.part", root}));
    EXPECT_EQ(File::ReadText(folder.Path() / "file"), "bytes");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "file.part"));

    EXPECT_FALSE(File::Commit(folder.Path() / "missing", folder.Path() / "file", error));
    EXPECT_TRUE(error);
    EXPECT_EQ(File::ReadText(folder.Path() / "file"), "bytes");
}

}  // namespace
}  // namespace Engine
