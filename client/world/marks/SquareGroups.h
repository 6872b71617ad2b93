#pragma once

#include <vector>

namespace GameFramework {

/// Groups the alliances' territories, squares of cells round their castles, as an outline's rebuild does: in list
/// order, each square takes into its chain every later square that overlaps it (`WorldTool::CheckAreaCross`) and that
/// no square has taken yet. A square may itself have been taken by an earlier one, so groups form trees.
///
/// Squares far apart cannot overlap, so each is tested only against those in the buckets of a coarse grid within its
/// reach: the cost follows how many lie near one another, not the square of how many there are.
namespace SquareGroups {

struct Square {
    int centre = 0;
    int length = 0;
};

/// For each square, the positions in the list of the later squares it takes, in list order.
std::vector<std::vector<int>> Group(const std::vector<Square>& squares);

}  // namespace SquareGroups

}  // namespace GameFramework
