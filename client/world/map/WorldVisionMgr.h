#pragma once

#include <memory>

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace GameFramework {

class OuterCityMap;

/// The rectangle of grid positions that the map is streaming.
class WorldVisionMgr : public Engine::Object {
public:
    using Vector2 = Engine::Vector2;

    void UpdateVision(float leftTopX, float leftTopY, float rightBottomX, float rightBottomY);
    /// No cell is in view while there is no map.
    bool IsInVision(const Vector2& gridPos) const;
    bool IsInVision(int idx) const;
    /// Whether the segment between two cells touches the rectangle.
    bool IsInVision(int startIdx, int endIdx) const;

    /// Touching counts. Two segments on one line cross where they overlap or meet, not merely for sharing the line.
    static bool IsSegmentsCross(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4);
    /// Its sign says on which side of the line through the first two points the third lies.
    static float PointAtLineSide(const Vector2& p1, const Vector2& p2, const Vector2& p3);

    Vector2 leftTopViewPos{0};
    Vector2 rightBottomViewPos{0};
    std::weak_ptr<OuterCityMap> outerCityMap;
};

}  // namespace GameFramework
