/*
 * Keeps the solid cells by their (i, j) in turned coordinates and answers whether a box on the
 * ground touches nothing else. Set and Clear only edit the map of cells and mark it stale; the
 * next CoversBox has Rebuild turn it into a dense grid or a hashed set before it looks anything
 * up. The root's placement matters twice: Set adds no cell while the root is displaced, and Plane
 * then gives no height. FlatHeightOf stands apart from the cells: it judges the shape of one quad,
 * and the height it finds reaches Plane through SetQuadHeight.
 */
#include "client/world/map/SolidGround.h"

#include <algorithm>
#include <cmath>

#include "client/world/WorldTool.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

void SolidGround::Set(int cell, bool solid) {
    if (!solid || !IsRootStill()) {
        // The erase stands left of the || so that it runs even when the grid is already stale; the
        // other way round, the short circuit would leave the cell solid.
        m_isStale = m_cells.erase(cell) > 0 || m_isStale;
        return;
    }
    const Vector2 turned = Turned(WorldTool::IdxToWorldPos(cell));
    if (!std::isfinite(turned.x) || !std::isfinite(turned.y)) return;
    // Centres lie at even turned coordinates, so half of each, rounded, is the cell's place. A
    // centre at x = 5, z = 1 turns to (6, 4) and is stored as (3, 2).
    const std::pair<int, int> at{static_cast<int>(std::lround(turned.x / 2)),
                                 static_cast<int>(std::lround(turned.y / 2))};
    const auto [entry, added] = m_cells.try_emplace(cell, at);
    // Setting a solid cell again at the same place leaves the grid valid and saves a rebuild.
    if (!added && entry->second == at) return;
    entry->second = at;
    m_isStale = true;
}

void SolidGround::Clear() {
    m_cells.clear();
    m_isStale = true;
}

bool SolidGround::IsRootStill() const {
    if (!m_root) return true;
    const Matrix4 placed = m_root->LocalToWorld();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Compares with the identity matrix, translation included. The negated <= makes a NaN
            // count as moved, where a plain > would let it pass.
            if (!(std::abs(placed[column][row] - (column == row ? 1.0f : 0.0f)) <= 1e-6f)) return false;
        }
    }
    return true;
}

std::optional<float> SolidGround::Plane() const {
    // The root is tested here as well because IsRootStill answers true without one.
    if (!m_root || !m_root->Owner().ActiveInHierarchy() || !IsRootStill()) return std::nullopt;
    return m_quadHeight;
}

std::optional<float> SolidGround::FlatHeightOf(std::span<const Vector3> corners, std::span<const Vector3> normals,
                                               std::span<const uint32_t> indices) {
    if (corners.size() != 4 || normals.size() != 4 || indices.size() != 6) return std::nullopt;
    // A quad turned face down is culled from above.
    for (const Vector3& normal : normals) {
        // Each normal must lean less than 60 degrees from straight up. One of zero length fails
        // too, since 0 > 0 is false.
        if (!(normal.y > 0.5f * glm::length(normal))) return std::nullopt;
    }
    for (const Vector3& corner : corners) {
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || !std::isfinite(corner.z)) return std::nullopt;
        if (!(std::abs(corner.y - corners[0].y) <= 1e-3f)) return std::nullopt;
    }
    // The edge that the two triangles share, and the corner of each beside it.
    int uses[4] = {};
    for (const uint32_t index : indices) {
        if (index >= 4) return std::nullopt;
        ++uses[index];
    }
    // Two triangles that share an edge use its two corners twice and the others once: 0, 1, 2, 0,
    // 2, 3 gives shared 0 and 2, single 1 and 3. Any other count, or a third corner of either
    // kind, is refused.
    int shared[2], single[2], sharedCount = 0, singleCount = 0;
    for (int corner = 0; corner < 4; ++corner) {
        if (uses[corner] == 2 && sharedCount < 2) {
            shared[sharedCount++] = corner;
        } else if (uses[corner] == 1 && singleCount < 2) {
            single[singleCount++] = corner;
        } else {
            return std::nullopt;
        }
    }
    const auto onGround = [&](int corner) { return Vector2(corners[corner].x, corners[corner].z); };
    // The counts alone would accept 0, 0, 2, 1, 2, 3, whose first triangle is only a line. Each
    // triangle must hold both ends of the shared edge exactly once.
    for (const int triangle : {0, 3}) {
        const std::span<const uint32_t> its = indices.subspan(triangle, 3);
        const bool holdsEdge =
            std::count(its.begin(), its.end(), shared[0]) == 1 && std::count(its.begin(), its.end(), shared[1]) == 1;
        if (!holdsEdge) return std::nullopt;
    }
    // Beside a line, by sign: the cross product of its direction and the way to the point.
    const auto side = [](Vector2 from, Vector2 to, Vector2 point) {
        const Vector2 along = to - from, toPoint = point - from;
        return along.x * toPoint.y - along.y * toPoint.x;
    };
    const Vector2 p = onGround(shared[0]), q = onGround(shared[1]), r = onGround(single[0]), s = onGround(single[1]);
    // Convex: each diagonal parts the other's ends.
    if (!(side(p, q, r) * side(p, q, s) < 0 && side(r, s, p) * side(r, s, q) < 0)) return std::nullopt;
    // The quad p, r, q, s, one way round; each corner of the diamond lies within it or on its edge.
    const Vector2 around[] = {p, r, q, s};
    // The sign of the winding, so that inside is positive whichever way the quad runs. For p (-1,
    // -1), r (1, -1), q (1, 1) the side is 4 and turn is 1; the diamond's corner (0, -1) then
    // gives 0 on edge p to r, which passes as lying on it.
    const float turn = side(p, r, q) > 0 ? 1.0f : -1.0f;
    for (const Vector2 corner : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1)}) {
        for (int edge = 0; edge < 4; ++edge) {
            if (!(turn * side(around[edge], around[(edge + 1) % 4], corner) >= -1e-4f)) return std::nullopt;
        }
    }
    return corners[0].y;
}

