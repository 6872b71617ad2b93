#pragma once

#include <algorithm>

namespace GameFramework {

/// A cursor over a rectangle of cells, row by row, with inclusive bounds. They are not clamped to the map: columns
/// beyond its sides go on in the neighbouring row, and rows above it give negative indices. All zero is empty.
struct TileEnumerator {
    TileEnumerator() = default;
    TileEnumerator(int startX, int startY, int endX, int endY, int lineNum)
        : xMin(startX), xMax(endX), yMin(startY), yMax(endY), lineNum(lineNum), xPos(startX), yPos(startY) {}

    /// Steps `curId` to the next cell, if there is one. A row ends once its last column is passed, so a rectangle of
    /// one column gives a cell in each of its rows, not its first cell alone.
    bool MoveNext() {
        if (xMax == 0 || yMax == 0 || xPos > xMax || yPos > yMax) return false;
        // Far outside the map the index wraps round, as the design's arithmetic does.
        curId = static_cast<int>(static_cast<unsigned>(xPos) +
                                 static_cast<unsigned>(yPos) * static_cast<unsigned>(lineNum));
        if (++xPos > xMax) {
            xPos = xMin;
            ++yPos;
        }
        return true;
    }

    void Reset() { *this = {xMin, yMin, xMax, yMax, lineNum}; }

    /// Decodes the index, so it doesn't know a cell that wrapped round the map's side.
    bool IsInVision(int tileIdx) const {
        if (lineNum < 1) return false;
        const int x = tileIdx % lineNum, y = tileIdx / lineNum;
        return xMin <= x && x <= xMax && yMin <= y && y <= yMax;
    }

    TileEnumerator Intersect(const TileEnumerator& other) const {
        return {std::max(xMin, other.xMin), std::max(yMin, other.yMin), std::min(xMax, other.xMax),
                std::min(yMax, other.yMax), lineNum};
    }

    int xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int lineNum = 0;
    int curId = -1;
    int xPos = 0, yPos = 0;
};

}  // namespace GameFramework
