/*
 * Compares four resource tasks with references: indexing a package with libzip, streaming bundles
 * with pread, downloading patches with curl and md5sum, and looking up paths in a large index with
 * the same lookup in a small one. The input files are made on first use in one scratch folder and
 * remembered in function-local statics, so later runs reuse them. Streaming and downloading share
 * the same large files, which exist only once LargeFiles has been called.
 */
#include <random>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include "bench/Comparison.h"
#include "client/data/records/Formatter.h"
#include "client/resources/manager/AssetDependentRunTimeTool.h"
#include "client/resources/package/BundleStreamFile.h"
#include "client/resources/update/UpdateManager.h"
#include "client/resources/update/steps/DownloadPatchesFlow.h"
#include "engine/base/File.h"
#include "engine/base/Log.h"
#include "engine/base/Md5.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/base/Time.h"
#include "engine/system/Application.h"
#include "tools/pack/release/StoredZip.h"
#include "tools/standins/PatchServer.h"

namespace {

namespace fs = std::filesystem;
using namespace Hzn::Framework::Managers;

constexpr std::size_t kMebibyte = 1024 * 1024;

// Created on first use and kept until the program ends, because the paths remembered below point
// into it.
const Engine::TemporaryFolder& Scratch() {
    static const Engine::TemporaryFolder folder;
    return folder;
}

// Opening a package.

constexpr int kEntries = 70'000;
constexpr std::size_t kEntrySize = 1024;

// The 70,000 entries are more than the 65,535 that the 16-bit count of a classic ZIP end record
// can hold, so this package also exercises the Zip64 form. One small file on disk serves as the
// content of each entry; only the names differ.
const fs::path& LargePackage() {
    static const fs::path package = [] {
        Engine::File::Write(Scratch() / "entry", Engine::Bytes(kEntrySize));
        Pack::FileTree entries;
        for (int i = 0; i < kEntries; ++i)
            entries["assets/Patches/" + Engine::Md5::HexOf(std::to_string(i))] = Scratch() / "entry";
        Pack::WriteStoredZip(Scratch() / "package", entries);
        return Scratch() / "package";
    }();
    return package;
}

void IndexPackage(benchmark::State& state) {
    const fs::path& package = LargePackage();
    for (auto _ : state) {
        Core::ZipEntrySet entries;
        // The temporary stream lives until the end of this statement, which is long enough for the
        // indexing.
        Core::ZipArchive::AppendZipArchive(*Engine::FileStream::Open(package), entries);
        // Guards against a fast result that comes from stopping early, for example at a 16-bit
        // count.
        if (entries.Size() != kEntries) state.SkipWithError("entries are missing");
    }
}

void OpenWithLibzip(benchmark::State& state) {
    const fs::path& package = LargePackage();
    // Opening reads the central directory; discarding closes the archive without writing anything
    // back.
    for (auto _ : state) zip_discard(zip_open(package.c_str(), ZIP_RDONLY, nullptr));
}

const Bench::Comparison zip("resources.zip", 0.5, IndexPackage, OpenWithLibzip);

// Reading and downloading files.

constexpr int kFiles = 16;
// Sixteen of these make 512 MiB for a download. Streaming reads eight, 256 MiB, at 512 reads of 64
// KiB a file.
constexpr std::size_t kFileSize = 32 * kMebibyte;
constexpr int kStreamedFiles = 8;
constexpr std::size_t kReadSize = 64 * 1024;

fs::path Served() {
    return Scratch() / "served";
}

/// The names, which are their MD5s, of the files in `Served`.
const std::vector<std::string>& LargeFiles() {
    // Callers must go through this function before they read or serve the folder, since the files
    // are written here.
    static const auto names = [] {
        std::vector<std::string> made;
        Engine::Bytes bytes(kFileSize);
        // The generator has its fixed default seed, so the bytes, and with them the names, are the
        // same in each run.
        std::ranges::generate(bytes, std::minstd_rand());
        for (int i = 0; i < kFiles; ++i) {
            // Changing one byte gives each file its own MD5 without generating 32 MiB again. The
            // byte wraps, so contents would repeat after 256 files.
            ++bytes[0];
            Engine::File::Write(Served() / made.emplace_back(Engine::Md5::HexOf(bytes)), bytes);
        }
        return made;
    }();
    return names;
}

/// Half of the files as loose bundles and half as package entries.
void ReadStreams(benchmark::State& state) {
    const auto& names = LargeFiles();
    Engine::Bytes buffer(kReadSize);
    for (auto _ : state) {
        for (int i = 0; i < kStreamedFiles; ++i) {
            const fs::path file = Served() / names[i];
            std::unique_ptr<Core::BundleStream> stream;
            if (i % 2 == 0) {
                stream = std::make_unique<Core::BundleStreamFile>(file, true);
            } else {
                // The entry spans the whole file, so both kinds of stream deliver the same number
                // of bytes.
                stream = std::make_unique<Core::BundleStreamEntry>(Engine::FileStream::Open(file),
                                                                   Core::ZipEntry{kFileSize, 0}, true);
            }
            while (stream->Read(buffer) > 0) benchmark::ClobberMemory();
        }
    }
}

void ReadWithPread(benchmark::State& state) {
    const auto& names = LargeFiles();
    Engine::Bytes buffer(kReadSize);
    for (auto _ : state) {
        for (int i = 0; i < kStreamedFiles; ++i) {
            const int file = open((Served() / names[i]).c_str(), O_RDONLY);
            // The position moves by a full block. The file size is a multiple of it, so 512 reads
            // are full and the next one returns 0 and ends the loop.
            for (off_t position = 0; pread(file, buffer.data(), kReadSize, position) > 0;) position += kReadSize;
            close(file);
        }
    }
}

const Bench::Comparison stream("resources.stream", 1.2, ReadStreams, ReadWithPread);

constexpr int kFrameRate = 30;

/// Agrees to the download, and notes when the step has ended.
struct PatchListener : UpdateManager::IListener {
    // Calls back at once, within the call that asks, so the download goes on without a user.
    void ShowDownloadTip(const std::string&, const std::string&, Action ok, Action) override { ok(); }
    void DownloadDone() override { ended = true; }
    bool ended = false;
};

// Times one patch step from its start until the bytes are in, plus the cleanup at the end of the
// iteration. Setting up the application and the updater is kept out by pausing the timer.
void DownloadPatches(benchmark::State& state) {
    ServerList list;
    for (const std::string& name : LargeFiles()) {
        // The name is given twice because a file's name is also its MD5.
        list[name] = std::make_shared<RES_ITEM_DATA>(RES_ITEM_DATA{name, name, kFileSize, {}});
    }
    const StandIns::PatchServer server(Served());
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder each time, so nothing from an earlier iteration is found as already
        // downloaded.
        const Engine::TemporaryFolder data;
        Engine::Application application({.graphics = false, .package = data.Path(), .dataFolder = data.Path()});
        Engine::Log::SetEcho(Engine::Log::Echo::Problems);
        Engine::Time::SetTargetFrameRate(kFrameRate);
        UpdateManager& updater = UpdateManager::GetInstance()->Init({.Version = {}, .platform = "Windows"});
        fs::create_directories(updater.options.LocalAssetBundlePath);
        updater.bundleUpdate->SetSourceAssetBundleURL(server.PatchUrl());
        updater.CheckoutFileFull({}, list, nullptr, {});

        const auto listener = std::make_shared<PatchListener>();
        DownloadPatchesFlow step;
        step.SetFlowState(updater, UpdateTime::LoginFront, listener);
        state.ResumeTiming();

        // The routine advances only as the application steps, so the loop below drives the
        // download.
        updater.StartRoutine(step.OnFlow());
        constexpr auto kAll = static_cast<std::int64_t>(kFiles * kFileSize);
        // Ends when the bytes are complete or when the step reports its end. The second way out
        // keeps a failed file from looping forever, and the check of the size below then tells the
        // two apart.
        while (updater.downloadSize < kAll && !listener->ended) {
            // Paced at 30 frames a second like a running game, so the end may be noticed about 33
            // ms late.
            application.WaitForNextFrame();
            application.Step();
        }

        state.PauseTiming();
        if (updater.downloadSize < kAll) state.SkipWithError("a file failed");
        // The routine was started from `step`, which is destroyed at the end of this iteration, so
        // it has to stop first.
        updater.StopAllRoutines();
        // As for the reference, the time of deleting the files counts.
        state.ResumeTiming();
    }
}

