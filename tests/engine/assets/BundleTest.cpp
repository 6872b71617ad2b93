/*
 * Packs small bundles in memory, loads them back through a stream and checks what a fetch then
 * gives: by name, from damaged bytes, through references, after unloading and from loader threads.
 * Link makes one asset depend on another, which the reference, purge and asynchronous tests build
 * on. Asynchronous work takes two steps: a loader thread does the reading, then the main thread
 * runs what was posted to it, and a result counts as done only after the second. Loaded bundles
 * and mounted resources are found globally, so a test can see what is loaded beside its own
 * bundle.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <lz4frame.h>
#include <lz4hc.h>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/Compression.h"
#include "engine/assets/LoaderThreads.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/MainThread.h"
#include "engine/base/Stream.h"
#include "engine/scene/Scene.h"
#include "tests/support/common/LogCapture.h"

namespace Engine {
namespace {

/// An asset that only refers to another.
struct Link : Asset {
    static constexpr std::string_view kKind = "link";

    // Reads back the single reference that To writes, so the two must change together.
    static std::shared_ptr<Link> Read(AssetReader& reader) {
        auto link = std::make_shared<Link>();
        link->target = reader.Reference();
        return link;
    }

    // The reference is stored under the general asset kind, so that a link may point to a text, to
    // another link or, with an empty path, to nothing.
    static AssetWriter To(std::string_view path) {
        AssetWriter stored;
        stored.Reference(path, Asset::kKind);
        return stored;
    }

    // Shared ownership: whoever holds a link keeps its target in use too, which the purge test
    // relies on.
    std::shared_ptr<Asset> target;
};
// No test uses this by name; it stands at namespace scope so that it is constructed before the
// tests run.
const AssetKind<Link> kRegistered;

// Counts the reads made on the thread that constructed it, so it has to be made on the main
// thread. The counter needs no lock, as no other thread changes it.
struct WatchedStream : Stream {
    explicit WatchedStream(Bytes bytes) : memory(std::move(bytes)) {}

    uint64_t Length() const override { return memory.Length(); }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
        if (std::this_thread::get_id() == mainThread) ++readsOnMainThread;
        return memory.ReadAt(offset, buffer);
    }

    MemoryStream memory;
    std::thread::id mainThread = std::this_thread::get_id();
    int readsOnMainThread = 0;
};

std::shared_ptr<Bundle> Load(Bytes bytes) {
    return Bundle::Load(std::make_shared<MemoryStream>(std::move(bytes)));
}

// The order matters: the loader threads must have finished before what they posted can be run
// here.
void FinishLoading() {
    LoaderThreads::Wait();
    MainThread::RunPosted();
}

TEST(Bundle, FindsAssetsByEveryFormOfTheirName) {
    const auto bundle = Load(BundleWriter()
                                 .AddText("Assets/Art/Oak.glb#Trunk", "trunk")
                                 .Add("Assets/Art/Oak.link", Link::kKind, Link::To(""))
                                 .AddText("Assets/Art/Oak.txt", "oak")
                                 .AddText("Assets/Lua/Util.lua.bytes", "util")
                                 .Finish());
    // A name may be the whole path or just the file name, in any case and with or without its last
    // extension, but not a part of the path. A sub-asset answers to its own name and to its
    // file's.
    const std::pair<const char*, const char*> cases[] = {
        {"assets/art/oak.txt", "oak"}, {"ASSETS/Art/Oak", "oak"}, {"Oak.txt", "oak"},         {"oak", "oak"},
        {"Oak.glb", "trunk"},          {"trunk", "trunk"},        {"util.lua.bytes", "util"}, {"Util.lua", "util"}};
    for (const auto& [name, text] : cases) {
        const auto asset = bundle->Fetch<TextAsset>(name);
        EXPECT_EQ(asset ? asset->Text() : "", text) << name;
    }
    // The link was added before the text of the same name, so a fetch without a type gives the
    // link, while the typed fetches above pass over it.
    EXPECT_EQ(bundle->Fetch("oak"), bundle->Fetch<Link>("Oak.link"));
    EXPECT_FALSE(bundle->Fetch("Art/Oak.txt"));
    EXPECT_FALSE(bundle->Fetch(""));

    std::vector<std::string> names;
    for (const auto& asset : bundle->FetchAll<TextAsset>()) names.push_back(asset->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Trunk", "Oak", "Util.lua"}));
    EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"assets/art/oak.link", "assets/art/oak.txt",
                                                              "assets/lua/util.lua.bytes", "assets/art/oak.glb"}));
}

TEST(Bundle, RefusesEveryTruncationAndEveryFlippedBit) {
    Log::SetEcho(Log::Echo::Nothing);
    const Bytes sound = BundleWriter("b").AddText("Assets/a.txt", "round and round and round and round").Finish();
    for (size_t length = 0; length < sound.size(); ++length) {
        const Testing::LogCapture log;
        EXPECT_FALSE(Load({sound.begin(), sound.begin() + length})) << length;
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    // Bit 13, for example, is in byte 1 under the mask 1 << 5. The damage may show at loading or
    // only at the fetch; either way it must log exactly one error.
    for (size_t bit = 0; bit < sound.size() * 8; ++bit) {
        const Testing::LogCapture log;
        Bytes damaged = sound;
        damaged[bit / 8] ^= 1 << bit % 8;
        const auto bundle = Load(damaged);
        EXPECT_FALSE(bundle && bundle->Fetch("a")) << bit;
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}

// Content is published under its digest, so a packer that packs faster must still write the same bytes as before, which
// came from the compressor's one-call form, on either side of the frames' 64 KiB blocks.
TEST(Bundle, PacksTheSameBytesAsEver) {
    // The fields left at zero matter too: they mean linked blocks of 64 KiB and no content size in
    // the header. The one-call form turns to independent blocks when the input fits in one, so
    // 65,536 and 65,537 bytes take different paths.
    LZ4F_preferences_t preferences{};
    preferences.compressionLevel = LZ4HC_CLEVEL_MIN;
    preferences.frameInfo.blockChecksumFlag = LZ4F_blockChecksumEnabled;
    preferences.frameInfo.contentChecksumFlag = LZ4F_contentChecksumEnabled;
    Bytes source;
    // Runs of 1 to 7 equal bytes, the same on every run of the test: word 1 gives two zero bytes.
    // The source ends at 300,000 bytes or a little more, enough for the largest size below.
    for (uint32_t word = 1; source.size() < 300'000; word = word * 1103515245 + 12345)
        source.insert(source.end(), 1 + word % 7, static_cast<uint8_t>(word >> 24));
    for (const size_t size : {0, 1, 100, 65'535, 65'536, 65'537, 200'000, 300'000}) {
        const ByteSpan bytes = ByteSpan(source).first(size);
        Bytes before(LZ4F_compressFrameBound(size, &preferences));
        before.resize(LZ4F_compressFrame(before.data(), before.size(), bytes.data(), size, &preferences));
        EXPECT_EQ(Compression::Pack(bytes), before) << size;
        EXPECT_EQ(Compression::Unpack(Compression::Pack(bytes), size), Bytes(bytes.begin(), bytes.end())) << size;
    }
}

TEST(Bundle, ResolvesReferencesAgainstWhatIsLoaded) {
    const auto made = std::make_shared<TextAsset>();
    BuiltInResources::Provide("builtin/made", [made] { return made; });
    const auto links = Load(BundleWriter()
                                .Add("Assets/early.link", Link::kKind, Link::To("Assets/Far.txt"))
                                .Add("Assets/late.link", Link::kKind, Link::To("Assets/Far.txt"))
                                .Add("Assets/code.link", Link::kKind, Link::To("builtin/made"))
                                .Add("Assets/ping.link", Link::kKind, Link::To("Assets/pong.link"))
                                .Add("Assets/pong.link", Link::kKind, Link::To("Assets/ping.link"))
                                .Finish());
    // A link resolves its target when it is read, so this one stays empty; "late", with the same
    // path, is first read after the other bundle is loaded.
    EXPECT_FALSE(links->Fetch<Link>("early")->target);
    const auto far = Load(BundleWriter().AddText("Assets/Far.txt", "far").Finish());
    EXPECT_EQ(links->Fetch<Link>("late")->target, far->Fetch("far"));
    EXPECT_EQ(links->Fetch<Link>("code")->target, made);
    // Reading ping reads pong, which refers back to ping while that is still unfinished. The
    // reference back stays empty, so the two do not keep each other alive.
    EXPECT_TRUE(links->Fetch<Link>("ping")->target);
    EXPECT_FALSE(links->Fetch<Link>("pong")->target);
}

TEST(Bundle, UnloadsWithOrWithoutItsAssets) {
    for (const bool destroy : {false, true}) {
        const auto bundle = Load(BundleWriter().AddText("Assets/a.txt", "a").Finish());
        const auto asset = bundle->Fetch<TextAsset>("a");
        // With true the asset is destroyed although the test still holds it: the pointer stays
        // valid, but the text is gone.
        bundle->Unload(destroy);
        EXPECT_EQ(asset->IsDestroyed(), destroy);
        EXPECT_EQ(asset->Text(), destroy ? "" : "a");
        EXPECT_FALSE(bundle->Fetch("a"));
        EXPECT_TRUE(bundle->FetchAll().empty());
        EXPECT_FALSE(Bundle::Resolve({"assets/a.txt"}));
    }
}

TEST(Bundle, PurgesChainsThatNobodyHoldsAndReadsDestroyedAssetsAnew) {
    const auto bundle = Load(BundleWriter()
                                 .AddText("Assets/leaf.txt", "leaf")
                                 .Add("Assets/root.link", Link::kKind, Link::To("Assets/leaf.txt"))
                                 .Finish());
    auto root = bundle->Fetch<Link>("root");
    // The held root keeps the leaf as well. Once the root is let go, one purge must take both,
    // though the leaf is free only after the root has gone.
    EXPECT_EQ(Bundle::PurgeUnreferenced(), 0);
    root.reset();
    EXPECT_EQ(Bundle::PurgeUnreferenced(), 2);

    bundle->Fetch("leaf")->Destroy();
    EXPECT_EQ(bundle->Fetch<TextAsset>("leaf")->Text(), "leaf");
}

TEST(Bundle, ReadsNothingOnTheMainThreadWhenAskedAsynchronously) {
    const auto stream =
        std::make_shared<WatchedStream>(BundleWriter()
                                            .Add("Assets/root.link", Link::kKind, Link::To("Assets/leaf.txt"))
                                            .AddText("Assets/leaf.txt", "leaf")
                                            .AddText("Assets/late.txt", "late")
                                            .Finish());
    const auto loading = Bundle::LoadAsync(stream);
    LoaderThreads::Wait();
    // The reading is over, but the result is handed over only by the main thread's turn.
    EXPECT_FALSE(loading.IsDone());
    MainThread::RunPosted();
    ASSERT_TRUE(loading.Result());

    const auto root = loading.Result()->FetchAsync<Link>("root");
    FinishLoading();
    // The leaf was never asked for by itself, so its bytes too must have been read on a loader
    // thread.
    EXPECT_EQ(root.Result()->target->Name(), "leaf");
    EXPECT_EQ(stream->readsOnMainThread, 0);

    const auto late = loading.Result()->FetchAllAsync<TextAsset>();
    // Unloading while the fetch is pending must still complete it, with an empty list, or a caller
    // would wait for ever.
    loading.Result()->Unload(true);
    FinishLoading();
    EXPECT_TRUE(late.IsDone());
    EXPECT_TRUE(late.Result().empty());
}

TEST(LoaderThreads, AJobStillRunningWhenTheSceneIsResetHandsNothingToWhatComesNext) {
    std::atomic<bool> started = false;
    bool done = false;
    LoaderThreads::Run(
        [&] {
            started = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        },
        [&] { done = true; });
    while (!started) std::this_thread::yield();
    Scene::Reset();
    // Both lambdas refer to locals of this test, so the job has to end before they go out of
    // scope.
    LoaderThreads::Wait();
    MainThread::RunPosted();
    EXPECT_FALSE(done);
}

TEST(BuiltInResources, LoadByPathWithoutExtension) {
    EXPECT_FALSE(BuiltInResources::Load("appConfig"));
    BuiltInResources::Mount(
        std::make_shared<MemoryStream>(BundleWriter()
                                           .AddText("Assets/Resources/Old/appConfig.json", "old")
                                           .AddText("Assets/Resources/appConfig.json", "\xEF\xBB\xBF{}")
                                           .Finish()));
    // The path counts from the Resources folder, so the file under Old does not match although it
    // was added first. Case is ignored, and the UTF-8 byte order mark is not part of the text.
    EXPECT_EQ(BuiltInResources::Load<TextAsset>("AppConfig")->Text(), "{}");
    BuiltInResources::Unmount();
    EXPECT_FALSE(BuiltInResources::Load("appConfig"));
}

}  // namespace
}  // namespace Engine
