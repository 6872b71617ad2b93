/*
 * Packs small sources written as text and reads the results back with the client's own record
 * classes, so writing and reading are tested together. A test hands its files to Packed, whose
 * constructor writes them to a temporary folder and runs the Packer. Read then finds the bundle
 * through the manifest, loads the asset and deserializes it. The last test packs faulty sources
 * instead and checks the error's wording.
 */
#include <gtest/gtest.h>

#include "client/data/language/LanguageContent.h"
#include "client/data/records/Formatter.h"
#include "client/data/records/SceneRecords.h"
#include "client/data/records/WorldMapRecords.h"
#include "client/data/tables/MSPConfigs.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/File.h"
#include "engine/base/Stream.h"
#include "engine/base/TemporaryFolder.h"
#include "tools/pack/ContentError.h"
#include "tools/pack/Packer.h"

namespace Pack {
namespace {

using namespace GameFramework::Data;
using Files = std::vector<std::pair<std::string, std::string>>;

/// Packs files given by their paths below Assets/ResourcesAssets/.
class Packed {
public:
    // Packing happens here, so a ContentError leaves through the constructor; AFaultySourceIsNamed
    // relies on that and reads nothing back.
    explicit Packed(const Files& files) {
        for (const auto& [path, text] : files) Engine::File::Write(m_folder / "in/Assets/ResourcesAssets" / path, text);
        m_manifest = Packer({m_folder / "in"}, m_folder / "out").Run();
    }

