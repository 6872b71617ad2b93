#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "client/world/marks/BorderStrip.h"
#include "engine/graphics/MeshData.h"

namespace GameFramework {
namespace {

using Edge = WorldTool::Edge;
using Engine::MeshData;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

constexpr float kReach = 0.432f;
constexpr int kSamples = 200;

/// For each outlined side, the first coordinate of a further channel at the top, right, bottom and left corner: 0
/// along the side, 1 along the opposite one.
constexpr std::array<float, 4> kFromLeft{0, 1, 1, 0}, kFromRight{1, 0, 0, 1}, kFromTop{0, 0, 1, 1},
    kFromBottom{1, 1, 0, 0}, kNone{1, 1, 1, 1};

/// A ground quad as the map's template has it, with the further channels of a border.
MeshData Quad(std::array<float, 4> first, std::array<float, 4> second) {
    MeshData quad;
    quad.positions = {{0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}};
    quad.normals.assign(4, {0, 1, 0});
    quad.uvs[0] = {{0.5f, 1, 0, 0}, {1, 0.5f, 0, 0}, {0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}};
    for (int corner = 0; corner < 4; ++corner) {
        quad.uvs[1].emplace_back(first[corner], 0, 0, 0);
        quad.uvs[2].emplace_back(second[corner], 0, 0, 0);
        quad.uvs[3].emplace_back(1, 1, 0, 0);
    }
    quad.indices = {0, 2, 1, 0, 3, 2};
    return quad;
}

float Turn(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

Vector2 Flat(const Vector3& position) {
    return {position.x, position.z};
}

/// Where a point lies in a triangle, or nothing outside it.
std::optional<Vector3> WeightsIn(Vector2 point, Vector2 a, Vector2 b, Vector2 c) {
    const float whole = Turn(a, b, c);
    const Vector3 weights = Vector3{Turn(point, b, c), Turn(a, point, c), Turn(a, b, point)} / whole;
    if (std::ranges::any_of(std::array{weights.x, weights.y, weights.z}, [](float w) { return w < 0; })) return {};
    return weights;
}

struct Coverage {
    int covered = 0;  ///< Samples that the strip draws.
    int wrong = 0;    ///< Samples drawn twice, or drawn where the border shows nothing, or left out where it shows.
    int triangles = 0;
};

/// Samples the quad on a grid and asks of each point how far the border's own coordinates put it from an edge, and how
/// often the strip's triangles cover it.
Coverage Sample(const MeshData& quad) {
    Coverage coverage;
    const Engine::SubMesh strip = quad.SubMeshAt(quad.SubMeshCount() - 1);
    coverage.triangles = static_cast<int>(strip.indexCount / 3);
    for (int i = 0; i < kSamples; ++i) {
        for (int j = 0; j < kSamples; ++j) {
            const Vector2 point = Vector2{i + 0.37f, j + 0.61f} / float(kSamples) * 2.0f - 1.0f;
            float inward = 2;
            bool inQuad = false;
            for (size_t t = 0; t < 6; t += 3) {
                const auto& at = quad.indices;
                const auto weights = WeightsIn(point, Flat(quad.positions[at[t]]), Flat(quad.positions[at[t + 1]]),
                                               Flat(quad.positions[at[t + 2]]));
                if (!weights) continue;
                inQuad = true;
                for (int channel = 1; channel < 4; ++channel) {
                    const auto& uv = quad.uvs[channel];
                    inward = std::min(
                        inward, weights->x * uv[at[t]].x + weights->y * uv[at[t + 1]].x + weights->z * uv[at[t + 2]].x);
                }
            }
            if (!inQuad || std::abs(inward - kReach) < 1e-3f) continue;
            int times = 0;
            for (uint32_t t = strip.firstIndex; t < strip.firstIndex + strip.indexCount; t += 3) {
                const auto& at = quad.indices;
                times += WeightsIn(point, Flat(quad.positions[at[t]]), Flat(quad.positions[at[t + 1]]),
                                   Flat(quad.positions[at[t + 2]]))
                             .has_value();
            }
            coverage.covered += times;
            coverage.wrong += times != (inward < kReach ? 1 : 0);
        }
    }
    return coverage;
}

TEST(BorderStrip, DrawsOnceWhereTheBorderShowsAndNowhereElse) {
    // The whole quad, as a second material drew it before: about half the disc of samples.
    const int whole = Sample(Quad(kNone, kNone)).covered;
    ASSERT_GT(whole, kSamples * kSamples / 3);
    const float corner = 1 - (1 - kReach) * (1 - kReach);
    const struct {
        Edge side;
        std::array<float, 4> first, second;
        float share;
        int triangles;
    } cases[] = {
        {Edge::left, kFromLeft, kNone, kReach, 2},
        {Edge::right, kFromRight, kNone, kReach, 2},
        {Edge::top, kFromTop, kNone, kReach, 2},
        {Edge::bottom, kFromBottom, kNone, kReach, 2},
        {Edge::leftBottom, kFromLeft, kFromBottom, corner, 6},
        {Edge::rightBottom, kFromRight, kFromBottom, corner, 6},
        {Edge::leftTop, kFromLeft, kFromTop, corner, 6},
        {Edge::rightTop, kFromRight, kFromTop, corner, 6},
    };
    for (const auto& [side, first, second, share, triangles] : cases) {
        MeshData quad = Quad(first, second);
        BorderStrip::Add(quad, side, kReach);
        ASSERT_EQ(quad.SubMeshCount(), 2) << int(side);
        EXPECT_EQ(quad.Fault(), "");
        const Coverage coverage = Sample(quad);
        EXPECT_EQ(coverage.wrong, 0) << int(side);
        EXPECT_EQ(coverage.triangles, triangles) << int(side);
        EXPECT_NEAR(float(coverage.covered) / float(whole), share, 0.01f) << int(side);
        // Seen from above as the quad's own first triangle is.
        const auto& at = quad.indices;
        const auto turn = [&](size_t t) {
            return Turn(Flat(quad.positions[at[t]]), Flat(quad.positions[at[t + 1]]), Flat(quad.positions[at[t + 2]]));
        };
        for (size_t t = 6; t < at.size(); t += 3) EXPECT_GT(turn(t) * turn(0), 0) << int(side) << " " << t;
    }
}

TEST(BorderStrip, GoesAwayAndLeavesAnyOtherMeshWhole) {
    const MeshData bare = Quad(kFromLeft, kNone);
    MeshData quad = bare;
    BorderStrip::Add(quad, Edge::rightTop, kReach);
    BorderStrip::Add(quad, Edge::left, kReach);
    EXPECT_EQ(quad.positions.size(), 8u) << "a second strip replaces the first";
    BorderStrip::Remove(quad);
    EXPECT_EQ(quad.positions, bare.positions);
    EXPECT_EQ(quad.uvs, bare.uvs);
    EXPECT_EQ(quad.indices, bare.indices);
    EXPECT_TRUE(quad.subMeshes.empty());

    // Without a reach, with one that takes in the whole cell, or on a mesh that is not such a quad, the border's
    // material draws the quad whole as before.
    for (const float reach : {1.0f, 0.5f, 0.0f, std::nanf("")}) {
        BorderStrip::Add(quad, Edge::left, reach);
        EXPECT_EQ(quad.SubMeshCount(), 1) << reach;
    }
    MeshData other = bare;
    other.positions.emplace_back(0, 0, 0);
    BorderStrip::Add(other, Edge::left, kReach);
    EXPECT_EQ(other.positions.size(), 5u);
    EXPECT_EQ(other.SubMeshCount(), 1);
    EXPECT_EQ(other.indices, bare.indices);
}

}  // namespace
}  // namespace GameFramework
