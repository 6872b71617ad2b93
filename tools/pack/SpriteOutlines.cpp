#include "tools/pack/SpriteOutlines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Pack {

using namespace Engine;

namespace {

/// An outline that keeps more than this share of its rectangle draws about as many pixels, with more triangles.
constexpr float kWorthwhileShare = 0.8f;
/// Below `kMostCorners`, a corner goes while leaving it out widens the polygon by less than this share of the
/// rectangle: fewer triangles at almost no pixels.
constexpr float kNegligibleShare = 0.01f;
/// A pixel's colour reaches half a pixel beyond it under bilinear filtering, so a fragment beyond that reads only clear
/// pixels.
constexpr float kGrowth = 0.5f;
/// How far a corner may lie beyond the rectangle from rounding alone before it is put back on its edge.
constexpr float kRounding = 1e-3f;

float Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

float AreaOf(const std::vector<Vector2>& polygon) {
    float twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) twice += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return std::abs(twice) / 2;
}

/// The corners of the pixels that are not wholly clear, each grown by half a pixel and kept to the rectangle: for each
/// row, those of its first and last such pixel. In pixels, from the texture's bottom left.
std::vector<Vector2> GrownCorners(const TextureData& sheet, int left, int bottom, int right, int top) {
    const size_t bytesPerPixel = sheet.format == PixelFormat::Alpha8 ? 1 : 4;
    const size_t alpha = bytesPerPixel - 1;
    const auto isClear = [&](int x, int y) {
        return sheet.pixels[(static_cast<size_t>(y) * sheet.width + x) * bytesPerPixel + alpha] == 0;
    };
    std::vector<Vector2> corners;
    for (int y = bottom; y < top; ++y) {
        int first = left;
        while (first < right && isClear(first, y)) ++first;
        if (first == right) continue;
        int last = right - 1;
        while (isClear(last, y)) --last;
        const auto grown = [](int from, int to, int low, int high) {
            return std::pair(std::max(static_cast<float>(from) - kGrowth, static_cast<float>(low)),
                             std::min(static_cast<float>(to) + kGrowth, static_cast<float>(high)));
        };
        const auto [below, above] = grown(y, y + 1, bottom, top);
        const auto [from, to] = grown(first, last + 1, left, right);
        corners.insert(corners.end(), {{from, below}, {from, above}, {to, below}, {to, above}});
    }
    return corners;
}

/// Counter-clockwise, without points on its edges. Halves of whole numbers, so the turns are exact.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
    std::ranges::sort(points, [](const Vector2& a, const Vector2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    std::vector<Vector2> hull;
    const auto add = [&hull](const Vector2& point, size_t floor) {
        while (hull.size() > floor && Cross(hull.back() - hull[hull.size() - 2], point - hull.back()) <= 0)
            hull.pop_back();
        hull.push_back(point);
    };
    for (const Vector2& point : points) add(point, 1);
    const size_t lower = hull.size();
    for (auto point = points.rbegin() + 1; point != points.rend(); ++point) add(*point, lower);
    hull.pop_back();
    return hull;
}

/// Leaving out the edge from corner `i` to the next of a convex counter-clockwise polygon: the two edges beside it
/// are drawn on until they meet. The corner where they meet, and the area that this adds; none when they never meet
/// or meet outside `bounds`.
struct Removal {
    Vector2 corner;
    float added = std::numeric_limits<float>::infinity();
};

Removal RemovalOf(const std::vector<Vector2>& polygon, size_t i, const Rect& bounds) {
    const size_t n = polygon.size();
    const Vector2 &before = polygon[(i + n - 1) % n], &from = polygon[i], &to = polygon[(i + 1) % n],
                  &after = polygon[(i + 2) % n];
    const Vector2 incoming = from - before, edge = to - from, outgoing = after - to;
    const float turn = Cross(incoming, outgoing);
    if (turn <= 0) return {};
    Vector2 corner = from + incoming * (Cross(edge, outgoing) / turn);
    const Vector2 low = bounds.Min() - kRounding, high = bounds.Max() + kRounding;
    if (glm::any(glm::lessThan(corner, low)) || glm::any(glm::greaterThan(corner, high))) return {};
    corner = glm::clamp(corner, bounds.Min(), bounds.Max());
    return {corner, std::abs(Cross(corner - from, edge)) / 2};
}

/// Leaves out the edge whose loss adds least, if that is allowed to add `most`; false when none is.
bool LeaveOutCheapestEdge(std::vector<Vector2>& polygon, const Rect& bounds, float most) {
    Removal best;
    size_t edge = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Removal removal = RemovalOf(polygon, i, bounds);
        if (removal.added < best.added) best = removal, edge = i;
    }
    if (!(best.added <= most)) return false;
    polygon[edge] = best.corner;
    polygon.erase(polygon.begin() + static_cast<ptrdiff_t>((edge + 1) % polygon.size()));
    return true;
}

