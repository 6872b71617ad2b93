/*
 * Tests points, cells and segments against a rectangle in grid positions, with its edges counted
 * as inside. UpdateVision stores the two corners that the tests read, and cell indices are turned
 * into grid positions first. A segment is in view when one of its ends is, or when it crosses one
 * of the four sides, which IsSegmentsCross decides from the signs of PointAtLineSide.
 */
#include "client/world/map/WorldVisionMgr.h"

#include "client/world/WorldTool.h"

namespace GameFramework {

// The corners are stored as given, so the left top must be the smaller in both x and y, or no
// point lies between them.
void WorldVisionMgr::UpdateVision(float leftTopX, float leftTopY, float rightBottomX, float rightBottomY) {
    leftTopViewPos = {leftTopX, leftTopY};
    rightBottomViewPos = {rightBottomX, rightBottomY};
}

bool WorldVisionMgr::IsInVision(const Vector2& gridPos) const {
    return !outerCityMap.expired() && glm::all(glm::lessThanEqual(leftTopViewPos, gridPos)) &&
           glm::all(glm::lessThanEqual(gridPos, rightBottomViewPos));
}

bool WorldVisionMgr::IsInVision(int idx) const {
    return IsInVision(WorldTool::IdxToGirdPos(idx));
}

bool WorldVisionMgr::IsInVision(int startIdx, int endIdx) const {
    const Vector2 start = WorldTool::IdxToGirdPos(startIdx), end = WorldTool::IdxToGirdPos(endIdx);
    // A segment wholly inside crosses no side, so its ends have to be tested first.
    if (IsInVision(start) || IsInVision(end)) return true;
    const Vector2 leftBottom{leftTopViewPos.x, rightBottomViewPos.y}, rightTop{rightBottomViewPos.x, leftTopViewPos.y};
    return IsSegmentsCross(start, end, leftTopViewPos, leftBottom) ||
           IsSegmentsCross(start, end, leftTopViewPos, rightTop) ||
           IsSegmentsCross(start, end, rightTop, rightBottomViewPos) ||
           IsSegmentsCross(start, end, rightBottomViewPos, leftBottom);
}

bool WorldVisionMgr::IsSegmentsCross(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4) {
    const float s3 = PointAtLineSide(p1, p2, p3), s4 = PointAtLineSide(p1, p2, p4);
    const float s1 = PointAtLineSide(p3, p4, p1), s2 = PointAtLineSide(p3, p4, p2);
    // A positive product puts both ends strictly on one side of the other segment's line. Zero
    // means an end on the line and goes on, so touching counts.
    if (s3 * s4 > 0 || s1 * s2 > 0) return false;
    if (s1 != 0 || s2 != 0 || s3 != 0 || s4 != 0) return true;
    // All four on one line, or a segment that is one point: the sides' tests hold for any two such segments, however
    // far apart along the line. They cross where their extents meet.
    const Vector2 low1 = glm::min(p1, p2), high1 = glm::max(p1, p2), low2 = glm::min(p3, p4), high2 = glm::max(p3, p4);
    // From (0, 0) to (2, 0) and from (3, 0) to (5, 0): 3 <= 2 fails, so they don't cross.
    return glm::all(glm::lessThanEqual(low1, high2)) && glm::all(glm::lessThanEqual(low2, high1));
}

// With (0, 0) and (2, 0), the point (1, 1) gives 2, (1, -1) gives -2, and a point on the line
// gives 0.
float WorldVisionMgr::PointAtLineSide(const Vector2& p1, const Vector2& p2, const Vector2& p3) {
    return (p1.y - p2.y) * (p3.x - p2.x) - (p1.x - p2.x) * (p3.y - p2.y);
}

}  // namespace GameFramework
