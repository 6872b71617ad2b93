/*
 * Checks which copy of a bundle BundleSystem finds, in a package, its expansion files, an editor
 * archive or loose files, and that its streams give back the right bytes. The archives hold text
 * that names their source, so what is read tells where it came from. Tests of shipped files set
 * the device's profile and folders first and then call Initialize, which looks at the disk afresh
 * when called again; the loose-file tests just open streams by path.
 */
#include <numeric>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "client/resources/package/BundleSystem.h"
#include "client/resources/package/CustomEncryption.h"
#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/system/Device.h"
#include "engine/system/Native.h"
#include "tests/support/common/LogCapture.h"
#include "tools/pack/release/StoredZip.h"
#include "tools/standins/InstalledPackage.h"

namespace Core {
namespace {

namespace Device = Engine::Device;

class BundleSystemTest : public testing::Test {
protected:
    // All three are process-wide state. This body runs before folder is destroyed, so the archives
    // are closed while they still exist on disk.
    ~BundleSystemTest() override {
        BundleSystem::Close();
        Engine::Native::Reset();
        Device::Reset();
    }

    /// An archive whose entries all hold the same text.
    void WriteArchive(const std::filesystem::path& archive, const std::string& text,
                      const std::vector<std::string>& names) {
        Engine::File::Write(folder / "entry", text);
        Pack::FileTree entries;
        for (const std::string& name : names) entries[name] = folder / "entry";
        Pack::WriteStoredZip(archive, entries);
    }

    void InstallOnAndroid() {
        WriteArchive(folder / "game.apk", "package", {"assets/a", "assets/b", "assets/c"});
        Device::SetProfile(Engine::DeviceProfile::Android);
        Device::SetFolders(folder / "game.apk", folder / "data");
        StandIns::InstalledPackage::Define();
    }

    static std::string Shipped(const std::string& name) {
        return std::string(
            Engine::AsText(BundleSystem::Open(Device::StreamingFolder() + "/" + name, false)->ReadAll()));
    }

