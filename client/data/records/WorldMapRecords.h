#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/data/records/Record.h"
#include "engine/base/OrderedMap.h"

// The world map's static data. Nothing changes these once read, so any thread may look things up.
namespace GameFramework::Data {

/// Tiles of one map layer, stored as runs down each column.
struct TileMapLayer {
    /// A run is `tile << kRowBits | first row`.
    static constexpr int kRowBits = 12;

    std::string name;
    std::vector<std::optional<std::vector<std::int32_t>>> tiles;  ///< Per column, its runs by ascending first row.
    RECORD_FIELDS(Class, name, tiles)

    /// The tile at a position; 0 for none, and outside the stored columns. A column's first run also covers the rows
    /// before it.
    std::uint16_t Get(int x, int y) const;
};

/// All layers of a map: 0 ground; 1, 2 and 4 nature; 3 special areas.
struct TileMapDataBinary {
    std::int32_t width = 0, height = 0;
    std::vector<TileMapLayer> layer;
    RECORD_FIELDS(Class, width, height, layer)
};

/// One bit per world cell, lowest bit first.
struct WorldBlockConfig {
    static constexpr int kCellsPerWord = 32;

    std::vector<std::int32_t> blockInfos;
    RECORD_FIELDS(Struct, blockInfos)

    /// Everything outside the data is blocked.
    bool IsBlock(int idx) const;
};

enum class WORLD_AREA_EDGE_TYPE { LEFT_TOP, RIGHT_TOP, LEFT_BOTTOM, RIGHT_BOTTOM };

/// Where area borders run: two bits per world cell, highest bits first. A cell stores its two bottom edges; its top
/// edges belong to its neighbours, and asking for one throws std::invalid_argument.
struct WorldAreaEdgeEffectConfig {
    static constexpr int INFO_BITS = 2;
    static constexpr int INT_INFO_COUNT = 16;

    std::vector<std::uint32_t> effectInfos;
    RECORD_FIELDS(Struct, effectInfos)

    bool IsEdgeShow(int gridIndex, WORLD_AREA_EDGE_TYPE areaEdgeType) const;

    /// `word` is the one that `GridIndexToDataIndex` picks.
    static void SetEdgeShow(int gridIndex, WORLD_AREA_EDGE_TYPE areaEdgeType, bool isShow, std::uint32_t& word);
    static int GridIndexToDataIndex(int gridIndex) { return gridIndex / INT_INFO_COUNT; }
    static int GridIndexToDataSubIndex(int gridIndex) { return gridIndex % INT_INFO_COUNT; }

    /// The number of the edge's bit; not a mask, despite the name.
    static int GetBitMask(int subIndex, WORLD_AREA_EDGE_TYPE areaEdgeType);
};

struct WorldAreaConfigItem {
    std::int32_t tileID = 0;
    std::uint8_t areaID = 0;
    bool isBlock = false;
    std::uint8_t geographyType = 0;
    RECORD_FIELDS(Struct, tileID, areaID, isBlock, geographyType)
};

struct WorldAreaConfig {
    Engine::OrderedMap<std::int32_t, WorldAreaConfigItem> items;
    RECORD_FIELDS(Struct, items)
};

}  // namespace GameFramework::Data