/// Whether the program ran and succeeded. What it prints is dropped.
bool RunProgram(const std::vector<std::string>& words) {
    std::vector<char*> arguments;
    // The spawn call wants pointers to non-const characters. They point into `words`, which must
    // stay unchanged until the call returns.
    for (const std::string& word : words) arguments.push_back(const_cast<char*>(word.c_str()));
    // The argument list is ended by a null pointer, not by a count.
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is redirected; error messages of the program still appear.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // Stays -1 if the program can't be started, so that counts as a failure too.
    int status = -1;
    if (posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ) == 0)
        waitpid(child, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    // Zero means a normal exit with code 0; another exit code or death by a signal gives a
    // different status.
    return status == 0;
}

void DownloadWithCurl(benchmark::State& state) {
    const auto& names = LargeFiles();
    const StandIns::PatchServer server(Served());
    for (auto _ : state) {
        const Engine::TemporaryFolder data;
        // With --fail an HTTP error becomes a failing exit code, and --noproxy keeps proxy
        // settings of the machine out of the loopback transfer.
        std::vector<std::string> curl = {"curl",       "--no-progress-meter",  "--fail",         "--noproxy", "*",
                                         "--parallel", "--parallel-immediate", "--parallel-max", "4"};
        std::vector<std::string> md5sum = {"md5sum"};
        for (const std::string& name : names) {
            curl.insert(curl.end(), {server.Url("/windows/" + name), "--output", data / name});
            md5sum.push_back(data / name);
        }
        // The programs run one after the other, and md5sum is skipped if curl fails. It reads the
        // files again from disk to compute their sums.
        if (!RunProgram(curl) || !RunProgram(md5sum)) state.SkipWithError("curl or md5sum failed");
    }
}

