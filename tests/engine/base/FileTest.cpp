#include <array>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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

TEST(File, TheFirstWriteIntoAFolderRemovesTheDraftsThatWritersWhoDiedLeftThere) {
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone), alive = std::to_string(getppid()), own = std::to_string(getpid());

    const TemporaryFolder folder;
    const std::vector<std::string> removed{"preferences.txt." + dead + "-0.tmp", "chat." + dead + "-17.tmp"};
    const std::vector<std::string> kept{
        "preferences.txt." + alive + "-3.tmp",  // another run, still writing
        "preferences.txt." + own + "-900.tmp",  // this run's, under way on another thread
        "notes.tmp",
        "notes." + dead + ".tmp",
        "notes." + dead + "-x.tmp",
        "." + dead + "-1.tmp",
        "notes." + dead + "-1.tmp.keep",
    };
    // Made by hand: the first write into the folder is the one under test.
    for (const auto& names : {removed, kept}) {
        for (const std::string& name : names) std::ofstream(folder / name) << "draft";
    }
    std::filesystem::create_directory(folder / ("cache." + dead + "-2.tmp"));

    File::Write(folder / "preferences.txt", "volume=3");
    for (const std::string& name : removed) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(folder / ("cache." + dead + "-2.tmp")));
    EXPECT_EQ(File::ReadText(folder / "preferences.txt"), "volume=3");
}

TEST(File, ReadsBelowAFolderOnlyWhatLiesThereWithNoLinkOnTheWay) {
    namespace fs = std::filesystem;
    const TemporaryFolder own, outside;
    File::Write(own.Path() / "a" / "face.png", "own");
    File::Write(outside.Path() / "face.png", "outside");
    fs::create_symlink(outside.Path() / "face.png", own.Path() / "a" / "link.png");
    fs::create_directory_symlink(outside.Path(), own.Path() / "b");
    ASSERT_EQ(mkfifo((own.Path() / "pipe").c_str(), 0600), 0);
    fs::create_directory(own.Path() / "c");

    for (const auto& [relative, read] :
         std::vector<std::pair<fs::path, std::optional<std::string>>>{{"a/face.png", "own"},
                                                                      {"a/./face.png", std::nullopt},
                                                                      {"a/../a/face.png", std::nullopt},
                                                                      {"a/link.png", std::nullopt},
                                                                      {"b/face.png", std::nullopt},
                                                                      {"pipe", std::nullopt},
                                                                      {"c", std::nullopt},
                                                                      {"a/missing.png", std::nullopt},
                                                                      {outside.Path() / "face.png", std::nullopt},
                                                                      {"", std::nullopt}}) {
        const auto bytes = File::ReadBelow(own.Path(), relative, 3);
        EXPECT_EQ(bytes ? std::optional(std::string(AsText(*bytes))) : std::nullopt, read) << relative;
    }
    EXPECT_FALSE(File::ReadBelow(own.Path(), "a/face.png", 2)) << "longer than it may be";
}

}  // namespace
}  // namespace Engine