    template <class T>
    T Read(const std::string& path, bool builtIn = false) const {
        // Built-in assets share the bundle named builtin, whereas another asset's bundle is named
        // by its own path. The root differs as well, so one path can name two assets, as
        // config/language/lang_th does below.
        const BuiltBundle* built = m_manifest.Find(builtIn ? "builtin" : path);
        if (!built) throw std::runtime_error("no bundle holds " + path);
        const auto bundle = Engine::Bundle::Load(Engine::FileStream::Open(built->file));
        const std::string root = builtIn ? "Assets/Resources/" : "Assets/ResourcesAssets/";
        return Deserialize<T>(bundle->Fetch<Engine::TextAsset>(root + path)->Data());
    }

private:
    Engine::TemporaryFolder m_folder;
    Manifest m_manifest;
};

TEST(TablesAndRecords, TablesComeFromRowFilesOrAnExportedDataTable) {
    // The row files of one folder make one table: a.lua returns one row and b.lua builds two,
    // hence the three entries below. sound_event.lua has the exported form instead, with column
    // names, rows and an index that maps ok to row 1; the lookup goes by ok, not by the row's key,
    // a.
    const Packed packed({
        {"Tables/tables.export", ""},
        {"Tables/resource_config/a.lua", "return { { id = 7, type = 24, name = 'sea, calm' } }"},
        {"Tables/resource_config/b.lua", "local t = {} for i = 1, 2 do t[i] = { id = i } end return t"},
        {"Tables/mapdata_config/a.lua", "return { { data_name = 'Tile_ID  ', data_config = 0.5 } }"},
        {"Tables/language_change/a.lua", "return { { config_name = 'th', enable = true } }"},
        {"Tables/sound_event.lua", "{{\n1,\n},\n{\nkey,eventName,\n},\n{\n{a,Click,},\n},\n},\n},\n[\"ok\"]=1,\n}}\n"},
    });
    const auto resources = packed.Read<RResource_config>("config/msp/resource_config");
    EXPECT_EQ(resources.GetDic()->size(), 3u);
    EXPECT_EQ(resources.GetId(7).name, "sea, calm");
    EXPECT_EQ(resources.GetId(1).type, 0u) << "a column left out must not be inherited";
    EXPECT_EQ(packed.Read<RMapdata_config>("config/msp/mapdata_config").GetId("Tile_ID  ").data_config, "0.5");
    EXPECT_EQ(packed.Read<RSound_event>("config/msp/sound_event").GetId("ok").eventName, "Click");
    // No source mentions loading, yet the table must exist and be empty.
    EXPECT_TRUE(packed.Read<RLoading>("config/msp/loading").GetDic()->empty());
    EXPECT_TRUE(packed.Read<RLanguage_Change>("config/msp/language_change", true).GetId("th").enable);
}

const Files::value_type kLanguages = {"Texts/languages.json", R"({"languages": ["zh_cn", "th"], "fallback": "zh_cn"})"};

TEST(TablesAndRecords, StringTablesAreKeyedByTheChineseWording) {
    const Packed packed({
        kLanguages,
        {"Texts/a.json", R"({"builtIn": true, "texts": [{"zh_cn": "确定", "th": "ตกลง"}]})"},
        {"Texts/b.json", R"({"texts": [{"textId": 4000000000, "zh_cn": "城"}, {"element": "n1-n2", "th": "เมือง"}]})"},
    });
    const auto thai = packed.Read<LanguageContent>("config/language/lang_th");
    // The key 0x34ACCA3F is derived from the wording 确定, whose entry gives no textId. The id
    // 4000000000 is kept as given, though it exceeds the largest signed 32-bit number. Its entry
    // has no Thai wording, so the fallback zh_cn supplies 城.
    EXPECT_EQ(thai.language, (decltype(thai.language){{0x34ACCA3F, "ตกลง"}, {4'000'000'000, "城"}}));
    EXPECT_EQ(thai.uiLanguage.at("n1-n2"), "เมือง");
    EXPECT_TRUE(packed.Read<LanguageContent>("config/language/lang_zh_cn").uiLanguage.empty());
    EXPECT_EQ(packed.Read<LanguageContent>("config/language/lang_th", true).language.size(), 1u);
}

TEST(TablesAndRecords, SceneRecordsComeFromTheirFields) {
    const Packed packed({{"field.record", R"({"record": "SceneDataSettings", "sceneName": "field",
        "nodeData": {"[Root]": {"objs": [{"objNamePath": "oak|[Root]/oak|", "itemTransInfo": {"position": [1, 2, 3]}}]}},
        "lightmapData": {"lightmap": {"2": "dusk"}}, "mainCameraData": {"clippingPlanes": [0.5, 90]},
        "globalLighting": {"ambient": [1, 0.5, 0], "fog": {"color": "#ffffff", "end": 2}}})"},
                         {"city.record", R"({"record": "Maincity_Settings", "unlockObjs": [null, {"type": 3}]})"}});
    const auto field = packed.Read<SceneDataSettings>("field");
    const item_trans_info oak = field.nodeData.at("[Root]").objs.at(0).itemTransInfo.value();
    // The source gives a position alone; the other fields take the defaults 0 and 1.
    EXPECT_EQ(oak.Fields(), (item_trans_info{1, 2, 3, 0, 0, 0, 1, 1, 1}.Fields()));
    EXPECT_EQ(field.lightmapData.SlotCount(), 3u);
    EXPECT_EQ(field.mainCameraData.clippingPlanes.y, 90);
    const scene_lighting& light = field.globalLighting.value();
    // Colours and distances are half floats: 0.5 is 2^-1, so its biased exponent is 15 - 1 = 14,
    // and 14 << 10 is 0x3800; 2 gives 16 << 10 = 0x4000.
    EXPECT_EQ(std::tie(light.ambientColorG, light.fambientColorB, light.fogMode, light.fogEndDistance),
              std::tuple(0x3800, 0, 1, 0x4000));

    const auto city = packed.Read<Maincity_Settings>("city");
    EXPECT_FALSE(city.unlockObjs.at(0));
    EXPECT_EQ(city.unlockObjs.at(1)->type, 3);
}

TEST(TablesAndRecords, MapRecordsAgreeWithTheirGridOnEveryCell) {
    constexpr int kSide = 720;
    // Columns 10 and 11 hold symbol 0 from top to bottom, which gives the tile layer a pair with
    // nothing to store. Elsewhere the symbol varies: at y = 0, x = 20 gives 4 + 0 and so symbol 0,
    // and x = 21 gives 4 + 1 and so symbol 1.
    const auto symbolAt = [](int x, int y) {
        return x / 2 == 5 ? 0 : (x * x / 97 + y * y / 31 + (x + y) % 11 / 10) % 4;
    };
    std::string rows;
    for (int y = 0; y < kSide; ++y) {
        rows += y == 0 ? "\"" : ",\"";
        for (int x = 0; x < kSide; ++x) rows += static_cast<char>('a' + symbolAt(x, y));
        rows += '"';
    }
    const auto source = [&](std::string_view record, const std::array<int, 4>& values) {
        return fmt::format(R"({{"record": "{}", "legend": {{"a": {}, "b": {}, "c": {}, "d": {}}}, "rows": [{}]}})",
                           record, values[0], values[1], values[2], values[3], rows);
    };
    constexpr std::array kTiles = {0, 1, 813, 65535};
    const Packed packed({{"tiles.record", source("TileMapLayer", kTiles)},
                         {"blocks.record", source("WorldBlockConfig", {0, 1, 0, 1})},
                         {"edges.record", source("WorldAreaEdgeEffectConfig", {0, 1, 2, 3})}});
    const auto tiles = packed.Read<TileMapLayer>("tiles");
    const auto blocks = packed.Read<WorldBlockConfig>("blocks");
    const auto edges = packed.Read<WorldAreaEdgeEffectConfig>("edges");

    EXPECT_EQ(tiles.tiles.at(5), std::nullopt);
    for (int cell = 0; cell < kSide * kSide; ++cell) {
        const int x = cell % kSide;
        const int y = cell / kSide;
        const int symbol = symbolAt(x, y);
        // The layer is addressed by column pair and by a place in which the two columns alternate:
        // cell 2171 is x = 11, y = 3, hence Get(5, 7), which must read 0 although pair 5 is stored
        // as nothing. ASSERT stops at the first wrong cell, as 518400 of them could flood the
        // output.
        ASSERT_EQ(tiles.Get(x / 2, 2 * y + x % 2), kTiles[symbol]) << cell;
        ASSERT_EQ(blocks.IsBlock(cell), symbol % 2 == 1) << cell;
        ASSERT_EQ(edges.IsEdgeShow(cell, WORLD_AREA_EDGE_TYPE::LEFT_BOTTOM), symbol % 2 == 1) << cell;
        // As an edge value the symbol is a bit mask, so 3 shows both edges and 2 the right one
        // alone.
        ASSERT_EQ(edges.IsEdgeShow(cell, WORLD_AREA_EDGE_TYPE::RIGHT_BOTTOM), symbol >= 2) << cell;
    }
}

TEST(TablesAndRecords, AFaultySourceIsNamed) {
    const Files::value_type tables = {"T/tables.export", ""};
    // The string is the part of the message that must lead to the fault: the file, the column or
    // the reason.
    const std::pair<Files, std::string> cases[] = {
        {{tables, {"T/loading/a.lua", "return {{id = 1}}"}, {"T/loading/b.lua", "return {{id = 1}}"}}, "loading/a.lua"},
        {{tables, {"T/loading/a.lua", "return {{id = 1, scen = 2}}"}}, "no column scen"},
        {{tables, {"T/loading/a.lua", "return {{id = 1.5}}"}}, "id must be a whole number"},
        {{tables, {"T/loading/a.lua", "return {{id = 1, bg = '{'}}"}}, "bg cannot hold"},
        {{tables, {"T/loading/a.lua", "return {"}}, "loading/a.lua"},
        {{tables, {"T/loadings/a.lua", ""}}, "no configuration table is named loadings"},
        {{kLanguages, {"Texts/a.json", R"({"texts": [{"zh_cn": "城", "th": "ก"}, {"zh_cn": "城"}]})"}}, "elsewhere"},
        {{kLanguages, {"Texts/a.json", R"({"texts": [{"zh_cn": "城", "fr": "ville"}]})"}}, "game's languages"},
        {{{"a.record", R"({"record": "Maincity_Settings", "entityObjs": [{"nam": 1}]})"}}, "no such field"},
        {{{"a.record", R"({"record": "WorldBlockConfig", "legend": {".": 0}, "rows": ["..", "."]})"}}, "as long as"},
    };
    for (const auto& [files, part] : cases) {
        try {
            // With parentheses this would declare a variable named files; the braces make a
            // temporary, built for its constructor's exception.
            Packed{files};
            ADD_FAILURE() << part;
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace Pack
