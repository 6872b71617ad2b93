#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Transform;
}

namespace GameFramework {

/// The cells whose ground hides all that lies under their diamond: a quad of a tile that the content calls solid, drawn
/// with its atlas. GroundQuads keeps it as cells stream in and out; the sea reads it, through a weak pointer, to leave
/// out what the ground covers. Main thread only.
///
/// A cell's diamond at (x, z) spans |dx| + |dz| <= 1. In the turned coordinates a = x + z and b = x - z it is the
/// square of side 2 round (2i, 2j), and the cells tile the plane so.
class SolidGround {
public:
    void Set(int cell, bool solid);
    void Clear();
    bool IsSolid(int cell) const { return m_cells.contains(cell); }
    /// While the ground's root is not shown, nothing is solid.
    void SetRoot(Engine::Handle<Engine::Transform> root) { m_root = root; }
    bool IsShown() const;

    /// Whether every cell that the box of turned coordinates touches, its edges included, is solid.
    bool CoversBox(float aMin, float aMax, float bMin, float bMax) const;
    /// The turned coordinates of a point of the ground, (x + z, x - z).
    static Engine::Vector2 Turned(const Engine::Vector3& point) { return {point.x + point.z, point.x - point.z}; }

private:
    /// The dense grid of (i, j) that CoversBox reads, made again on the first question after a change.
    void Rebuild() const;

    Engine::Handle<Engine::Transform> m_root;
    /// By cell, its (i, j).
    std::unordered_map<int, std::pair<int, int>> m_cells;
    mutable bool m_isStale = true;
    mutable int m_iMin = 0, m_jMin = 0, m_columns = 0, m_rows = 0;
    mutable std::vector<uint8_t> m_grid;
};

}  // namespace GameFramework
