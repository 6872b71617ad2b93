#include "engine/gui/display/ShapeDisplay.h"

#include "engine/gui/text/GlyphCache.h"

namespace Engine::Gui {
namespace {

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Steps in a quarter of a rounded corner, so that no chord strays more than a quarter of a pixel from the arc.
int StepsPerQuarter(float radiusInPixels) {
    if (radiusInPixels <= 0) return 0;
    constexpr float kStray = 0.25f;
    const float step = 2 * std::acos(std::max(1 - kStray / radiusInPixels, 0.0f));
    return Math::Clamp(Math::CeilToInt(Math::kPi / 2 / step), 2, 32);
}

std::vector<Vector2> RoundedBox(Vector2 size, Vector2 radius, float inset, float pixelsPerUnit) {
    const int steps = StepsPerQuarter(std::max(radius.x, radius.y) * pixelsPerUnit);
    const Vector2 half = glm::max(size / 2.0f - inset, 0.0f);
    const Vector2 inner = glm::max(radius - inset, 0.0f) * (steps > 0 ? 1.0f : 0.0f);
    const std::array<Vector2, 4> quadrants{{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};

    std::vector<Vector2> corners;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const Vector2 centre = size / 2.0f + (half - inner) * quadrants[quadrant];
        for (int step = 0; step <= steps; ++step) {
            const float angle = (quadrant + static_cast<float>(step) / std::max(steps, 1)) * Math::kPi / 2;
            corners.push_back(centre + inner * Vector2(std::cos(angle), std::sin(angle)));
        }
    }
    return corners;
}

std::vector<Vector2> InsetPolygon(std::vector<Vector2> points, float inset) {
    const size_t count = points.size();
    float area = 0;
    for (size_t i = 0; i < count; ++i) area += Cross(points[i], points[(i + 1) % count]);
    if (area < 0) std::ranges::reverse(points);

    const auto inward = [&](size_t from) {
        const Vector2 along = Math::Normalize(points[(from + 1) % count] - points[from]);
        return Vector2(-along.y, along.x);
    };
    constexpr float kSharpestMitre = 0.25f;
    std::vector<Vector2> corners;
    for (size_t i = 0; i < count; ++i) {
        const Vector2 before = inward((i + count - 1) % count);
        const Vector2 after = inward(i);
        corners.push_back(points[i] + (before + after) * inset / std::max(1 + glm::dot(before, after), kSharpestMitre));
    }
    return corners;
}

/// Cuts ears off a clockwise polygon until it is used up.
void AddPolygon(Drawing& drawing, std::vector<Vertex> corners) {
    const auto leftOf = [](const Vertex& a, const Vertex& b, const Vertex& c) {
        return Cross(b.position - a.position, c.position - a.position);
    };
    for (size_t i = 0, misses = 0; corners.size() >= 3 && misses < corners.size(); i = (i + 1) % corners.size()) {
        const size_t tip = (i + 1) % corners.size();
        const std::array ear{corners[i], corners[tip], corners[(i + 2) % corners.size()]};
        const auto isInside = [&](const Vertex& other) {
            return leftOf(ear[0], ear[1], other) > 0 && leftOf(ear[1], ear[2], other) > 0 &&
                   leftOf(ear[2], ear[0], other) >= 0 && other.position != ear[0].position &&
                   other.position != ear[2].position;
        };
        if (leftOf(ear[0], ear[1], ear[2]) < 0 || std::ranges::any_of(corners, isInside)) {
            ++misses;
            continue;
        }
        drawing.AddFan(ear);
        corners.erase(corners.begin() + static_cast<ptrdiff_t>(tip));
        misses = 0;
    }
}

}  // namespace

std::vector<Vector2> ShapeDisplay::Contour(float inset) const {
    // Before the first drawing a unit is taken for a pixel.
    const float pixelsPerUnit = m_pixelsPerUnit > 0 ? m_pixelsPerUnit : 1;
    switch (m_look.kind) {
        case ShapeKind::Rectangle:
            return RoundedBox(Size(), Vector2(std::min({m_look.radius, Size().x / 2, Size().y / 2})), inset,
                              pixelsPerUnit);
        case ShapeKind::Ellipse:
            return RoundedBox(Size(), Size() / 2.0f, inset, pixelsPerUnit);
        case ShapeKind::Polygon:
            return InsetPolygon(m_look.points, inset);
        case ShapeKind::Empty:
            break;
    }
    return {};
}

Color ShapeDisplay::FillAt(Vector2 point) const {
    return m_look.bottomColor && Size().y > 0 ? Math::Lerp(m_look.color, *m_look.bottomColor, point.y / Size().y)
                                              : m_look.color;
}

bool ShapeDisplay::IsDrawingStale(float pixelsPerUnit) const {
    return pixelsPerUnit != m_pixelsPerUnit ||
           (m_cacheGeneration && *m_cacheGeneration != GlyphCache::Instance().Generation());
}

void ShapeDisplay::Draw(Drawing& drawing, float pixelsPerUnit) {
    m_pixelsPerUnit = pixelsPerUnit;
    m_cacheGeneration.reset();
    if (m_look.kind != ShapeKind::Polygon && (Size().x <= 0 || Size().y <= 0)) return;
    // Without an outline, a clear fill shows nothing, its smoothed edge included: a box that only catches touches.
    if (m_look.lineWidth <= 0 && m_look.color.a <= 0 && !m_look.bottomColor) return;
    if (DrawRoundedFill(drawing, pixelsPerUnit)) return;
    const auto ring = [&](float inset, bool isLine, float opacity = 1) {
        std::vector<Vertex> vertices;
        for (const Vector2 point : Contour(inset)) {
            const Color color = isLine ? m_look.lineColor : FillAt(point);
            vertices.push_back({point, {0, 0}, color.WithAlpha(color.a * opacity)});
        }
        return vertices;
    };

    // Each edge blends over one pixel, except those of a plain rectangle, which must tile without seams.
    const bool isSharp = m_look.kind == ShapeKind::Rectangle && m_look.radius <= 0;
    const float blend = isSharp ? 0 : 0.5f / pixelsPerUnit;
    const bool hasLine = m_look.lineWidth > 0;
    const std::vector<Vertex> edge = ring(blend, hasLine);
    const std::vector<Vertex> fill = hasLine ? ring(m_look.lineWidth + blend, false) : edge;
    if (!isSharp) drawing.AddBand(ring(-blend, hasLine, 0), edge);
    if (hasLine) {
        const std::vector<Vertex> lineEnd = ring(std::max(m_look.lineWidth - blend, blend), true);
        drawing.AddBand(edge, lineEnd);
        if (!isSharp) drawing.AddBand(lineEnd, fill);
    }
    if (m_look.color.a <= 0 && !m_look.bottomColor) return;
    if (m_look.kind == ShapeKind::Polygon)
        AddPolygon(drawing, fill);
    else
        drawing.AddFan(fill);
}

// The smoothed edge of the outline's many corners takes a band and a fan of some seventy triangles; this takes a grid
// of at most nine cells, which take their coverage from the picture of a disc: three for a pill, one for a circle.
bool ShapeDisplay::DrawRoundedFill(Drawing& drawing, float pixelsPerUnit) {
    const bool isCircle = m_look.kind == ShapeKind::Ellipse && Size().x == Size().y;
    // Another shader may read the picture's coverage as a colour, and the one that strengthens thin strokes would
    // strengthen its smoothed rim as well.
    const bool readsCoverage = Shaders::IsOwn(GetShader()) && GetShader() != Shaders::kTextTop;
    if ((m_look.kind != ShapeKind::Rectangle && !isCircle) || m_look.lineWidth > 0 || !readsCoverage) return false;
    if (m_look.color.a <= 0 && !m_look.bottomColor) return false;
    const float radius = isCircle ? Size().x / 2 : std::min({m_look.radius, Size().x / 2, Size().y / 2});
    const CachedDisc disc = GlyphCache::Instance().FindDisc(radius * pixelsPerUnit);
    if (!disc.page) return false;
    m_cacheGeneration = GlyphCache::Instance().Generation();

    // Across each side: where the coverage has faded out, and the centres of the corners unless they meet.
    struct Line {
        float at;
        /// Pixels from the disc's centre.
        float fromCentre;
    };
    // The picture's radius is rounded: it is stretched to the box's own, so that the edge lies where it should.
    const float reach = disc.radius + 0.5f;
    const float across = reach * radius / disc.radius;
    const auto lines = [&](float length) {
        std::vector<Line> found{{radius - across, -reach}};
        if (length > 2 * radius) found.insert(found.end(), {{radius, 0}, {length - radius, 0}});
        found.push_back({length - radius + across, reach});
        return found;
    };
    const std::vector<Line> columns = lines(Size().x);
    std::vector<Vertex> corners;
    for (const Line& row : lines(Size().y)) {
        for (const Line& column : columns) {
            const Vector2 point(column.at, row.at);
            corners.push_back(
                {point, disc.centre + disc.perPixel * Vector2(column.fromCentre, row.fromCentre), FillAt(point)});
        }
    }
    drawing.Use(disc.page);
    drawing.AddGrid(corners, columns.size());
    return true;
}

DisplayObject* ShapeDisplay::HitAt(Vector2 point, Vector3, Vector3) {
    if (m_look.kind != ShapeKind::Polygon && !Rect::FromCorners({0, 0}, Size()).Contains(point)) return nullptr;
    const std::vector<Vector2> corners = Contour(0);
    bool inside = false;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector2 a = corners[i];
        const Vector2 b = corners[(i + 1) % corners.size()];
        if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y))
            inside = !inside;
    }
    return inside ? this : nullptr;
}

}  // namespace Engine::Gui