    Engine::TemporaryFolder folder;
};

TEST_F(BundleSystemTest, ThePatchExpansionFileBeatsTheMainOneWhichBeatsThePackage) {
    InstallOnAndroid();
    const auto main = folder / "Android/obb/id/main.1.id.obb";
    const auto patch = folder / "Android/obb/id/patch.1.id.obb";
    WriteArchive(main, "main", {"assets/b", "assets/c"});
    // The folder now names the main file, yet a, which only the package holds, has to be found
    // through it too.
    Device::Overrides().streamingFolder = "jar:file://" + main.string() + "!/assets";
    BundleSystem::Initialize();
    EXPECT_EQ(Shipped("c"), "main");

    WriteArchive(patch, "patch", {"assets/c"});
    BundleSystem::Initialize();
    // The package has a, b and c, the main file b and c, the patch c alone, so each letter is
    // answered by a different layer.
    EXPECT_EQ(Shipped("a") + Shipped("b") + Shipped("c"), "packagemainpatch");
    EXPECT_TRUE(BundleSystem::Exists(Device::StreamingFolder() + "/b"));
    EXPECT_FALSE(BundleSystem::Exists(Device::StreamingFolder() + "/d"));
    EXPECT_THROW(Shipped("d"), std::runtime_error);

    // One damaged expansion file costs both, and leaves the package.
    const Testing::LogCapture log;
    BundleSystem::Close();
    Engine::File::Write(patch, "not an archive");
    BundleSystem::Initialize();
    EXPECT_EQ(Shipped("c"), "package");
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(BundleSystemTest, ReadsAZip64PackageOfAnotherWriter) {
    InstallOnAndroid();
    std::vector<std::string> names;
    // A plain zip counts its entries in 16 bits, up to 65,535. Cut to that width, 66,000 would
    // become 464, so the last entry is read as well as the first.
    for (int i = 0; i < 66'000; ++i) names.push_back("assets/" + std::to_string(i));
    WriteArchive(folder / "game.apk", "many", names);
    BundleSystem::Initialize();
    EXPECT_EQ(Shipped("0") + Shipped("65999"), "manymany");
}

TEST_F(BundleSystemTest, TheEditorFallsBackFromItsArchiveToLooseFiles) {
    WriteArchive(folder / "game/assets/data.bin", "archived", {"a"});
    for (const char* name : {"a", "b"}) Engine::File::Write(folder / "game/assets" / name, "loose");
    Device::SetFolders(folder / "game", folder / "data");
    for (const auto profile : {Engine::DeviceProfile::Editor, Engine::DeviceProfile::Windows}) {
        Device::SetProfile(profile);
        BundleSystem::Initialize();
        // Both files exist loose and only a is archived: the editor takes a from the archive and b
        // from disk, while Windows passes the archive by.
        EXPECT_EQ(Shipped("a") + Shipped("b"), Device::IsEditor() ? "archivedloose" : "looseloose");
    }
}

TEST_F(BundleSystemTest, OnlyTheHeadIsScrambledWhateverTheReadSizes) {
    Engine::Bytes plain(3001);
    std::iota(plain.begin(), plain.end(), std::uint8_t{7});
    Engine::Bytes stored = plain;
    // The key index starts from the file's size: 3001 % 256 is 185, so byte 0 uses entry 185 and
    // byte 71 wraps to entry 0. Bytes from 2020 on stay plain.
    for (std::size_t i = 0; i < 2020; ++i) stored[i] ^= CustomEncryption::funnyShifts[(i + stored.size()) % 256];
    Engine::File::Write(folder / "bundle", stored);

    const auto stream = BundleSystem::Open(folder / "bundle", true);
    // Steps of 100 cross the boundary within a read (2000 to 2099), 2019 leaves one scrambled byte
    // for the second read, 2020 ends exactly on it, and 5000 asks for more than the file has.
    for (const std::size_t step : {1, 100, 2019, 2020, 5000}) {
        Engine::Bytes read, chunk(step);
        stream->Seek(0, SeekOrigin::Begin);
        while (const std::size_t count = stream->Read(chunk))
            read.insert(read.end(), chunk.begin(), chunk.begin() + count);
        EXPECT_EQ(read, plain) << step;
        EXPECT_EQ(stream->Seek(5, SeekOrigin::End), 3006);
        EXPECT_EQ(stream->Read(chunk), 0u);
    }
}

TEST_F(BundleSystemTest, AThousandLooseStreamsShareFewHandlesAcrossThreads) {
    constexpr int kFiles = 1000;
    for (int i = 0; i < kFiles; ++i) Engine::File::Write(folder / std::to_string(i), std::to_string(i * i));
    rlimit usual{};
    getrlimit(RLIMIT_NOFILE, &usual);

    // First the pool's own bound holds; then the process's is the lower one, and the pool has to find that out.
    for (const rlim_t limit : {950, 200}) {
        // Only the soft limit is lowered; with the hard one kept, the process may raise it again
        // afterwards.
        const rlimit lowered{limit, usual.rlim_max};
        setrlimit(RLIMIT_NOFILE, &lowered);
        std::vector<std::shared_ptr<BundleStream>> streams;
        for (int i = 0; i < kFiles; ++i) streams.push_back(BundleSystem::Open(folder / std::to_string(i), false));

        std::atomic<int> wrong = 0;
        std::vector<std::jthread> readers;
        for (const int stride : {1, 3, 7, 11}) {
            readers.emplace_back([&, stride] {
                for (int i = 0; i < kFiles; ++i) {
                    // No stride shares a factor with 1000, so each thread reads every file once,
                    // in its own order: with stride 3, i = 334 gives file 2.
                    const int file = i * stride % kFiles;
                    Engine::Bytes bytes(16);
                    bytes.resize(streams[file]->ReadAt(0, bytes));
                    wrong += Engine::AsText(bytes) != std::to_string(file * file);
                }
            });
        }
        // Destroying a jthread joins it, so wrong is final before it is compared.
        readers.clear();
        EXPECT_EQ(wrong, 0);
    }
    setrlimit(RLIMIT_NOFILE, &usual);
}

TEST_F(BundleSystemTest, ALooseFileThatCantBeOpenedAgainFailsTheReadRatherThanEndingIt) {
    Engine::File::Write(folder / "gone", std::string(64, 'g'));
    Engine::File::Write(folder / "other", "other");
    const auto gone = BundleSystem::Open(folder / "gone", false);
    // On POSIX a removed file stays readable through a handle that is still open, so removal alone
    // wouldn't make the read fail.
    std::filesystem::remove(folder / "gone");
    // Enough others that the pool closes every idle handle, the removed file's among them.
    std::vector<std::shared_ptr<BundleStream>> others;
    for (int i = 0; i < 1000; ++i) others.push_back(BundleSystem::Open(folder / "other", false));

    Engine::Bytes bytes(16);
    // A return of 0 would look like the end of a shorter file, so a failed reopening has to throw.
    EXPECT_THROW(gone->ReadAt(0, bytes), std::system_error);
    EXPECT_EQ(gone->ReadAt(64, bytes), 0u) << "the end is still the end";
    EXPECT_EQ(others.back()->ReadAt(0, bytes), 5u);
}

}  // namespace
}  // namespace Core
