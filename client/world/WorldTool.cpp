#include "client/world/WorldTool.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "client/framework/boot/Debug.h"

namespace GameFramework::WorldTool {

using namespace Engine;

namespace {

constexpr float kDiagonal = 1.4142135f;
/// A square of this side already covers the whole default map (720 columns across its diagonal), and a side from a
/// script sizes a list of its square.
constexpr int kLongestSide = 1024;

/// Scripts can set the width, and everything divides by it.
int Columns() {
    if (numberTilesX <= 0) throw std::domain_error("the world map has no columns");
    return numberTilesX;
}

/// Twice the first, with its lowest bit taken from the second.
float Interleave(int doubled, int parity) {
    return static_cast<float>(2 * int64_t{doubled} + (parity & 1));
}

Edge SideOfRim(int dx, int dy, int length, bool oddColumn) {
    if (std::abs(dx) == length - 1) return dx > 0 ? Edge::rightTop : Edge::leftBottom;
    if (dx == 0) return dy < 0 ? Edge::leftTop : Edge::rightBottom;
    const bool south = oddColumn && length % 2 == 1 ? dy > 0 : dy >= 0;
    if (dx > 0) return south ? Edge::right : Edge::top;
    return south ? Edge::bottom : Edge::left;
}

/// Calls `visit(dx, dy, isRim)` for each cell of a square round a cell in an even column.
template <class Visit>
void WalkSquare(int length, Visit visit) {
    const int half = length / 2, even = 1 - length % 2;
    for (int x = 0, last = length - 1 - even; x <= last; ++x) {
        visit(x, 0, x >= last - 1);
        if (x > 0) visit(-x, 0, x >= last - 1);
    }
    for (int row = 1; row <= half; ++row) {
        const int last = 2 * (half - row) + 1;
        const int southEnd = even ? length - 1 - 2 * row : last;
        for (int x = 0; x <= last; ++x) {
            const bool rim = x >= last - 1;
            visit(x, -row, rim);
            if (x == 0) {
                if (!even || row < half) visit(0, row, rim || (even && row == half - 1));
                continue;
            }
            visit(-x, -row, rim);
            if (x >= southEnd || row >= half - even) continue;
            visit(x, row, rim || x >= southEnd - 2);
            visit(-x, row, rim || x >= southEnd - 2);
        }
    }
}

/// Within the bounds of `Math::ToInt`, which gives no cell's number for what lies outside them.
bool FitsCellNumber(double value) {
    return value > -2147483649.0 && value < 2147483648.0;
}

/// A world position is clamped to the map, however far off it lies; only a coordinate that is no number names no cell.
bool IsWorldPosition(std::string_view call, const Vector3& worldPos) {
    if (!std::isnan(worldPos.x) && !std::isnan(worldPos.z)) return true;
    Debug::LogWarningFormat("WorldTool.{0}: ({1}, {2}, {3}) is no world position and names no cell", call, worldPos.x,
                            worldPos.y, worldPos.z);
    return false;
}

bool NamesCell(std::string_view call, const Vector2& position) {
    if (IsCellPosition(position)) return true;
    Debug::LogWarningFormat("WorldTool.{0}: ({1}, {2}) names no cell", call, position.x, position.y);
    return false;
}

}  // namespace

bool IsCellPosition(const Vector2& position) {
    return FitsCellNumber(position.x) && FitsCellNumber(position.y);
}

bool IsCellSquare(const Vector2& centre, float reach) {
    const Vector2 farthest = Vector2(std::abs(centre.x), std::abs(centre.y)) + std::abs(reach);
    if (!IsCellPosition(centre) || !IsCellPosition(farthest)) return false;
    // The index too, which runs from one corner of the square to the opposite one: a coordinate's size alone would
    // refuse a row far off the map whose column brings its index back within a cell number.
    const double x = std::trunc(double{centre.x}), y = std::trunc(double{centre.y});
    const double r = std::ceil(std::abs(double{reach})), columns = numberTilesX;
    for (const double dx : {-r, r}) {
        for (const double dy : {-r, r}) {
            if (!FitsCellNumber(x + dx + (y + dy) * columns)) return false;
        }
    }
    return true;
}

Vector2 IdxToGirdPos(int idx) {
    return Vector2(idx % Columns(), idx / Columns());
}

int GridPosToIdx(int gx, int gy) {
    const int64_t idx = gx + int64_t{gy} * numberTilesX;
    // Formed in 32 bits, it would come round onto some cell of the map.
    if (!FitsCellNumber(static_cast<double>(idx))) {
        Debug::LogWarningFormat("WorldTool.GridPosToIdx: ({0}, {1}) names no cell", gx, gy);
        return kNoCell;
    }
    return static_cast<int>(idx);
}

int GridPosToIdx(const Vector2& gridPos) {
    if (!NamesCell("GridPosToIdx", gridPos)) return kNoCell;
    return GridPosToIdx(Math::ToInt(gridPos.x), Math::ToInt(gridPos.y));
}

Vector2 GridPosToMapPos(const Vector2& gridPos) {
    if (!NamesCell("GridPosToMapPos", gridPos)) return kNoPosition;
    const int gx = Math::RoundToInt(gridPos.x), gy = Math::RoundToInt(gridPos.y);
    return Vector2(gx / 2, Interleave(gy, gx));
}

Vector2 MapPosToGridPos(const Vector2& mapPos) {
    if (!NamesCell("MapPosToGridPos", mapPos)) return kNoPosition;
    const int mx = Math::RoundToInt(mapPos.x), my = Math::RoundToInt(mapPos.y);
    return Vector2(Interleave(mx, my), my / 2);
}

Vector3 MapPosToWorldPos(const Vector2& mapPos) {
    return {2 * mapPos.x + (std::fmod(mapPos.y, 2.0f) == 0 ? 0 : 1), 0, 0 - mapPos.y};
}

Vector2 WorldPosToMapPos(const Vector3& worldPos) {
    if (!IsWorldPosition("WorldPosToMapPos", worldPos)) return kNoPosition;
    const float mx = std::trunc(Math::Round(worldPos.x) * 0.5f), my = 0 - Math::Round(worldPos.z);
    return {Math::Clamp(mx, 0.0f, static_cast<float>(numberTilesX / 2 - 1)),
            Math::Clamp(my, 0.0f, GetBigMapHeight() - 1)};
}

Vector2 WorldPosToGridPos(const Vector3& worldPos) {
    if (!IsWorldPosition("WorldPosToGridPos", worldPos)) return kNoPosition;
    return MapPosToGridPos(WorldPosToMapPos(worldPos));
}

int WorldPosToIdx(const Vector3& worldPos) {
    if (!IsWorldPosition("WorldPosToIdx", worldPos)) return kNoCell;
    return GridPosToIdx(WorldPosToGridPos(worldPos));
}

Vector3 GridPosToWorldPos(const Vector2& gridPos) {
    if (!NamesCell("GridPosToWorldPos", gridPos)) return Vector3(kNoPosition.x);
    return MapPosToWorldPos(GridPosToMapPos(gridPos));
}

Vector3 IdxToWorldPos(int idx) {
    return GridPosToWorldPos(IdxToGirdPos(idx));
}

Vector3 IdxToCenterPos(int id, int /*width*/, int height) {
    return IdxToWorldPos(id) - Vector3(0, 0, static_cast<float>(height) - 1);
}

float GetTwoIdxDistance(int idx1, int idx2) {
    return glm::distance(IdxToWorldPos(idx1), IdxToWorldPos(idx2));
}

float CalcIdxDistance(int startIdx, int endIdx) {
    const int64_t sx = startIdx % Columns(), sy = startIdx / Columns(), ex = endIdx % Columns(),
                  ey = endIdx / Columns();
    return static_cast<float>(std::hypot(sx - ex, sx % 2 + 2 * (sy - ey) - ex % 2));
}

float GetBigMapWidth() {
    return static_cast<float>(numberTilesX);
}

float GetBigMapHeight() {
    return static_cast<float>(numberTilesY);
}

float GetBigMapWidthRatio(int idx) {
    return std::abs(IdxToWorldPos(idx).x) / GetBigMapWidth();
}

float GetBigMapHeightRatio(int idx) {
    return std::abs(IdxToWorldPos(idx).z) / GetBigMapHeight();
}

bool IsSideGrid(int idx) {
    const int gx = idx % Columns(), gy = idx / Columns();
    return gx == 0 || gy == 0 || gy == numberTilesY / 2 - 1 || gx == numberTilesX - 1;
}

std::vector<OffSetData> CreateArea(int idx, int length, bool onlyEdge) {
    return CreateArea(IdxToGirdPos(idx), length, onlyEdge);
}

std::vector<OffSetData> CreateArea(const Vector2& gridPos, int length, bool onlyEdge) {
    std::vector<OffSetData> cells;
    if (length < 1) return cells;
    if (length > kLongestSide) {
        Debug::LogError(fmt::format("A square of cells is at most {} long, not {}", kLongestSide, length));
        return cells;
    }
    // Every cell of the square must have a number too.
    if (!IsCellSquare(gridPos, static_cast<float>(length))) {
        Debug::LogWarningFormat("WorldTool.CreateArea: a square of {0} round ({1}, {2}) names no cells", length,
                                gridPos.x, gridPos.y);
        return cells;
    }
    const bool oddColumn = Math::ToInt(gridPos.x) % 2 != 0;
    WalkSquare(length, [&](int dx, int dy, bool isRim) {
        if (onlyEdge && !isRim) return;
        // Odd columns sit half a row lower, which mirrors the stagger.
        if (oddColumn) dy = -dy - (1 - length % 2);
        const Vector2 offset(dx, dy);
        // Beyond the map's west or east side the index would name a cell of the neighbouring row at the other side.
        const int column = Math::ToInt(gridPos.x + offset.x);
        const bool isBeyondSide = column < 0 || column >= numberTilesX;
        cells.push_back({.idx = isBeyondSide ? kNoCell : GridPosToIdx(gridPos + offset),
                         .off = offset,
                         .isEdge = isRim,
                         .side = isRim ? SideOfRim(dx, dy, length, oddColumn) : Edge::center,
                         .isConer = isRim && (dx == 0 || std::abs(dx) == length - 1),
                         .pos = gridPos + offset});
    });
    return cells;
}

bool CheckAreaCross(int idx1, int num1, int idx2, int num2, bool isOver) {
    return CheckAreaCross(IdxToWorldPos(idx1), num1, IdxToWorldPos(idx2), num2, isOver);
}

bool CheckAreaCross(const Vector3& p, int num1, const Vector3& q, int num2, bool isOver) {
    const auto sides = static_cast<float>(isOver ? int64_t{num1} + num2 : std::abs(int64_t{num2} - num1));
    const float acrossSides = isOver ? std::floor(sides * kDiagonal) : sides * kDiagonal;
    const float angle = std::fmod(Math::Angle(Math::kRight, q - p), 90.0f);
    const float towardsCorner = 1 - std::min(angle, 90 - angle) / 45;
    const float bound = Math::LerpUnclamped(acrossSides, 2 * sides, towardsCorner);
    const float distance = std::ceil(glm::distance(p, q));
    return isOver ? distance < std::floor(bound) : distance > std::ceil(bound);
}

}  // namespace GameFramework::WorldTool
