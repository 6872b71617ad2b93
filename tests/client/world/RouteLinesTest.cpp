#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "client/world/marks/DrawLineTool.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {
namespace {

using namespace Engine;

class RouteLines : public testing::Test {
protected:
    void SetUp() override { m_routes->SetFollowTarget(SceneObject::Create()->GetTransform(), 40, 30, 0, 5); }
    void TearDown() override { Scene::Reset(); }

    const MeshData& Drawn() {
        Scene::Step(0.1);
        return m_routes->LinesMesh().Data();
    }

    const Handle<DrawLineTool> m_routes = SceneObject::Create()->AddComponent<DrawLineTool>();
};

// Only a part line longer than one piece is split into a head and a tail that fade; one of exactly that length is
// drawn whole without a fade.
TEST_F(RouteLines, APartLineIsSplitOnlyWhenLongerThanOnePiece) {
    for (const auto& [length, quads, faded] : {std::tuple(10.0f, 1u, 0.0f), {10.5f, 2u, 4.0f}}) {
        m_routes->Clear();
        m_routes->AddLine({0, Vector2(-5, 0), Vector2(length - 5, 0), Color(1, 1, 1, 1), 1, true, true});
        const MeshData& mesh = Drawn();
        ASSERT_EQ(mesh.positions.size(), 4 * quads) << length;
        float alpha = 0;
        for (const Color& color : mesh.colors) alpha += color.a;
        EXPECT_EQ(alpha, 4 * quads - faded) << length;
    }
}

TEST_F(RouteLines, NoMoreQuadsThanTheMeshHoldsAreDrawn) {
    for (size_t line = 0; line <= DrawLineTool::LINE_MAX_COUNT; ++line) {
        const float z = static_cast<float>(line) / 100;
        m_routes->AddLine({0, Vector2(-1, z), Vector2(1, z), Color(1, 1, 1, 1)});
    }
    EXPECT_EQ(Drawn().positions.size(), 4 * DrawLineTool::LINE_MAX_COUNT);
}

// Ids count from 1. The window runs from -20 to 20 across and from -10 to 20 along z; the pattern counts from the
// line's own start.
TEST_F(RouteLines, ALineIsCutAtTheWindowAndItsPatternKeepsItsPlace) {
    EXPECT_EQ(m_routes->AddLine({0, Vector2(-30, 0), Vector2(10, 0), Color(1, 1, 1, 1)}), 1u);
    EXPECT_EQ(m_routes->AddLine({0, Vector2(0, -20), Vector2(0, 0), Color(1, 1, 1, 1)}), 2u);
    const MeshData& mesh = Drawn();
    ASSERT_EQ(mesh.positions.size(), 8u);
    EXPECT_FLOAT_EQ(mesh.positions[0].x, -20);
    EXPECT_NEAR(mesh.uvs[0][0].y, 10 / 0.2f, 0.01f);
    EXPECT_NEAR(mesh.uvs[0][2].y, 40 / 0.2f, 0.01f);
    EXPECT_FLOAT_EQ(mesh.positions[4].z, -10);
    EXPECT_FLOAT_EQ(mesh.positions[6].z, 0);
}

// A script's route whose end is no number or endless has no place to be drawn. Its quad would give the one mesh of all
// routes bounds that are no number, and the camera would then cull every route; it is given its id and drawn nowhere.
TEST_F(RouteLines, ALineWhoseEndsAreNoFiniteNumberIsNotDrawnAndTheOthersAre) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const Vector2 bad : {Vector2(nan, 0), Vector2(0, nan), Vector2(inf, 0), Vector2(0, -inf)}) {
        m_routes->Clear();
        const uint32_t odd = m_routes->AddLine({0, bad, Vector2(1, 1), Color(1, 1, 1, 1), 1, true});
        m_routes->AddLine({0, Vector2(1, 1), bad, Color(1, 1, 1, 1)});
        m_routes->AddLine({0, Vector2(-1, 2), Vector2(1, 2), Color(1, 1, 1, 1)});
        const MeshData& mesh = Drawn();
        ASSERT_EQ(mesh.positions.size(), 4u) << bad.x << ", " << bad.y;
        const Bounds& bounds = m_routes->LinesMesh().LocalBounds();
        EXPECT_TRUE(std::isfinite(bounds.Min().x) && std::isfinite(bounds.Max().z)) << bad.x << ", " << bad.y;
        m_routes->DelLine(odd);
        EXPECT_EQ(Drawn().positions.size(), 4u);
    }
}

}  // namespace
}  // namespace GameFramework
