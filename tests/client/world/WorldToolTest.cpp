#include <set>

#include <gtest/gtest.h>

#include "client/world/WorldTool.h"

namespace GameFramework::WorldTool {
namespace {

using namespace Engine;

TEST(WorldTool, AddressesAgreeAndWorldPositionsClamp) {
    EXPECT_EQ(IdxToWorldPos(721), Vector3(1, 0, -3));
    for (const int idx : {0, 719, 720, 721, 259'560, 720 * 720 - 1}) {
        EXPECT_EQ(WorldPosToIdx(IdxToWorldPos(idx)), idx);
        EXPECT_FLOAT_EQ(CalcIdxDistance(idx, 1443), GetTwoIdxDistance(idx, 1443));
    }
    EXPECT_EQ(WorldPosToIdx({-1e20f, 0, 50}), 0);
    EXPECT_EQ(WorldPosToIdx({1e20f, 0, -1e20f}), 720 * 720 - 1);
}

TEST(WorldTool, ASquareIsTheSameDiamondRoundEvenAndOddColumns) {
    for (int length = 1; length <= 8; ++length) {
        std::set<std::tuple<float, float, Edge>> shapes[2];
        for (const int column : {100, 101}) {
            const Vector2 centre(column, 100);
            for (const OffSetData& cell : CreateArea(centre, length, false)) {
                const Vector3 offset = IdxToWorldPos(cell.idx) - GridPosToWorldPos(centre);
                shapes[column % 2].emplace(offset.x, offset.z, cell.side);
            }
            EXPECT_EQ(CreateArea(centre, length, true).size(), std::max(4u * (length - 1), 1u)) << length;
        }
        EXPECT_EQ(shapes[0].size(), static_cast<size_t>(length * length));
        EXPECT_EQ(shapes[0], shapes[1]) << length;
    }
    std::vector<int> sides;
    for (const OffSetData& cell : CreateArea(100, 3, false)) sides.push_back(cell.GetSide());
    EXPECT_EQ(sides, (std::vector{0, 2, 4, 8, 5, 7, 6, 3, 1}));
    EXPECT_TRUE(CreateArea(100, -1, false).empty());
}

TEST(WorldTool, SquaresOverlapUpToTheirBound) {
    EXPECT_TRUE(CheckAreaCross(Vector3(0), 3, Vector3(11, 0, 0), 3, true));
    EXPECT_FALSE(CheckAreaCross(Vector3(0), 3, Vector3(12, 0, 0), 3, true));
    EXPECT_FALSE(CheckAreaCross(Vector3(0), 3, Vector3(6, 0, 6), 3, true));
    EXPECT_TRUE(CheckAreaCross(Vector3(0), 5, Vector3(5, 0, 0), 3, false));
}

}  // namespace
}  // namespace GameFramework::WorldTool
