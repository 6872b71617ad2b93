// City, battle, lighting and map records from JSON. See docs/records.md.

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "client/data/records/Formatter.h"
#include "client/data/records/SceneRecords.h"
#include "client/data/records/WorldMapRecords.h"
#include "engine/base/Text.h"
#include "tools/pack/Importer.h"

namespace Pack {
namespace {

using namespace GameFramework::Data;

// The member that selects the writer in ImportRecord. It is no field of the records, so ReadGrid
// and the reader of records each have to let it pass.
constexpr std::string_view kTypeMember = "record";

/// Fills a value from its place in the source. Members of one class, so that each can call any other.
struct Source {
    static void Read(const JsonField& json, bool& value) { value = json.Bool(); }
    static void Read(const JsonField& json, float& value) { value = json.Float(); }
    static void Read(const JsonField& json, std::string& value) { value = json.Text(); }

    // Takes the integer types. For bool the overload above wins, as it is no template.
    template <std::integral T>
    static void Read(const JsonField& json, T& value) {
        // The limits of T are the accepted range, so 300 for an 8-bit field is an error instead of
        // being cut to 44 by the cast.
        value = static_cast<T>(json.IntBetween(std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), 0));
    }

    static void Read(const JsonField& json, Vector2_Float& value) { value = {json.Vector2().x, json.Vector2().y}; }
    static void Read(const JsonField& json, Vector3_Float& value) { value = json.Vector3(); }

    static void Read(const JsonField& json, Vector4_Float& value) {
        const Engine::Vector4 vector = json.Vector4();
        value = {vector.x, vector.y, vector.z, vector.w};
    }

    // Without a "scale" each axis gets 1, and without "local" the flag is true.
    static void Read(const JsonField& json, item_trans_info& value) {
        json.Allow({"position", "rotation", "scale", "local"});
        const Engine::Vector3 at = json["position"].Vector3();
        const Engine::Vector3 angles = json["rotation"].Vector3();
        const Engine::Vector3 scale = json["scale"].Vector3(Engine::Vector3(1));
        value = {at.x, at.y, at.z, angles.x, angles.y, angles.z, scale.x, scale.y, scale.z, json["local"].Bool(true)};
    }

    // Written by hand because the source is shaped differently from the record: a colour is spread
    // over three fields, and the "fog" object over a flag and several more.
    static void Read(const JsonField& json, scene_lighting& value) {
        json.Allow({"ambient", "fog", "lightmaps"});
        ReadColour(json["ambient"], value.ambientColorR, value.ambientColorG, value.fambientColorB);
        Read(json["lightmaps"], value.lightMapPathList);

        const JsonField fog = json["fog"];
        // The presence of "fog" is what turns it on. Without it the other fog fields keep the
        // values they had.
        value.fog = static_cast<bool>(fog);
        if (!fog) return;
        fog.Allow({"color", "mode", "density", "start", "end"});
        ReadColour(fog["color"], value.fogColorR, value.fogColorG, value.fogColorB);
        // The stored modes count from 1: "linear" is 1, "exponential" 2 and "squared" 3. The order
        // of the list therefore decides what is written.
        value.fogMode = static_cast<std::uint8_t>(1 + fog["mode"].Choice({"linear", "exponential", "squared"}));
        value.fogDensity = ToLightingCode(fog["density"].Float(0));
        value.fogStartDistance = ToLightingCode(fog["start"].Float(0));
        value.fogEndDistance = ToLightingCode(fog["end"].Float(0));
    }

    // Alpha has no place in the record and is dropped.
    static void ReadColour(const JsonField& json, std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) {
        const Engine::Color colour = json.Color();
        red = ToLightingCode(colour.r);
        green = ToLightingCode(colour.g);
        blue = ToLightingCode(colour.b);
    }

    template <class T>
    static void Read(const JsonField& json, std::optional<T>& value) {
        // An absent member leaves the optional as it was. Otherwise the value is created first and
        // then filled by the overload for its type.
        if (json) Read(json, value.emplace());
    }

    template <class T>
    static void Read(const JsonField& json, std::vector<T>& list) {
        // Elements are added after those the list already holds, each created with its defaults
        // and then filled in place.
        for (const JsonField& element : json.Elements()) Read(element, list.emplace_back());
    }

