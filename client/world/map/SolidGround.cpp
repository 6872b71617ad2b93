#include "client/world/map/SolidGround.h"

#include <algorithm>
#include <cmath>

#include "client/world/WorldTool.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

void SolidGround::Set(int cell, bool solid) {
    if (!solid) {
        m_isStale = m_cells.erase(cell) > 0 || m_isStale;
        return;
    }
    const Vector2 turned = Turned(WorldTool::IdxToWorldPos(cell));
    if (!std::isfinite(turned.x) || !std::isfinite(turned.y)) return;
    const std::pair<int, int> at{static_cast<int>(std::lround(turned.x / 2)),
                                 static_cast<int>(std::lround(turned.y / 2))};
    const auto [entry, added] = m_cells.try_emplace(cell, at);
    if (!added && entry->second == at) return;
    entry->second = at;
    m_isStale = true;
}

void SolidGround::Clear() {
    m_cells.clear();
    m_isStale = true;
}

bool SolidGround::IsShown() const {
    return m_root && m_root->Owner().ActiveInHierarchy();
}

void SolidGround::Rebuild() const {
    m_isStale = false;
    m_grid.clear();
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
    m_grid.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), 0);
    for (const auto& [cell, at] : m_cells) {
        m_grid[static_cast<size_t>(at.second - m_jMin) * static_cast<size_t>(m_columns) + (at.first - m_iMin)] = 1;
    }
}

bool SolidGround::CoversBox(float aMin, float aMax, float bMin, float bMax) const {
    if (m_isStale) Rebuild();
    if (!(aMin <= aMax && bMin <= bMax)) return false;
    // Cell i spans a in [2i - 1, 2i + 1]: a box edge on a cell's edge touches both cells.
    const auto first = [](float low) { return static_cast<int>(std::ceil((low - 1) / 2)); };
    const auto last = [](float high) { return static_cast<int>(std::floor((high + 1) / 2)); };
    const float limit = 1e8f;
    if (std::abs(aMin) > limit || std::abs(aMax) > limit || std::abs(bMin) > limit || std::abs(bMax) > limit)
        return false;
    const int i0 = first(aMin) - m_iMin, i1 = last(aMax) - m_iMin, j0 = first(bMin) - m_jMin, j1 = last(bMax) - m_jMin;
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
