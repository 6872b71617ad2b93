// Every reader of bytes from outside the process gets damaged copies of real inputs. Each must return or throw, never
// crash or hang; the sanitizers watch memory. The sample's packed bundles and release serve as the real inputs.

#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "client/data/language/LanguageContent.h"
#include "client/data/records/CityRecords.h"
#include "client/data/records/Formatter.h"
#include "client/data/records/SceneRecords.h"
#include "client/data/records/WorldMapRecords.h"
#include "client/framework/scriptapi/LuaHelperBattleReport.h"
#include "client/network/NetworkManager.h"
#include "client/network/connection/FrameReader.h"
#include "client/platform/launcher/LauncherReader.h"
#include "client/resources/manager/AssetDependentRunTimeTool.h"
#include "client/resources/package/ZipArchive.h"
#include "client/resources/update/VersionReply.h"
#include "client/resources/update/VersionText.h"
#include "client/sprites/paths/KitLitePath.h"
#include "client/sprites/paths/KitLitePathManager.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/ByteWriter.h"
#include "engine/base/File.h"
#include "engine/base/Stream.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/graphics/Sprite.h"
#include "engine/gui/packages/PackageItem.h"
#include "engine/scene/Scene.h"
#include "engine/sound/SoundBank.h"
#include "engine/sound/SoundPackage.h"
#include "tests/mutation/Mutator.h"
#include "tests/support/common/Folders.h"
#include "tests/support/gui/GuiTest.h"
#include "tools/pack/release/StoredZip.h"
#include "tools/standins/game/GameWire.h"