void SolidGround::Rebuild() const {
    // With no cells the grid stays dense with zero columns, and the bounds test in CoversBox then
    // refuses every box.
    m_isStale = false;
    m_grid.clear();
    m_scattered.clear();
    m_isDense = true;
    m_columns = m_rows = 0;
    if (m_cells.empty()) return;
    int iMax = m_cells.begin()->second.first, jMax = m_cells.begin()->second.second;
    m_iMin = iMax;
    m_jMin = jMax;
    for (const auto& [cell, at] : m_cells) {
        m_iMin = std::min(m_iMin, at.first);
        m_jMin = std::min(m_jMin, at.second);
        iMax = std::max(iMax, at.first);
        jMax = std::max(jMax, at.second);
    }
    m_columns = iMax - m_iMin + 1;
    m_rows = jMax - m_jMin + 1;
    // A grid as wide as the map for two groups of cells at its two edges would be as large as the map.
    m_isDense = int64_t{m_columns} * m_rows <= std::max<int64_t>(4096, 16 * static_cast<int64_t>(m_cells.size()));
    // The allowance grows with the cells: 100 of them may use 4096 slots, 300 may use 4800. So 300
    // cells spread over 100 columns and 50 rows, 5000 slots, go into the set.
    if (!m_isDense) {
        for (const auto& [cell, at] : m_cells) m_scattered.insert(Key(at.first, at.second));
        return;
    }
    m_grid.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), 0);
    for (const auto& [cell, at] : m_cells) {
        m_grid[static_cast<size_t>(at.second - m_jMin) * static_cast<size_t>(m_columns) + (at.first - m_iMin)] = 1;
    }
}

bool SolidGround::CoversBox(float aMin, float aMax, float bMin, float bMax) const {
    if (m_isStale) Rebuild();
    // A reversed box would leave the loops below without a step and so count as covered. The
    // negation also refuses NaN bounds.
    if (!(aMin <= aMax && bMin <= bMax)) return false;
    // Cell i spans a in [2i - 1, 2i + 1]: a box edge on a cell's edge touches both cells.
    const auto first = [](float low) { return static_cast<int>(std::ceil((low - 1) / 2)); };
    // For a from 1 to 3.2, first gives 0 and last gives 2: cell 0 counts because its edge lies at
    // 1.
    const auto last = [](float high) { return static_cast<int>(std::floor((high + 1) / 2)); };
    const float limit = 1e8f;
    // Must come before first and last, because converting a float beyond the range of int is
    // undefined.
    if (std::abs(aMin) > limit || std::abs(aMax) > limit || std::abs(bMin) > limit || std::abs(bMax) > limit)
        return false;
    if (!m_isDense) {
        const int i0 = first(aMin), i1 = last(aMax), j0 = first(bMin), j1 = last(bMax);
        // A box of more cells than the set holds can't be all solid, and refusing it here also
        // bounds the loops.
        if ((int64_t{i1} - i0 + 1) * (int64_t{j1} - j0 + 1) > static_cast<int64_t>(m_scattered.size())) return false;
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                if (!m_scattered.contains(Key(i, j))) return false;
            }
        }
        return true;
    }
    const int i0 = first(aMin) - m_iMin, i1 = last(aMax) - m_iMin, j0 = first(bMin) - m_jMin, j1 = last(bMax) - m_jMin;
    // Cells outside the grid aren't solid. As i0 <= i1 and j0 <= j1, these four tests keep every
    // index below within m_grid.
    if (i0 < 0 || j0 < 0 || i1 >= m_columns || j1 >= m_rows) return false;
    for (int j = j0; j <= j1; ++j) {
        const uint8_t* row = &m_grid[static_cast<size_t>(j) * static_cast<size_t>(m_columns)];
        for (int i = i0; i <= i1; ++i) {
            if (!row[i]) return false;
        }
    }
    return true;
}

}  // namespace GameFramework