    template <class Key, class Value>
    static void Read(const JsonField& json, Engine::OrderedMap<Key, Value>& map) {
        for (const JsonField& member : json.Members()) {
            if constexpr (std::is_integral_v<Key>) {
                // JSON keys are texts, so a numeric key is parsed, "12" giving slot 12. The range
                // is that of one byte, whatever integer type Key is.
                const std::optional<std::uint8_t> slot = Engine::Text::Parse<std::uint8_t>(member.Key());
                if (!slot) member.Fail("a slot is a number from 0 to 255");
                Read(member, map[*slot]);
            } else {
                Read(member, map[member.Key()]);
            }
        }
    }

    template <Record T>
    static void Read(const JsonField& json, T& record) {
        // Goes by the members of the source, not by the fields of the record, so a field that the
        // source leaves out keeps its default. VisitField passes the field of that name to the
        // lambda, where its type picks the overload, which may lead back here for a nested record.
        for (const JsonField& member : json.Members()) {
            const bool known = VisitField(record, member.Key(), [&](auto& field) { Read(member, field); });
            if (!known && member.Key() != kTypeMember) member.Fail("the record has no such field");
        }
    }
};

template <Record T>
Engine::Bytes FromFields(const JsonField& json) {
    T record;
    // These settings start from what ForExport makes for the scene. Reading the fields comes after
    // it, so that the source can override them; "sceneName" is then read once more as an ordinary
    // member.
    if constexpr (std::is_same_v<T, SceneDataSettings>) record = T::ForExport(json["sceneName"].Text());
    Source::Read(json, record);
    return Serialize(record);
}

/// A number for each world cell, in the order of the cell indices.
struct Grid {
    int width = 0;
    int height = 0;
    // Row after row: cell (x, y) is at y * width + x. Width counts cells, not characters.
    std::vector<int> cells;
};

/// Each row is a text with one of the legend's symbols for each cell. All symbols are equally long.
Grid ReadGrid(const JsonField& json, int highest) {
    json.Allow({kTypeMember, "name", "legend", "rows"});
    // std::less<> lets the search below take a string_view without building a string for each
    // cell.
    std::map<std::string, int, std::less<>> legend;
    for (const JsonField& symbol : json["legend"].Members()) legend[symbol.Key()] = symbol.IntBetween(0, highest, 0);
    const std::size_t symbolLength = legend.empty() ? 0 : legend.begin()->first.size();
    // A length of 0 would keep the loop over a row from ever advancing. An empty symbol sorts
    // first in the map, so it is caught here too.
    if (symbolLength == 0) json["legend"].Fail("needs at least one symbol");

    Grid grid;
    for (const JsonField& row : json["rows"].Elements()) {
        const std::string text = row.Text();
        for (std::size_t at = 0; at < text.size(); at += symbolLength) {
            const auto symbol = legend.find(std::string_view(text).substr(at, symbolLength));
            // The column counts chars from 0, not cells.
            if (symbol == legend.end()) row.Fail(fmt::format("the legend lacks the symbol at column {}", at));
            grid.cells.push_back(symbol->second);
        }
        if (++grid.height == 1) grid.width = static_cast<int>(grid.cells.size());
        // The earlier rows have passed this test, so a wrong total is the fault of this row. With
        // a width of 4, a third row of 3 cells makes 11 instead of 12.
        if (std::ssize(grid.cells) != grid.width * grid.height) row.Fail("is not as long as the first row");
    }
    return grid;
}

/// The tile map is staggered: cell (x, y) is in column x / 2, at row 2y + x % 2.
Engine::Bytes TileLayerFromGrid(const JsonField& json) {
    const Grid grid = ReadGrid(json, std::numeric_limits<std::uint16_t>::max());
    // Each column of the layer takes two cells of a grid row, hence the even width. A cell row
    // makes two tile rows, and their numbers must fit in kRowBits: the 2048 of the message gives
    // rows 0 to 4095, which take 12 bits.
    if (grid.width % 2 != 0 || 2 * grid.height > 1 << TileMapLayer::kRowBits) {
        json["rows"].Fail("a tile layer is an even number of cells wide, and at most 2048 high");
    }
    TileMapLayer layer{json["name"].Text("")};
    for (int column = 0; column < grid.width / 2; ++column) {
        std::vector<std::int32_t> runs;
        for (int row = 0; row < 2 * grid.height; ++row) {
            // The inverse of the staggering: y is row / 2, and x is 2 * column + row % 2. In a
            // grid 4 wide, column 1 and row 5 give cell (3, 2), which is at 2 * 4 + 3 = 11.
            const int tile = grid.cells[static_cast<std::size_t>(row / 2 * grid.width + 2 * column + row % 2)];
            // A run holds its tile above the row bits and its first row in them, and lasts until
            // the next run starts. With 12 row bits, the tiles 7, 7, 9 become 7 << 12 | 0 and 9 <<
            // 12 | 2.
            if (runs.empty() || runs.back() >> TileMapLayer::kRowBits != tile) {
                runs.push_back(tile << TileMapLayer::kRowBits | row);
            }
        }
        // A column of nothing but tile 0 is the single run 0, and is stored as no column at all. A
        // column that only begins with tile 0 has more runs and is kept.
        const bool bare = runs == std::vector{0};
        layer.tiles.push_back(bare ? std::nullopt : std::optional(runs));
    }
    return Serialize(layer);
}

// Packs the grid into one bit for each cell, the lowest bit first. The highest number is 1, so
// that a cell cannot spill into its neighbour's bit.
Engine::Bytes BlocksFromGrid(const JsonField& json) {
    constexpr std::size_t kPerWord = WorldBlockConfig::kCellsPerWord;
    const Grid grid = ReadGrid(json, 1);
    // The word count is rounded up, so that a last, partly filled word has its place.
    WorldBlockConfig blocks{std::vector<std::int32_t>((grid.cells.size() + kPerWord - 1) / kPerWord)};
    for (std::size_t cell = 0; cell < grid.cells.size(); ++cell) {
        // With 32 cells to a word, cell 35 would be bit 3 of word 1.
        blocks.blockInfos[cell / kPerWord] |= grid.cells[cell] << cell % kPerWord;
    }
    return Serialize(blocks);
}

/// 1 is the left bottom edge, 2 the right one, 3 both.
Engine::Bytes EdgesFromGrid(const JsonField& json) {
    using Edges = WorldAreaEdgeEffectConfig;
    // The highest number is 3, as the two lowest bits are the two edges.
    const Grid grid = ReadGrid(json, 3);
    Edges edges{std::vector<std::uint32_t>((grid.cells.size() + Edges::INT_INFO_COUNT - 1) / Edges::INT_INFO_COUNT)};
    for (int cell = 0; const int sides : grid.cells) {
        std::uint32_t& word = edges.effectInfos[static_cast<std::size_t>(Edges::GridIndexToDataIndex(cell))];
        Edges::SetEdgeShow(cell, WORLD_AREA_EDGE_TYPE::LEFT_BOTTOM, (sides & 1) != 0, word);
        // The index advances only in this second call, so both edges are set for the same cell and
        // in the word chosen for it.
        Edges::SetEdgeShow(cell++, WORLD_AREA_EDGE_TYPE::RIGHT_BOTTOM, (sides & 2) != 0, word);
    }
    return Serialize(edges);
}

// Picks a writer by the "record" member. Records that are described field by field share
// FromFields, while those drawn as a grid have a function each.
void ImportRecord(Import& import) {
    static const std::map<std::string, Engine::Bytes (*)(const JsonField&)> kWriters = {
        {"Maincity_Settings", FromFields<Maincity_Settings>},
        {"SceneDataSettings", FromFields<SceneDataSettings>},
        {"CharacterShowSceneInfo", FromFields<CharacterShowSceneInfo>},
        {"TileMapLayer", TileLayerFromGrid},
        {"WorldBlockConfig", BlocksFromGrid},
        {"WorldAreaEdgeEffectConfig", EdgesFromGrid},
    };
    const JsonField json = import.ReadJson();
    const auto writer = kWriters.find(json[kTypeMember].Text());
    if (writer == kWriters.end()) json[kTypeMember].Fail("no such record can be written");

    // The output lies beside the source, with only the extension changed: "maps/city.record"
    // becomes "maps/city.bytes".
    const std::string& path = import.Path();
    import.AddText(path.substr(0, path.rfind('.')) + ".bytes", writer->second(json));
}

const Importer kRecords({".record"}, ImportRecord);

}  // namespace
}  // namespace Pack
