#include <limits>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

#include "client/world/WorldTool.h"
#include "client/world/map/GroundQuads.h"
#include "client/world/map/TileEnumerator.h"
#include "client/world/map/WorldVisionMgr.h"

namespace GameFramework {
namespace {

using Engine::Vector2;

std::vector<int> CellsOf(TileEnumerator cursor) {
    std::vector<int> cells;
    while (cursor.MoveNext()) cells.push_back(cursor.curId);
    return cells;
}

TEST(TileEnumerator, WrapsRoundTheSideAndKnowsOnlyWhatDidNot) {
    const TileEnumerator window(-1, 1, 1, 2, 10);
    EXPECT_EQ(CellsOf(window), (std::vector{9, 10, 11, 19, 20, 21}));
    EXPECT_TRUE(window.IsInVision(21));
    EXPECT_FALSE(window.IsInVision(19));
    EXPECT_EQ(CellsOf(window.Intersect({1, 1, 5, 5, 10})), (std::vector{11, 21}));
    EXPECT_TRUE(CellsOf(window.Intersect({4, 1, 5, 5, 10})).empty());
    EXPECT_TRUE(CellsOf({}).empty());
    EXPECT_EQ(CellsOf({3, 1, 3, 3, 10}), (std::vector{13, 23, 33})) << "a rectangle of one column gives all its rows";
    EXPECT_EQ(CellsOf({2, 1, 4, 1, 10}), (std::vector{12, 13, 14}));
}

// The bounds are inclusive on all four sides: a refresh that took a window's first column or row for one outside the
// last window would let its cells go and stream them again.
TEST(TileEnumerator, KnowsTheCellsOnEachSideAndNoneBeyond) {
    const TileEnumerator window(2, 3, 5, 7, 10);
    const std::tuple<int, int, bool> cases[] = {
        {2, 3, true},  {5, 3, true},  {2, 7, true},  {5, 7, true},  {3, 5, true},
        {1, 5, false}, {6, 5, false}, {3, 2, false}, {3, 8, false},
    };
    for (const auto& [x, y, inside] : cases) EXPECT_EQ(window.IsInVision(x + 10 * y), inside) << x << "," << y;
    EXPECT_FALSE(TileEnumerator().IsInVision(0)) << "before the first window there is no line to decode by";
}

// A ground tile's id picks its atlas: the two runs of the third at either end, the first for the ids of its 113
// diamonds, the second for the rest.
TEST(GroundAtlas, TakesTheAtlasOfEachRunOfIds) {
    for (const auto& [tileId, image] : {std::pair{611, 2},
                                        {612, 3},
                                        {630, 3},
                                        {631, 2},
                                        {809, 2},
                                        {810, 1},
                                        {922, 1},
                                        {923, 2},
                                        {987, 2},
                                        {988, 3},
                                        {5000, 3}}) {
        EXPECT_EQ(GroundAtlas::ImageIndexOf(tileId), image) << tileId;
    }
}

TEST(GroundAtlas, InterleavesWholeCellsAndCorners) {
    const GroundAtlas atlas{.inset = 0};
    // In sixteenths, the top and the right corner of the n-th diamond.
    const std::tuple<int, Vector2, Vector2> cases[] = {{1, {1, 16}, {2, 15}},
                                                       {8, {15, 16}, {16, 15}},
                                                       {9, {2, 15}, {3, 14}},
                                                       {15, {14, 15}, {15, 14}},
                                                       {16, {1, 14}, {2, 13}}};
    for (const auto& [n, top, right] : cases) {
        EXPECT_EQ(atlas.CoordinatesOf(n)[0] * 16.0f, top) << n;
        EXPECT_EQ(atlas.CoordinatesOf(n)[1] * 16.0f, right) << n;
    }
}

// The atlas's size is downloaded; one of billions of columns still gives its first diamond in its first cell.
TEST(GroundAtlas, TakesAnyNumberOfColumns) {
    const GroundAtlas atlas{.columns = std::numeric_limits<int>::max(), .inset = 0};
    const GroundAtlas::Coordinates first = atlas.CoordinatesOf(1);
    EXPECT_FLOAT_EQ(first[0].y, 1);
    EXPECT_FLOAT_EQ(first[1].y, 1 - 0.5f / 8);
    EXPECT_GE(first[3].x, 0);
    EXPECT_LT(first[1].x, 1e-6f);
}

TEST(WorldVision, SeesASegmentThatOnlyPassesThrough) {
    WorldVisionMgr vision;
    vision.UpdateVision(10, 10, 20, 20);
    const auto cell = [](int x, int y) { return WorldTool::GridPosToIdx(x, y); };
    EXPECT_TRUE(vision.IsInVision(cell(0, 15), cell(30, 16)));
    EXPECT_TRUE(vision.IsInVision(cell(0, 20), cell(20, 0)));  // Touches a corner.
    EXPECT_FALSE(vision.IsInVision(cell(0, 18), cell(18, 0)));
}

// A march that keeps to the column or row of a side of the view, or stands on one cell there, is seen only where it
// reaches that side itself: the line through the side runs on across the whole map.
TEST(WorldVision, SeesAMarchAlongTheLineOfASideOnlyWhereItMeetsThatSide) {
    WorldVisionMgr vision;
    vision.UpdateVision(10, 10, 20, 20);
    const auto cell = [](int x, int y) { return WorldTool::GridPosToIdx(x, y); };
    const std::tuple<int, int, int, int, bool> cases[] = {
        {10, 0, 10, 5, false},    // up the left side's column, short of the view
        {20, 40, 20, 30, false},  // the right side's column, below it
        {0, 10, 5, 10, false},    // the top side's row, left of it
        {10, 40, 10, 40, false},  // one cell in the left side's column
        {40, 20, 40, 20, false},  // one cell in the bottom side's row
        {10, 0, 10, 10, true},    // ends on the corner
        {0, 10, 30, 10, true},    // runs the whole top side
        {20, 0, 20, 40, true},    // runs past the whole right side
    };
    for (const auto& [x1, y1, x2, y2, seen] : cases) {
        EXPECT_EQ(vision.IsInVision(cell(x1, y1), cell(x2, y2)), seen) << x1 << "," << y1 << " to " << x2 << "," << y2;
    }
    EXPECT_FALSE(WorldVisionMgr::IsSegmentsCross({0, 0}, {1, 1}, {2, 2}, {3, 3}));
    EXPECT_TRUE(WorldVisionMgr::IsSegmentsCross({0, 0}, {2, 2}, {2, 2}, {3, 3}));
    EXPECT_TRUE(WorldVisionMgr::IsSegmentsCross({0, 0}, {3, 3}, {1, 1}, {2, 2}));
}

// The rectangle is kept as given. Corners given the wrong way round hold no cell, not even the corner named last.
TEST(WorldVision, HoldsTheCellsBetweenItsCornersAndNoneWhenTheyAreReversed) {
    // Only that a map is there counts.
    const std::shared_ptr<OuterCityMap> map(std::make_shared<int>(), nullptr);
    WorldVisionMgr vision;
    vision.outerCityMap = map;
    vision.UpdateVision(10, 10, 20, 20);
    for (const Vector2 cell : {Vector2(10, 10), Vector2(20, 20), Vector2(15, 12)}) EXPECT_TRUE(vision.IsInVision(cell));
    EXPECT_FALSE(vision.IsInVision(Vector2(21, 15)));
    vision.UpdateVision(20, 20, 10, 10);
    for (const Vector2 cell : {Vector2(10, 10), Vector2(20, 20), Vector2(15, 15)})
        EXPECT_FALSE(vision.IsInVision(cell));
}

}  // namespace
}  // namespace GameFramework
