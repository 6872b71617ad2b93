/*
 * Collects triangles as runs, each with one texture and its own vertices and indices. Callers pick
 * a texture with Use, and the Add methods append to the last run, starting one without a texture
 * if there is none. Indices count from the start of their run.
 */
#include "engine/gui/display/Drawing.h"

#include <algorithm>

namespace Engine::Gui {

// Only the last run is compared, so textures A, B, A give three runs and the order of drawing is
// kept.
void Drawing::Use(const std::shared_ptr<Texture>& texture) {
    if (m_runs.empty() || m_runs.back().texture != texture) m_runs.emplace_back().texture = texture;
}

// Every triangle starts at the first corner, which suits convex outlines. Four corners added after
// eight vertices give 8, 9, 10 and 8, 10, 11.
void Drawing::AddFan(std::span<const Vertex> corners) {
    if (corners.size() < 3) return;
    Run& run = m_runs.empty() ? m_runs.emplace_back() : m_runs.back();
    const auto first = static_cast<uint32_t>(run.vertices.size());
    run.vertices.insert(run.vertices.end(), corners.begin(), corners.end());
    for (uint32_t i = 2; i < corners.size(); ++i)
        run.indices.insert(run.indices.end(), {first, first + i - 1, first + i});
}

void Drawing::AddBand(std::span<const Vertex> outer, std::span<const Vertex> inner) {
    const size_t count = std::min(outer.size(), inner.size());
    if (count < 2) return;
    Run& run = m_runs.empty() ? m_runs.emplace_back() : m_runs.back();
    const auto first = static_cast<uint32_t>(run.vertices.size());
    run.vertices.insert(run.vertices.end(), outer.begin(), outer.begin() + static_cast<ptrdiff_t>(count));
    run.vertices.insert(run.vertices.end(), inner.begin(), inner.begin() + static_cast<ptrdiff_t>(count));
    const auto within = static_cast<uint32_t>(count);
    for (uint32_t i = 0; i < within; ++i) {
        // Wraps round to close the ring: with four corners a side in an empty run, the last step
        // adds 3, 0, 4 and 3, 4, 7.
        const uint32_t next = (i + 1) % within;
        const uint32_t a = first + i, b = first + next, c = first + within + next, d = first + within + i;
        run.indices.insert(run.indices.end(), {a, b, c, a, c, d});
    }
}

void Drawing::AddGrid(std::span<const Vertex> corners, size_t columns) {
    if (columns < 2 || corners.size() < 2 * columns) return;
    Run& run = m_runs.empty() ? m_runs.emplace_back() : m_runs.back();
    const auto first = static_cast<uint32_t>(run.vertices.size());
    // An incomplete last row is dropped: seven corners in three columns make two rows.
    const size_t rows = corners.size() / columns;
    run.vertices.insert(run.vertices.end(), corners.begin(), corners.begin() + static_cast<ptrdiff_t>(rows * columns));
    const auto width = static_cast<uint32_t>(columns);
    for (uint32_t row = 0; row + 1 < rows; ++row) {
        for (uint32_t column = 0; column + 1 < width; ++column) {
            const uint32_t a = first + row * width + column, b = a + 1, c = b + width, d = a + width;
            run.indices.insert(run.indices.end(), {a, b, c, a, c, d});
        }
    }
}

void Drawing::AddQuad(const Rect& box, Vector2 uvTopLeft, Vector2 uvBottomRight, const Color& color) {
    if (box.width <= 0 || box.height <= 0) return;
    AddFan(std::array{
        Vertex{box.Min(), uvTopLeft, color}, Vertex{{box.XMax(), box.y}, {uvBottomRight.x, uvTopLeft.y}, color},
        Vertex{box.Max(), uvBottomRight, color}, Vertex{{box.x, box.YMax()}, {uvTopLeft.x, uvBottomRight.y}, color}});
}

void Drawing::AddSolid(const Rect& box, const Color& color) {
    // Leaves any textured run, so a later image has to call Use again.
    Use(nullptr);
    AddQuad(box, {0, 0}, {0, 0}, color);
}

}  // namespace Engine::Gui