/// The triangles of a convex polygon whose inner edges are shortest together: the rasteriser shades the blocks of
/// pixels along an inner edge once for each triangle beside it, so that a fan of thin triangles would cost more than
/// it saves. Clockwise, as the polygon is.
std::vector<uint16_t> Triangulate(const std::vector<Vector2>& polygon) {
    const size_t n = polygon.size();
    // best[i][j]: the least length of the inner edges between corners i and j, and the corner that the edge i-j
    // makes a triangle with.
    std::vector<std::vector<std::pair<float, size_t>>> best(n, std::vector<std::pair<float, size_t>>(n));
    const auto inner = [&](size_t i, size_t j) { return j - i > 1 ? glm::distance(polygon[i], polygon[j]) : 0.0f; };
    for (size_t span = 2; span < n; ++span) {
        for (size_t i = 0; i + span < n; ++i) {
            const size_t j = i + span;
            best[i][j].first = std::numeric_limits<float>::infinity();
            for (size_t k = i + 1; k < j; ++k) {
                const float length = best[i][k].first + best[k][j].first + inner(i, k) + inner(k, j);
                if (length < best[i][j].first) best[i][j] = {length, k};
            }
        }
    }
    std::vector<uint16_t> triangles;
    const auto add = [&](const auto& self, size_t i, size_t j) -> void {
        if (j - i < 2) return;
        const size_t k = best[i][j].second;
        triangles.insert(triangles.end(),
                         {static_cast<uint16_t>(i), static_cast<uint16_t>(k), static_cast<uint16_t>(j)});
        self(self, i, k);
        self(self, k, j);
    };
    add(add, 0, n - 1);
    return triangles;
}

}  // namespace

SpriteOutline OutlineOf(const TextureData& sheet, const Rect& rect) {
    // A rectangle that does not lie on whole pixels of the sheet is drawn whole.
    const auto whole = [](float value) { return std::floor(value) == value; };
    if (!whole(rect.x) || !whole(rect.y) || !whole(rect.width) || !whole(rect.height)) return {};
    if (sheet.cube || sheet.pixels.size() < sheet.ExpectedSize()) return {};
    const Rect bounds = rect.Intersection(Rect::FromCorners({0, 0}, Vector2(sheet.width, sheet.height)));
    const auto left = static_cast<int>(bounds.x), bottom = static_cast<int>(bounds.y);
    const auto right = static_cast<int>(bounds.XMax()), top = static_cast<int>(bounds.YMax());

    std::vector<Vector2> polygon = ConvexHull(GrownCorners(sheet, left, bottom, right, top));
    if (polygon.size() < 3) return {};
    const float area = rect.width * rect.height;
    while (polygon.size() > kMostCorners)
        if (!LeaveOutCheapestEdge(polygon, bounds, std::numeric_limits<float>::max())) return {};
    while (polygon.size() > 3 && LeaveOutCheapestEdge(polygon, bounds, kNegligibleShare * area)) {
    }
    if (AreaOf(polygon) > kWorthwhileShare * area) return {};

    // Clockwise, as front faces are.
    std::ranges::reverse(polygon);
    std::vector<uint16_t> triangles = Triangulate(polygon);
    return {.points = std::move(polygon), .triangles = std::move(triangles)};
}

}  // namespace Pack
