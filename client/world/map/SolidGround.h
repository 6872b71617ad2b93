#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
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
/// square of side 2 round (2i, 2j), and the cells tile the plane so. What a cell's quad hides is its diamond only where
/// the quad, as the content's template makes it, lies flat and covers the diamond, and the root under which the quads
/// are placed lies as the world does: otherwise nothing is solid.
class SolidGround {
public:
    /// A cell placed while the root is moved, turned or scaled is never solid: its quad lies elsewhere once the root
    /// comes back.
    void Set(int cell, bool solid);
    void Clear();
    bool IsSolid(int cell) const { return m_cells.contains(cell); }
    void SetRoot(Engine::Handle<Engine::Transform> root) { m_root = root; }
    /// The height of the plane on which every quad lies, from the template's `FlatHeightOf`; none for a template whose
    /// quads may let what is under them show.
    void SetQuadHeight(std::optional<float> height) { m_quadHeight = height; }
    /// The height of the plane on which the solid cells hide what is under them; none while the root is not shown or
    /// does not lie as the world does, or the template's quads may let the sea show.
    std::optional<float> Plane() const;

    /// The height of a quad's plane, when the quad of `corners` (its vertices' offsets from the cell's centre, as its
    /// node turns and scales them in the root, and their `normals` so turned) drawn as `indices` lies flat, faces up
    /// and covers the cell's whole diamond: two triangles over its four corners that together make a convex quad. None
    /// for any other shape.
    static std::optional<float> FlatHeightOf(std::span<const Engine::Vector3> corners,
                                             std::span<const Engine::Vector3> normals,
                                             std::span<const uint32_t> indices);

    /// Whether every cell that the box of turned coordinates touches, its edges included, is solid.
    bool CoversBox(float aMin, float aMax, float bMin, float bMax) const;
    /// The turned coordinates of a point of the ground, (x + z, x - z).
    static Engine::Vector2 Turned(const Engine::Vector3& point) { return {point.x + point.z, point.x - point.z}; }

private:
    /// The dense grid of (i, j) that CoversBox reads, made again on the first question after a change; or, where the
    /// cells lie far apart (a window that wraps past the map's edge to its other side), the set of them.
    void Rebuild() const;
    static int64_t Key(int i, int j) { return (static_cast<int64_t>(i) << 32) ^ static_cast<uint32_t>(j); }

    /// Whether the root lies as the world does; true without one.
    bool IsRootStill() const;

    Engine::Handle<Engine::Transform> m_root;
    std::optional<float> m_quadHeight;
    /// By cell, its (i, j).
    std::unordered_map<int, std::pair<int, int>> m_cells;
    mutable bool m_isStale = true;
    mutable int m_iMin = 0, m_jMin = 0, m_columns = 0, m_rows = 0;
    mutable std::vector<uint8_t> m_grid;
    mutable bool m_isDense = true;
    mutable std::unordered_set<int64_t> m_scattered;
};

}  // namespace GameFramework
