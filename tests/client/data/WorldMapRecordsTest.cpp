/*
 * Checks lookups in packed map data: tiles stored as runs, blocked cells as single bits and area
 * edges as pairs of bits. The cases sit at the borders of words, rows and runs, where an index or
 * a sign is easily mistaken.
 */
#include <gtest/gtest.h>

#include "client/data/records/WorldMapRecords.h"

namespace GameFramework::Data {
namespace {

using enum WORLD_AREA_EDGE_TYPE;

TEST(WorldMapRecords, ATileIsTheRunThatStartsLast) {
    using Runs = std::vector<std::int32_t>;
    // A run holds its start in the low 12 bits and its tile above them: 0x2005 is tile 2 from y 5
    // on, up to the next run's start at 10.
    const TileMapLayer layer{"", {Runs{0x1000, 0x2005, 0x300a}, Runs{0x7003}, std::nullopt, Runs{}, Runs{0xffff000}}};
    const int cases[][3] = {{0, 0, 1}, {0, 4, 1}, {0, 5, 2}, {0, 9, 2}, {0, 10, 3},    {0, 4000, 3}, {0, -1, 1},
                            {1, 1, 7}, {2, 0, 0}, {3, 0, 0}, {5, 0, 0}, {4, 9, 65535}, {-1, 0, 0}};
    for (const auto& [x, y, tile] : cases) EXPECT_EQ(layer.Get(x, y), tile) << x << ", " << y;
}

TEST(WorldMapRecords, OutsideTheDataIsBlocked) {
    // Bits 0, 2 and 31 are set, the last being the sign bit of the word. Cells 32 and -1 have no
    // bit and count as blocked.
    const WorldBlockConfig blocks{{static_cast<std::int32_t>(0x8000'0005)}};
    for (int cell : {0, 2, 31, 32, -1}) EXPECT_TRUE(blocks.IsBlock(cell)) << cell;
    for (int cell : {1, 3, 30}) EXPECT_FALSE(blocks.IsBlock(cell)) << cell;
}

TEST(WorldMapRecords, EdgeBitsRunFromTheTopOfAWord) {
    // Cell 0 owns bits 31 and 30, left before right, and cell 15 owns bits 1 and 0.
    const WorldAreaEdgeEffectConfig edges{{0x8000'0003}};
    EXPECT_TRUE(edges.IsEdgeShow(0, LEFT_BOTTOM));
    EXPECT_FALSE(edges.IsEdgeShow(0, RIGHT_BOTTOM));
    EXPECT_TRUE(edges.IsEdgeShow(15, LEFT_BOTTOM) && edges.IsEdgeShow(15, RIGHT_BOTTOM));
    for (int cell : {1, 16, -1, -16}) EXPECT_FALSE(edges.IsEdgeShow(cell, LEFT_BOTTOM)) << cell;

    std::uint32_t word = 1;
    // The cell counts within its word: 17 is cell 1 of the second word, whose right bit is 28.
    // Cell 31 is the word's last, so the next call clears bit 0.
    WorldAreaEdgeEffectConfig::SetEdgeShow(17, RIGHT_BOTTOM, true, word);
    WorldAreaEdgeEffectConfig::SetEdgeShow(31, RIGHT_BOTTOM, false, word);
    EXPECT_EQ(word, 0x1000'0000u);
}

}  // namespace
}  // namespace GameFramework::Data