namespace Testing {
namespace {

using Engine::Bytes;
using Engine::ByteSpan;
using Clock = std::chrono::steady_clock;

// The address sanitizer's count of the bytes in use; absent in a build without it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

std::optional<std::size_t> HeapInUse() {
    if (__sanitizer_get_current_allocated_bytes == nullptr) return std::nullopt;
    return __sanitizer_get_current_allocated_bytes();
}

// Far beyond what any of these inputs takes to read whole, even under the sanitizers.
constexpr auto kSlowestRead = std::chrono::seconds(5);
// How often a long run says how far it has got.
constexpr int kProgressEvery = 100'000;
// The client frees what a frame destroyed at its end, so a run frees it too now and then.
constexpr int kInputsPerFrame = 25;
constexpr double kFrame = 1.0 / 30;
// Inputs read before the heap is first weighed, just after a frame, so that caches and pools have filled.
constexpr int kWarmUp = 2 * kInputsPerFrame;
// What the heap may grow by after the warm-up, so that a reader that keeps anything of each input fails: a block that
// a frame now and then holds on to, and a little for each input. A short run weighs too few inputs to tell; a run of
// MARCHLAND_MUTATIONS=2000 shows a reader that keeps 100 bytes of each.
constexpr std::size_t kKeptAtAll = 128 * 1024;
constexpr std::size_t kKeptPerInput = 64;
// The end of an archive, where its directory lies.
constexpr std::size_t kArchiveTail = 64 * 1024;

std::filesystem::path Packed() {
    return BuildFolder() / "sample/packed";
}

Bytes FileBytes(const std::filesystem::path& path) {
    const auto stream = Engine::FileStream::Open(path);
    if (!stream) throw std::runtime_error("the sample lacks " + path.string());
    return stream->ReadAll();
}

Bytes BundleBytes(const std::string& name) {
    return FileBytes(Packed() / "bundles" / (name + ".bundle"));
}

/// A text asset of a packed bundle, by default its first.
Bytes TextOf(const std::string& bundleName, const std::string& asset = {}) {
    const auto bundle = Engine::Bundle::Load(std::make_shared<Engine::MemoryStream>(BundleBytes(bundleName)));
    if (!bundle) throw std::runtime_error("the sample's bundle " + bundleName + " is unreadable");
    const auto texts = bundle->FetchAll<Engine::TextAsset>();
    const auto text =
        asset.empty() ? (texts.empty() ? nullptr : texts.front()) : bundle->Fetch<Engine::TextAsset>(asset);
    if (!text) throw std::runtime_error("the sample's bundle " + bundleName + " lacks the text " + asset);
    const Bytes data = text->Data();
    bundle->Unload(true);
    return data;
}

Bytes AsBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

/// Whether the reader took the bytes in; throwing is another way of refusing them.
using Read = std::function<bool(ByteSpan)>;

/// The sample's package as its reader sees it: every entry's name and header, each with a body of a few bytes, which
/// the reader never looks at. A damaged copy costs what its directory costs, not what the bundles would.
Bytes PackageShape() {
    constexpr std::size_t kBody = 16;
    const auto package = BuildFolder() / "sample/release/loose";
    Engine::TemporaryFolder folder;
    Pack::FileTree entries;
    for (const auto& file : std::filesystem::recursive_directory_iterator(package)) {
        if (!file.is_regular_file()) continue;
        const std::string name = std::filesystem::relative(file.path(), package).generic_string();
        const auto body = folder / std::to_string(entries.size());
        Engine::File::Write(body, std::string(FileBytes(file.path()).size() < kBody ? 1 : kBody, 'b'));
        entries[name] = body;
    }
    Pack::WriteStoredZip(folder / "package.apk", entries);
    return FileBytes(folder / "package.apk");
}

/// Feeds damaged copies of `original` to `read`. Refusing them is fine; crashing or hanging is not. Prints what an
/// input costs, so that a long run can be planned.
void Survives(const std::string& reader, const Bytes& original, const Read& read, std::size_t focus = 0) {
    // The undamaged input must be taken in, or the damage would prove nothing.
    bool accepted = false;
    ASSERT_NO_THROW(accepted = read(original)) << reader << " refuses its own sample input";
    ASSERT_TRUE(accepted) << reader << " refuses its own sample input";
    Mutator mutator(std::hash<std::string>()(reader) & 0xffffffffu);
    const int rounds = MutationRounds();
    const auto first = Clock::now();
    std::optional<std::size_t> warm;
    for (int round = 0; round < rounds; ++round) {
        if (round == kWarmUp) warm = HeapInUse();
        const Bytes damaged = mutator.Mutate(original, focus);
        const auto start = Clock::now();
        try {
            read(damaged);
        } catch (const std::exception&) {
        }
        ASSERT_LT(Clock::now() - start, kSlowestRead) << reader << " took too long on round " << round;
        if ((round + 1) % kInputsPerFrame == 0) Engine::Scene::Step(kFrame);
        if ((round + 1) % kProgressEvery == 0)
            std::cout << reader << ": " << round + 1 << " inputs so far, " << HeapInUse().value_or(0) / 1024
                      << " KiB in use" << std::endl;
    }
    Engine::Scene::Step(kFrame);
    if (const auto now = HeapInUse(); warm && now && *now > *warm) {
        const std::size_t weighed = static_cast<std::size_t>(rounds - kWarmUp);
        EXPECT_LT(*now - *warm, kKeptAtAll + kKeptPerInput * weighed)
            << reader << " keeps bytes of its inputs: " << (*now - *warm) / weighed << " each";
    }
    const std::chrono::duration<double, std::micro> each = (Clock::now() - first) / rounds;
    std::cout << reader << ": " << rounds << " inputs of " << original.size() << " bytes, " << each.count()
              << " us each\n";
}

// What the damaged inputs make the readers log is neither shown nor kept: a long run would keep gigabytes of it.
class Mutation : public ::testing::Test {
protected:
    Mutation() { Engine::Log::SetEcho(Engine::Log::Echo::Nothing); }
    ~Mutation() override { Engine::Log::SetEcho(Engine::Log::Echo::Problems); }
};

TEST_F(Mutation, Package) {
    Survives(
        "package", PackageShape(),
        [](ByteSpan bytes) {
            Engine::MemoryStream package(Bytes(bytes.begin(), bytes.end()));
            Core::ZipEntrySet entries;
            Core::ZipArchive::AppendZipArchive(package, entries);
            return entries.Size() > 0;
        },
        kArchiveTail);
}

TEST_F(Mutation, Bundles) {
    // A template with its meshes and materials, a picture, a text and a GUI description.
    for (const std::string name :
         {"maincity4/modelprefab/buildings/keep", "art/loading/backdrop", "config/msp/loading", "gui/loading_fui"}) {
        Survives("bundle " + name, BundleBytes(name), [](ByteSpan bytes) {
            const auto bundle =
                Engine::Bundle::Load(std::make_shared<Engine::MemoryStream>(Bytes(bytes.begin(), bytes.end())));
            if (!bundle) return false;
            const bool whole = !bundle->FetchAll<Engine::Asset>().empty();
            bundle->Unload(true);
            return whole;
        });
    }
}

// Bundles carry checksums, which stop damage at the door; these damage an asset's stored form and seal it again, so
// that the readers of meshes, pictures, materials, templates, clips and atlases meet it. The other assets are sealed
// once, so that an input costs what reading the bundle costs and not what building it would. `use` gets each bundle
// that loads and says whether it is whole; `damaged` picks the assets to damage, by default all.
void SurvivesStoredForms(const std::string& name, const std::function<bool(Engine::Bundle&)>& use,
                         const std::function<bool(const Engine::BundleEntry&)>& damaged = nullptr) {
    const Engine::BundleFile file(std::make_shared<Engine::MemoryStream>(BundleBytes(name)));
    const auto seal = [&](std::size_t index, ByteSpan stored) {
        const Engine::BundleEntry& entry = file.Entries()[index];
        Engine::AssetWriter form;
        for (const auto& reference : entry.references) form.Need(reference.path, reference.kind);
        form.WriteBytes(stored);
        return Engine::PackedAsset::From(entry.path, entry.kind, form);
    };
    std::vector<Engine::PackedAsset> sealed;
    for (std::size_t index = 0; index < file.Entries().size(); ++index)
        sealed.push_back(seal(index, file.Unpack(index)));
    for (std::size_t index = 0; index < file.Entries().size(); ++index) {
        if (damaged && !damaged(file.Entries()[index])) continue;
        Survives(name + " " + file.Entries()[index].path, file.Unpack(index), [&](ByteSpan stored) {
            Engine::BundleWriter writer(file.Name());
            for (std::size_t other = 0; other < sealed.size(); ++other)
                writer.Add(other == index ? seal(index, stored) : sealed[other]);
            const auto bundle = Engine::Bundle::Load(std::make_shared<Engine::MemoryStream>(writer.Finish()));
            if (!bundle) return false;
            const bool whole = use(*bundle);
            bundle->Unload(true);
            return whole;
        });
    }
}

TEST_F(Mutation, StoredForms) {
    for (const std::string name :
         {"maincity4/modelprefab/buildings/keep", "maincity4/models/river", "maincity4/look/water",
          "maincity4/models/sails_motion", "frameanimation/city_sprite", "art/loading/backdrop"}) {
        const std::size_t assets =
            Engine::BundleFile(std::make_shared<Engine::MemoryStream>(BundleBytes(name))).Entries().size();
        SurvivesStoredForms(
            name, [assets](Engine::Bundle& bundle) { return bundle.FetchAll<Engine::Asset>().size() == assets; });
    }
}

// An atlas's sprites. Its sheet is a picture like the
// backdrop above, and costs a hundred times what a sprite does to read, so only the first few sprites are damaged.
TEST_F(Mutation, Atlases) {
    constexpr std::string_view kDamaged[] = {"#Walk-1-1", "#Walk-1-2", "#Idle-5-1"};
    SurvivesStoredForms(
        "frameanimation/world_march_resource",
        [](Engine::Bundle& bundle) {
            const auto sprites = bundle.FetchAll<Engine::Sprite>();
            return !sprites.empty() && sprites.front()->GetTexture() != nullptr;
        },
        [&](const Engine::BundleEntry& entry) {
            return std::ranges::any_of(kDamaged, [&](std::string_view end) { return entry.path.ends_with(end); });
        });
}

// Templates whose components read what they hold once they run: paths bake and answer lookups, timelines bind
// and play, models pose. Each copy runs a few frames and goes.
TEST_F(Mutation, TemplatesAtWork) {
    for (const std::string name :
         {"prefabs/character/2danimation/path", "prefabs/timeline/cityshowcase", "prefabs/timeline/world/herald",
          "maincity4/modelprefab/buildings/keep", "prefabs/character/commander/hero_knight"}) {
        SurvivesStoredForms(name, [](Engine::Bundle& bundle) {
            const auto templates = bundle.FetchAll<Engine::ObjectTemplate>();
            for (const auto& original : templates) {
                const auto copy = original->Instantiate();
                if (!copy) return false;
                GameFramework::KitLitePathManager paths(
                    copy->GetComponentsInChildren<GameFramework::KitLitePath>(true));
                for (const auto& path : copy->GetComponentsInChildren<GameFramework::KitLitePath>(true)) {
                    const std::string& named = path->m_pathName;
                    paths.GetPath(named);
                    paths.GetPathReversed(named);
                    paths.SubPathByNode(named, 0, 1, true);
                    paths.GetNode(named, 1);
                }
                for (int frame = 0; frame < 3; ++frame) Engine::Scene::Step(kFrame);
                Engine::Destroy(copy);
            }
            return !templates.empty();
        });
    }
}

TEST_F(Mutation, VersionLists) {
    using namespace Hzn::Framework::Managers;
    Survives("version list", FileBytes(BuildFolder() / "sample/release/patch/version1.0.0.2"), [](ByteSpan bytes) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        PackageList packages;
        ServerList servers;
        VersionText::ReadPackageList(text, 3, packages);
        VersionText::ReadServerList(text, 3, servers);
        return !VersionText::VersionId(text).empty() && packages.size() > 0 && servers.size() > 0;
    });
    const std::string reply =
        R"({"status": "0", "msg": {"downURL": "http://127.0.0.1/app", "data": [{"name": "1.0.0", "appRange": )"
        R"("1.0.0-1.0.9", "resVer": "1.0.0.2", "resAddress": "http://127.0.0.1/patch"}]}})";
    Survives("version reply", AsBytes(reply), [](ByteSpan bytes) {
        bool named = true;
        for (const auto& entry : VersionReply::Parse(std::string(bytes.begin(), bytes.end()), "Android").entries) {
            named = named && !ServerJson::Parse(entry.dump()).name.empty();
        }
        return named;
    });
}

TEST_F(Mutation, DependencyIndex) {
    using namespace Hzn::Framework::Managers;
    AssetDependenciesTreeBinary tree;
    tree.dependentTree = {{.bandleName = "gui/hud", .dependenciesHashArray = {1, 2}},
                          {.bandleName = "gui/common", .dependenciesHashArray = {2}},
                          {.bandleName = "art/icons", .dependenciesHashArray = {0}}};
    for (const auto& [key, node] : {std::pair{"hud", 0}, {"common", 1}, {"icons", 2}}) {
        StringInt resource;
        resource.key = key;
        resource.value = node;
        tree.resourceIndex.push_back(resource);
        tree.localResourceMap.push_back(resource);
        StringInt bundle;
        bundle.key = tree.dependentTree[static_cast<std::size_t>(node)].bandleName;
        bundle.value = node;
        tree.treeNodeIndex.push_back(bundle);
    }
    Survives("dependency index", GameFramework::Data::Serialize(tree), [](ByteSpan bytes) {
        AssetDependentRunTimeTool index;
        index.setAssetDependent(bytes, DepotType::All);
        std::size_t needed = 0;
        for (const std::string& bundle : index.GetAllAssetBundles()) {
            if (const auto all = index.GetAllDependencies(bundle)) needed += all->size();
        }
        return needed > 0;
    });
}

TEST_F(Mutation, Records) {
    using namespace GameFramework::Data;
    Survives("city settings", TextOf("config/config_pack/mainscenesettings"), [](ByteSpan bytes) {
        Deserialize<Maincity_Settings>(bytes);
        return true;
    });
    Survives("battle ground", TextOf("battle/ford/ford"),
             [](ByteSpan bytes) { return Deserialize<SceneDataSettings>(bytes).lightmapData.SlotCount() > 0; });
    Survives("unlock scene settings", TextOf("config/config_pack/unlockcharactersettings"), [](ByteSpan bytes) {
        Deserialize<CharacterShowSceneInfo>(bytes);
        return true;
    });
    Survives("texts", TextOf("config/language/lang_en"), [](ByteSpan bytes) {
        Deserialize<LanguageContent>(bytes);
        return true;
    });
}

TEST_F(Mutation, WorldMapRecords) {
    using namespace GameFramework::Data;
    // Each lookup the map makes, over the sample map's columns and rows and a little beyond.
    constexpr int kColumns = 80, kRows = 300;
    Survives("map layer", TextOf("prefabs/model/world/map", "marches1"), [](ByteSpan bytes) {
        const auto layer = Deserialize<TileMapLayer>(bytes);
        int tiles = 0;
        for (int x = -1; x <= kColumns; ++x) {
            for (int y = -1; y <= kRows; ++y) tiles += layer.Get(x, y) != 0 ? 1 : 0;
        }
        return tiles > 0;
    });
    Survives("map blocks", TextOf("prefabs/model/world/map", "blocked"), [](ByteSpan bytes) {
        const auto blocks = Deserialize<WorldBlockConfig>(bytes);
        int blocked = 0;
        for (int cell = -1; cell <= 2 * kColumns * kRows; ++cell) blocked += blocks.IsBlock(cell) ? 1 : 0;
        return blocked > 0;
    });
}

TEST_F(Mutation, SoundBanksAndPackages) {
    const auto banks = Packed() / "raw/sonorpckbanks";
    for (const std::string name : {"music.bnk", "weather.bnk", "battle_common.bnk"}) {
        Survives("bank " + name, FileBytes(banks / name), [](ByteSpan bytes) {
            Engine::SoundBank::Read(bytes);
            return true;
        });
    }
    Survives(
        "sound package", FileBytes(banks / "voice_english.pck"),
        [](ByteSpan bytes) {
            const Engine::SoundPackage package(
                std::make_shared<Engine::MemoryStream>(Bytes(bytes.begin(), bytes.end())));
            if (!package.Contains("English/Voice.bnk")) return false;
            Engine::SoundBank::Read(package.Read("English/Voice.bnk"));
            return true;
        },
        kArchiveTail);
}

TEST_F(Mutation, InboundFrames) {
    using GameFramework::FrameReader;
    Engine::ByteWriter stream;
    stream.WriteBytes(StandIns::GameWire::Frame(0, 9001, AsBytes("a message for the scripts")));
    stream.WriteBytes(StandIns::GameWire::Frame(1, 7, Bytes(3000, 'x')));
    stream.WriteBytes(StandIns::GameWire::Frame(2, 65535, {}));
    Survives("inbound frames", stream.Take(), [](ByteSpan bytes) {
        int delivered = 0;
        FrameReader reader([&](std::uint16_t, Bytes) { ++delivered; });
        // Split as a socket would, so that the reader has to keep a frame's start.
        const std::size_t half = bytes.size() / 2;
        reader.OnReadParseBuffer(bytes.first(half));
        reader.OnReadParseBuffer(bytes.subspan(half));
        return delivered == 3;
    });
}

TEST_F(Mutation, LauncherFrames) {
    const std::string stream =
        "0" + std::string("5&16&") + std::string(16, 'c') + "0" + "12&32&" + std::string(32, 'k');
    Survives("launcher frames", AsBytes(stream), [](ByteSpan bytes) {
        int delivered = 0;
        GameFramework::LauncherReader reader([&](std::string) { ++delivered; });
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        reader.OnReceive(text.substr(0, text.size() / 3));
        reader.OnReceive(text.substr(text.size() / 3));
        return delivered == 4;
    });
}

TEST_F(Mutation, BattleReports) {
    Engine::ByteWriter report;
    const Bytes message = AsBytes("the fight, blow by blow");
    report.WriteBigEndian(std::uint16_t{0});  // No error.
    report.WriteBigEndian(static_cast<std::int32_t>(message.size()));
    report.WriteBigEndian(std::uint16_t{0});
    report.WriteBigEndian(std::uint16_t{9101});
    report.WriteBigEndian(std::int32_t{0});  // Not compressed.
    report.WriteBytes(message);
    Survives("battle report", report.Take(), [](ByteSpan bytes) {
        using GameFramework::NetworkManager;
        NetworkManager::DropQueuedMessages();  // no frame will ever dispatch them
        GameFramework::Tool::LuaHelper::OnParseBattleReportBytes(0, bytes);
        return NetworkManager::QueuedMessages() == 1;
    });
}

// A GUI package is read when it is added, and its components when they are built, which needs a stage.
class GuiMutation : public GuiTest {
protected:
    GuiMutation() { Engine::Log::SetEcho(Engine::Log::Echo::Nothing); }
    ~GuiMutation() override {
        log.Clear();  // Damaged packages are meant to be complained about.
        Engine::Log::SetEcho(Engine::Log::Echo::Problems);
    }
};

TEST_F(GuiMutation, Packages) {
    using Engine::Gui::Package;
    for (const std::string name : {"gui/loading_fui", "gui/hud_fui"}) {
        Survives("GUI package " + name, TextOf(name), [this](ByteSpan bytes) {
            log.Clear();
            const auto package = Package::AddPackage(bytes, {});
            if (!package) return false;
            int built = 0;
            for (const auto& item : package->Items())
                built += Package::CreateObject(package->Name(), item->name) ? 1 : 0;
            Package::RemoveAllPackages();
            return built > 0;
        });
    }
}

}  // namespace
}  // namespace Testing
