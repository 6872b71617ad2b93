#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace Engine {
class Texture;
}

namespace Engine::Gui {

struct Vertex {
    /// Design units from the display object's top left.
    Vector2 position;
    Vector2 uv;
    Color color;
};

/// The triangles of one display object, as runs that each have one texture and are drawn in order.
class Drawing {
public:
    struct Run {
        /// None for plain colour.
        std::shared_ptr<Texture> texture;
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };

    /// What is added next uses this texture.
    void Use(const std::shared_ptr<Texture>& texture);

    /// A convex polygon, or any other that can be seen whole from its first corner.
    void AddFan(std::span<const Vertex> corners);
    /// The ring between two closed outlines of equally many corners, each corner given once.
    void AddBand(std::span<const Vertex> outer, std::span<const Vertex> inner);
    /// Rows of corners, `columns` to a row, each corner given once: a quad for every cell between them.
    void AddGrid(std::span<const Vertex> corners, size_t columns);
    void AddQuad(const Rect& box, Vector2 uvTopLeft, Vector2 uvBottomRight, const Color& color);
    void AddSolid(const Rect& box, const Color& color);

    const std::vector<Run>& Runs() const { return m_runs; }
    void Clear() { m_runs.clear(); }

private:
    std::vector<Run> m_runs;
};

/// Keeps the part of a convex polygon on which `distance` is not negative. `V` must blend through `mix`.
template <class V, class Distance, class Mix>
void ClipPolygon(std::vector<V>& corners, Distance distance, Mix mix) {
    std::vector<V> kept;
    for (size_t i = 0; i < corners.size(); ++i) {
        const V& from = corners[i];
        const V& to = corners[(i + 1) % corners.size()];
        const float start = distance(from);
        const float end = distance(to);
        if (start >= 0) kept.push_back(from);
        if ((start < 0) != (end < 0)) kept.push_back(mix(from, to, start / (start - end)));
    }
    corners = std::move(kept);
}

}  // namespace Engine::Gui
