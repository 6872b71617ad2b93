#include "client/world/marks/BorderStrip.h"

#include <algorithm>
#include <array>

#include "engine/graphics/MeshData.h"

namespace GameFramework::BorderStrip {

using namespace Engine;
using Edge = WorldTool::Edge;

namespace {

constexpr size_t kCorners = 4;
/// Where the top, right, bottom and left corner lie in the quad's own square: u runs from the left side to the right,
/// v from the top side to the bottom.
constexpr std::array<Vector2, kCorners> kCornerAt = {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}};

struct Sides {
    bool left = false, right = false, top = false, bottom = false;
};

Sides SidesOf(Edge side) {
    switch (side) {
        case Edge::left:
            return {.left = true};
        case Edge::right:
            return {.right = true};
        case Edge::top:
            return {.top = true};
        case Edge::bottom:
            return {.bottom = true};
        case Edge::leftBottom:
            return {.left = true, .bottom = true};
        case Edge::rightBottom:
            return {.right = true, .bottom = true};
        case Edge::leftTop:
            return {.left = true, .top = true};
        case Edge::rightTop:
            return {.right = true, .top = true};
        case Edge::center:
            break;
    }
    return {};
}

/// Appends to every channel that has a value for each corner the mix of the corners' values at `at`.
void AppendMix(MeshData& quad, const Vector2& at) {
    const std::array<float, kCorners> weights = {(1 - at.x) * (1 - at.y), at.x * (1 - at.y), at.x * at.y,
                                                 (1 - at.x) * at.y};
    const auto mix = [&](auto& channel) {
        if (channel.size() < kCorners) return;
        auto value = channel[0] * weights[0];
        for (size_t corner = 1; corner < kCorners; ++corner) value = value + channel[corner] * weights[corner];
        channel.push_back(value);
    };
    mix(quad.positions);
    mix(quad.normals);
    mix(quad.tangents);
    mix(quad.colors);
    for (auto& uvs : quad.uvs) mix(uvs);
}

float Turn(const Vector2& a, const Vector2& b, const Vector2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// Whether the quad is four corners drawn as two triangles, with every channel either empty or one value a corner.
bool IsBareQuad(const MeshData& quad) {
    if (quad.positions.size() != kCorners || quad.indices.size() != 6 || !quad.subMeshes.empty() ||
        quad.topology != Topology::Triangles || !quad.skin.empty())
        return false;
    const auto fits = [](const auto& channel) { return channel.empty() || channel.size() == kCorners; };
    return fits(quad.normals) && fits(quad.tangents) && fits(quad.colors) && std::ranges::all_of(quad.uvs, fits) &&
           std::ranges::all_of(quad.indices, [](uint32_t index) { return index < kCorners; });
}

}  // namespace

void Remove(MeshData& quad) {
    if (quad.subMeshes.size() != 2 || quad.positions.size() < kCorners) return;
    quad.indices.resize(quad.subMeshes[0].indexCount);
    quad.subMeshes.clear();
    const auto cut = [](auto& channel) {
        if (channel.size() > kCorners) channel.resize(kCorners);
    };
    cut(quad.positions);
    cut(quad.normals);
    cut(quad.tangents);
    cut(quad.colors);
    for (auto& uvs : quad.uvs) cut(uvs);
}

void Add(MeshData& quad, Edge side, float reach) {
    Remove(quad);
    const Sides sides = SidesOf(side);
    if (!(reach > 0 && reach < 0.5f) || !IsBareQuad(quad)) return;

    // Cut the square where the strips end and keep the pieces that lie within reach of an outlined side. The pieces
    // meet only at whole edges, so no pixel along a seam is left out or drawn twice.
    std::vector<float> us{0}, vs{0};
    if (sides.left) us.push_back(reach);
    if (sides.right) us.push_back(1 - reach);
    if (sides.top) vs.push_back(reach);
    if (sides.bottom) vs.push_back(1 - reach);
    us.push_back(1);
    vs.push_back(1);

    // Wind the strip as the quad's own first triangle runs.
    const bool turnOver = Turn(kCornerAt[quad.indices[0]], kCornerAt[quad.indices[1]], kCornerAt[quad.indices[2]]) < 0;
    const auto firstIndex = static_cast<uint32_t>(quad.indices.size());
    std::vector<int> vertexAt(us.size() * vs.size(), -1);
    const auto vertex = [&](size_t i, size_t j) {
        int& index = vertexAt[j * us.size() + i];
        if (index < 0) {
            index = static_cast<int>(quad.positions.size());
            AppendMix(quad, {us[i], vs[j]});
        }
        return static_cast<uint32_t>(index);
    };
    for (size_t j = 0; j + 1 < vs.size(); ++j) {
        for (size_t i = 0; i + 1 < us.size(); ++i) {
            const bool near = (sides.left && us[i + 1] <= reach) || (sides.right && us[i] >= 1 - reach) ||
                              (sides.top && vs[j + 1] <= reach) || (sides.bottom && vs[j] >= 1 - reach);
            if (!near) continue;
            const std::array<uint32_t, 4> at = {vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1), vertex(i, j + 1)};
            for (const auto& [a, b, c] : {std::array{0, 1, 2}, std::array{0, 2, 3}}) {
                quad.indices.insert(quad.indices.end(), {at[a], turnOver ? at[c] : at[b], turnOver ? at[b] : at[c]});
            }
        }
    }
    quad.subMeshes = {{0, firstIndex}, {firstIndex, static_cast<uint32_t>(quad.indices.size()) - firstIndex}};
}

}  // namespace GameFramework::BorderStrip
