#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace GameFramework {

/// What is being placed.
enum class EDIT_TYPE { None, REBEL, ALLIANCE_AREA, SUPER_FIELD };

/// The cells of the marks' atlas, row by row from the top left.
enum class MARK_TILE_TYPE { HighLight = 1, RedFrame, None, Union_Building_Same, Union_Building_Dif, WhiteFrame };

/// A square of marks: one for each cell when it has a type, else a single one of its size.
struct GridData {
    /// Reads "num;type;okColor;erColor|...", and gives the largest square first. Throws `std::invalid_argument`.
    static std::vector<GridData> Parse(std::string_view text, int64_t allianceID);

    /// The side, in cells.
    int num = 1;
    EDIT_TYPE type = EDIT_TYPE::None;
    MARK_TILE_TYPE okColor = MARK_TILE_TYPE::HighLight;
    MARK_TILE_TYPE erColor = MARK_TILE_TYPE::RedFrame;
    int64_t allianceID = 0;
};

}  // namespace GameFramework
