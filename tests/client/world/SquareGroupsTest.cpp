#include <climits>
#include <random>

#include <gtest/gtest.h>

#include "client/world/WorldTool.h"
#include "client/world/marks/SquareGroups.h"

namespace GameFramework {
namespace {

using SquareGroups::Square;
using Chains = std::vector<std::vector<int>>;

/// Every pair tested, each earlier square against each later one that is in no chain yet.
Chains EveryPair(const std::vector<Square>& squares) {
    Chains chains(squares.size());
    std::vector<bool> taken(squares.size(), false);
    for (size_t owner = 0; owner < squares.size(); ++owner) {
        for (size_t later = owner + 1; later < squares.size(); ++later) {
            if (taken[later]) continue;
            const Square &a = squares[owner], &b = squares[later];
            if (!WorldTool::CheckAreaCross(a.centre, a.length, b.centre, b.length, true)) continue;
            chains[owner].push_back(static_cast<int>(later));
            taken[later] = true;
        }
    }
    return chains;
}

std::vector<Square> Layout(std::mt19937& random, int count, int spread) {
    std::uniform_int_distribution<int> offset(-spread, spread), odd(0, 99);
    const std::vector<int> lengths = {1, 2, 3, 3, 3, 4, 5, 7, 9, 11};
    const int home = WorldTool::GridPosToIdx(360, 360);
    std::vector<Square> squares;
    for (int n = 0; n < count; ++n) {
        const int roll = odd(random);
        int length = lengths[random() % lengths.size()];
        if (roll < 3) length = roll == 0 ? 0 : roll == 1 ? -4 : 61;
        if (roll == 3) length = 1000;
        if (roll == 4) length = INT_MAX;
        int centre = home + offset(random) + offset(random) * WorldTool::numberTilesX;
        if (roll == 5) centre = 0;
        if (roll == 6 && !squares.empty()) centre = squares[random() % squares.size()].centre;
        if (roll == 7) centre = static_cast<int>(random());
        squares.push_back({centre, length});
    }
    return squares;
}

// Packed and scattered castles, squares of every side (none, below none, the whole map), a castle on cell 0 (which
// takes what it overlaps as any other does), two on one cell, and cells anywhere.
TEST(SquareGroups, GroupsAsTestingEveryPairDoes) {
    std::mt19937 random(31);
    size_t taken = 0, lone = 0;
    for (int round = 0; round < 300; ++round) {
        const int count = 1 + round % 150, spread = 2 + round % 7 * 12;
        const std::vector<Square> squares = Layout(random, count, spread);
        const Chains chains = EveryPair(squares);
        ASSERT_EQ(SquareGroups::Group(squares), chains) << "round " << round;
        for (const auto& chain : chains) {
            taken += chain.size();
            lone += chain.empty();
        }
    }
    // Both kinds in numbers, so that neither answer could pass for the other.
    EXPECT_GT(taken, 2000u);
    EXPECT_GT(lone, 2000u);
}

TEST(SquareGroups, ASquareTakesTheLaterOnesThatOverlapItAndNoOneElsesTwice) {
    const int home = WorldTool::GridPosToIdx(100, 100);
    // Three in a row, each overlapping the next only; the first takes the second, and the second the third.
    const std::vector<Square> row = {{home, 5}, {home + 12, 5}, {home + 24, 5}};
    EXPECT_EQ(SquareGroups::Group(row), (Chains{{1}, {2}, {}}));
    // The third overlaps the first as well, which takes it first.
    const std::vector<Square> close = {{home, 5}, {home + 4, 5}, {home + 8, 5}};
    EXPECT_EQ(SquareGroups::Group(close), (Chains{{1, 2}, {}, {}}));
    EXPECT_EQ(SquareGroups::Group({}), Chains{});
}

}  // namespace
}  // namespace GameFramework
