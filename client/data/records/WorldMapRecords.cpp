/*
 * Unpacks single answers from integers that hold several: a tile from a column's runs, a blocked
 * flag or an edge flag from a word of bits. Each lookup checks its index against the stored data
 * first and has a fixed answer for positions outside it. Reading and writing an edge share the
 * same index arithmetic, which keeps both on the same bit.
 */
#include "client/data/records/WorldMapRecords.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace GameFramework::Data {

std::uint16_t TileMapLayer::Get(int x, int y) const {
    if (x < 0 || std::cmp_greater_equal(x, tiles.size())) return 0;
    const auto& column = tiles[static_cast<std::size_t>(x)];
    if (!column || column->empty()) return 0;

    // Searching from the second run leaves the first as the answer for rows before it.
    const auto next = std::upper_bound(column->begin() + 1, column->end(), y,
                                       [](int row, std::int32_t run) { return row < (run & ((1 << kRowBits) - 1)); });
    // The run before `next` is the last one that starts at or before y. With runs (5 << 12 | 0)
    // and (7 << 12 | 10), row 9 gives tile 5 and row 10 gives 7, as does every later row.
    return static_cast<std::uint16_t>(next[-1] >> kRowBits);
}

bool WorldBlockConfig::IsBlock(int idx) const {
    if (idx < 0 || std::cmp_greater_equal(idx / kCellsPerWord, blockInfos.size())) return true;
    // Cell 37 is bit 5 of word 1. The words are signed, so the shift may copy the sign bit down;
    // `& 1` discards those copies.
    return (blockInfos[static_cast<std::size_t>(idx / kCellsPerWord)] >> idx % kCellsPerWord & 1) != 0;
}

bool WorldAreaEdgeEffectConfig::IsEdgeShow(int gridIndex, WORLD_AREA_EDGE_TYPE areaEdgeType) const {
    const int word = GridIndexToDataIndex(gridIndex);
    // Division rounds towards zero, so cell -1 would land in word 0; the cell index itself has to
    // be tested for being negative.
    if (gridIndex < 0 || std::cmp_greater_equal(word, effectInfos.size())) return false;
    const int bit = GetBitMask(GridIndexToDataSubIndex(gridIndex), areaEdgeType);
    return (effectInfos[static_cast<std::size_t>(word)] >> bit & 1) != 0;
}

void WorldAreaEdgeEffectConfig::SetEdgeShow(int gridIndex, WORLD_AREA_EDGE_TYPE areaEdgeType, bool isShow,
                                            std::uint32_t& word) {
    if (gridIndex < 0) throw std::invalid_argument("a cell index cannot be negative");
    // The literal is unsigned because the bit number can be 31.
    const std::uint32_t mask = 1u << GetBitMask(GridIndexToDataSubIndex(gridIndex), areaEdgeType);
    word = isShow ? word | mask : word & ~mask;
}

int WorldAreaEdgeEffectConfig::GetBitMask(int subIndex, WORLD_AREA_EDGE_TYPE areaEdgeType) {
    using enum WORLD_AREA_EDGE_TYPE;
    if (areaEdgeType != LEFT_BOTTOM && areaEdgeType != RIGHT_BOTTOM) {
        throw std::invalid_argument("only a cell's bottom edges are stored");
    }
    // Cell 18 is sub-index 2 of word 1, so its left edge is bit 27 and its right edge bit 26.
    // Sub-index 15 ends at bits 1 and 0, which fills the word exactly.
    return 31 - INFO_BITS * subIndex - (areaEdgeType == RIGHT_BOTTOM ? 1 : 0);
}

}  // namespace GameFramework::Data
