// The readers of outside bytes that the long mutation runs feed, each against the reader of the server's frames on
// as many bytes: reading a file should cost about what receiving it would. The inputs are the sample's own.

#include <array>
#include <map>

#include "bench/Comparison.h"
#include "client/data/language/LanguageContent.h"
#include "client/data/records/CityRecords.h"
#include "client/data/records/Formatter.h"
#include "client/network/connection/FrameReader.h"
#include "client/resources/package/ZipArchive.h"
#include "client/resources/update/VersionText.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"
#include "engine/base/Stream.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/packages/PackageItem.h"
#include "engine/sound/SoundBank.h"
#include "engine/sound/SoundPackage.h"
#include "engine/system/Window.h"
#include "tests/support/common/Folders.h"
#include "tools/standins/game/GameWire.h"

namespace {

using Engine::Bytes;

// Frames as the mutation runs feed them to their reader: a short message, a long one that the server compresses, an
// empty one.
const std::string_view kShortMessage = "a message for the scripts";
constexpr std::size_t kLongMessage = 3000;

std::filesystem::path Packed() {
    return Testing::BuildFolder() / "sample/packed";
}

// Reads a file on its first request and keeps it until the program ends. References to map
// elements survive later insertions, so callers may hold the result while other files are added.
// Repeated calls inside a timed loop cost a path and a lookup, not a read.
const Bytes& FileBytes(const std::filesystem::path& path) {
    static std::map<std::filesystem::path, Bytes> files;
    auto [file, added] = files.try_emplace(path);
    if (added) {
        const auto stream = Engine::FileStream::Open(path);
        if (!stream) throw std::runtime_error("the sample lacks " + path.string() + ": build the target sample");
        file->second = stream->ReadAll();
    }
    return file->second;
}

const Bytes& BundleBytes(const std::string& name) {
    return FileBytes(Packed() / "bundles" / (name + ".bundle"));
}

/// The first text asset of a packed bundle.
const Bytes& TextOf(const std::string& bundleName) {
    // Kept by bundle name like the files above, so that unpacking a bundle happens once and
    // doesn't count in later iterations. A bundle without a text asset makes `at` throw.
    static std::map<std::string, Bytes> texts;
    auto [text, added] = texts.try_emplace(bundleName);
    if (added) {
        const auto bundle = Engine::Bundle::Load(std::make_shared<Engine::MemoryStream>(BundleBytes(bundleName)));
        text->second = bundle->FetchAll<Engine::TextAsset>().at(0)->Data();
    }
    return text->second;
}

const Bytes& Package() {
    return FileBytes(Testing::BuildFolder() / "sample/release/marchland.apk");
}

/// The package with its end record's signature gone, so that the reader searches the whole file for it.
const Bytes& PackageWithoutEnd() {
    // Works on a copy, because Package returns the shared cached bytes that the undamaged
    // comparison reads too.
    static const Bytes damaged = [] {
        Bytes bytes = Package();
        // The size of a ZIP end record without a comment. The four bytes of its signature come
        // first, so clearing them at 22 bytes from the end relies on the package having no
        // trailing comment.
        constexpr std::size_t kEndRecord = 22;
        std::fill(bytes.end() - kEndRecord, bytes.end() - kEndRecord + 4, std::uint8_t{0});
        return bytes;
    }();
    return damaged;
}

const Bytes& VersionList() {
    return FileBytes(Testing::BuildFolder() / "sample/release/patch/version1.0.0.2");
}

const Bytes& SoundBankBytes() {
    return FileBytes(Packed() / "raw/sonorpckbanks/battle_common.bnk");
}

const Bytes& SoundPackageBytes() {
    return FileBytes(Packed() / "raw/sonorpckbanks/voice_english.pck");
}

/// Frames of the server, as many bytes of them as `size`, or a few more.
Bytes FramesOf(std::size_t size) {
    const std::array<Bytes, 3> messages = {Bytes(kShortMessage.begin(), kShortMessage.end()), Bytes(kLongMessage, 'x'),
                                           Bytes()};
    // One id for each message above, at the same position.
    constexpr std::array<std::uint16_t, 3> kIds = {9001, 7, 65535};
    Bytes stream;
    // Whole frames are added until the size is reached, so the stream never ends inside a frame,
    // and a size of 0 gives an empty stream. Index 4 takes the second message with id 7, since 4 %
    // 3 is 1.
    for (std::uint16_t index = 0; stream.size() < size; ++index) {
        const Bytes frame = StandIns::GameWire::Frame(index, kIds[index % 3], messages[index % 3]);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

// The input is a template argument, so each instance is a plain function of the state that a
// Comparison can take. Only the input's size matters here, not its content.
template <const Bytes& (*Input)()>
void ReadFrames(benchmark::State& state) {
    const Bytes stream = FramesOf(Input().size());
    for (auto _ : state) {
        int delivered = 0;
        GameFramework::FrameReader reader(
            [&](std::uint16_t, Bytes body) { delivered += static_cast<int>(body.size()); });
        // The cut may fall inside a frame, whose first part the reader must then hold until the
        // second call. For an odd size the second half is the longer one: 7 bytes are split into 3
        // and 4.
        const std::size_t half = stream.size() / 2;
        reader.OnReadParseBuffer(Engine::ByteSpan(stream).first(half));
        reader.OnReadParseBuffer(Engine::ByteSpan(stream).subspan(half));
        benchmark::DoNotOptimize(delivered);
    }
    state.counters["bytes"] = static_cast<double>(stream.size());
}

template <const Bytes& (*Input)()>
void ReadPackage(benchmark::State& state) {
    for (auto _ : state) {
        // Stream and entry set are new in each iteration, so no position or entries carry over
        // from the one before.
        Engine::MemoryStream package(Input());
        Core::ZipEntrySet entries;
        try {
            // A package that the reader refuses may throw. The exception is dropped so that the
            // search up to the refusal is timed just as a successful read is.
            Core::ZipArchive::AppendZipArchive(package, entries);
        } catch (const std::exception&) {
        }
        benchmark::DoNotOptimize(entries);
    }
}

void ReadVersionList(benchmark::State& state) {
    using namespace Hzn::Framework::Managers;
    // A view into the cached file, which outlives the benchmark; the text isn't copied.
    const std::string_view text(reinterpret_cast<const char*>(VersionList().data()), VersionList().size());
    for (auto _ : state) {
        PackageList packages;
        ServerList servers;
        // One iteration makes three passes over the same text: packages, servers and the version's
        // id. The lists start empty each time.
        VersionText::ReadPackageList(text, 3, packages);
        VersionText::ReadServerList(text, 3, servers);
        benchmark::DoNotOptimize(VersionText::VersionId(text));
    }
}

const Bytes& CitySettings() {
    return TextOf("config/config_pack/mainscenesettings");
}

const Bytes& Texts() {
    return TextOf("config/language/lang_en");
}

void ReadCitySettings(benchmark::State& state) {
    for (auto _ : state) {
        // The bytes come from the cache, so after the first call the loop times the deserializing
        // and a lookup.
        benchmark::DoNotOptimize(
            GameFramework::Data::Deserialize<GameFramework::Data::Maincity_Settings>(CitySettings()));
    }
}

void ReadTexts(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameFramework::Data::Deserialize<GameFramework::Data::LanguageContent>(Texts()));
    }
}

void ReadSoundBank(benchmark::State& state) {
    // The bank is parsed anew from the cached bytes in each iteration.
    for (auto _ : state) benchmark::DoNotOptimize(Engine::SoundBank::Read(SoundBankBytes()));
}

void ReadSoundPackage(benchmark::State& state) {
    for (auto _ : state) {
        const Engine::SoundPackage package(std::make_shared<Engine::MemoryStream>(SoundPackageBytes()));
        // Covers both layers: the package is opened, one bank is taken out by name, and that bank
        // is parsed.
        benchmark::DoNotOptimize(Engine::SoundBank::Read(package.Read("English/Voice.bnk")));
    }
}

const Bytes& Keep() {
    return BundleBytes("maincity4/modelprefab/buildings/keep");
}

/// A template with its meshes and materials, each stored form read.
void ReadStoredForms(benchmark::State& state) {
    for (auto _ : state) {
        const auto bundle = Engine::Bundle::Load(std::make_shared<Engine::MemoryStream>(Keep()));
        // Asking for the base type fetches assets of whatever type, rather than the text assets
        // alone as in TextOf.
        benchmark::DoNotOptimize(bundle->FetchAll<Engine::Asset>());
        // Without unloading, the next iteration would load a bundle whose assets are still around.
        bundle->Unload(true);
    }
}

const Bytes& HudPackage() {
    return TextOf("gui/hud_fui");
}

void ReadGuiPackage(benchmark::State& state) {
    using Engine::Gui::Package;
    // Declared before the loop so that it outlasts the packages, which are removed within each
    // iteration.
    const Engine::Window window({.offscreen = true});
    // Its atlases are in a bundle of their own, which isn't loaded: the items are built all the same.
    Engine::Log::SetEcho(Engine::Log::Echo::Nothing);
    for (auto _ : state) {
        const auto package = Package::AddPackage(HudPackage(), {});
        int built = 0;
        // Goes through the lookup by package name and item name, so that is timed along with the
        // building. An item that yields no object is left out of the count and is no error.
        for (const auto& item : package->Items()) built += Package::CreateObject(package->Name(), item->name) ? 1 : 0;
        // The packages are registered globally. Removing them lets the next iteration add the same
        // one from the start.
        Package::RemoveAllPackages();
        benchmark::DoNotOptimize(built);
    }
    // Silence was for this benchmark only; others run in the same program and should show their
    // problems.
    Engine::Log::SetEcho(Engine::Log::Echo::Problems);
}

// Shared by the comparisons below, so changing it moves the limit for each of them.
constexpr double kLimit = 10.0;

// Both sides must name the same input: the reference takes its stream's length from it, and a
// different one would compare unequal amounts of bytes.
const Bench::Comparison package("mutation.package", kLimit, ReadPackage<Package>, ReadFrames<Package>);
const Bench::Comparison packageWithoutEnd("mutation.package-without-end", kLimit, ReadPackage<PackageWithoutEnd>,
                                          ReadFrames<PackageWithoutEnd>);
const Bench::Comparison versionList("mutation.version-list", kLimit, ReadVersionList, ReadFrames<VersionList>);
const Bench::Comparison citySettings("mutation.record-city-settings", kLimit, ReadCitySettings,
                                     ReadFrames<CitySettings>);
const Bench::Comparison texts("mutation.record-texts", kLimit, ReadTexts, ReadFrames<Texts>);
const Bench::Comparison soundBank("mutation.sound-bank", kLimit, ReadSoundBank, ReadFrames<SoundBankBytes>);
// The reference is as long as the whole sound package, though only one of its banks is read.
const Bench::Comparison soundPackage("mutation.sound-package", kLimit, ReadSoundPackage, ReadFrames<SoundPackageBytes>);
// Sized by the bundle as it is stored, not by the assets that come out of it.
const Bench::Comparison storedForms("mutation.stored-forms", kLimit, ReadStoredForms, ReadFrames<Keep>);
const Bench::Comparison guiPackage("mutation.gui-package", kLimit, ReadGuiPackage, ReadFrames<HudPackage>);

}  // namespace