const Bench::Comparison patch("resources.patch", 1.5, DownloadPatches, DownloadWithCurl);

// Finding the bundle of a path.

/// Every path is asked for in turn, in no order, so that no small part of the large index stays hot.
template <int Paths>
void LookUpPaths(benchmark::State& state) {
    AssetDependenciesTreeBinary record;
    std::vector<std::string> paths;
    // Padding to five digits keeps the paths equally long in both sizes, as in object00042.
    for (int i = 0; i < Paths; ++i) paths.push_back(fmt::format("prefabs/model/world/common/object{:05}", i));
    for (int node = 0; node < Paths; ++node) {
        // The three tables must agree: both indexes map a path to its position in the tree. The
        // nodes have no dependencies.
        record.dependentTree.push_back({paths[node], {}});
        record.treeNodeIndex.push_back(StringInt::Create(paths[node], node));
        record.localResourceMap.push_back(StringInt::Create(paths[node], node));
    }
    AssetDependentRunTimeTool index;
    // The index takes serialized bytes, so the record makes a round trip through the formatter,
    // before the timing starts.
    index.setAssetDependent(GameFramework::Data::Serialize(record), DepotType::All);

    std::ranges::shuffle(paths, std::minstd_rand());
    // Copying after the shuffle allocates the strings in the order they are asked for, so walking
    // the queries adds few jumps in memory of its own.
    const std::vector<std::string> queries = paths;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.GetResBundleNameByAssetName(queries[next]));
        // Wraps to the first query after the last one: with 500 paths, 499 is followed by 0.
        next = (next + 1) % Paths;
    }
}

// The same function on both sides, with a hundred times as many paths on the first, shows how the
// lookup's cost grows with the index.
const Bench::Comparison lookup("resources.lookup", 2.0, LookUpPaths<50'000>, LookUpPaths<500>);

}  // namespace
