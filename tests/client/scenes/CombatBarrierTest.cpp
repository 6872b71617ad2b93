#include <gtest/gtest.h>

#include "client/scenes/barrier/CombatBarrier.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/client/TestClient.h"

namespace GameFramework {
namespace {

using Engine::SceneObject;

struct OpenBarrier : CombatBarrier {
    using CombatBarrier::FinishLoading;
    using CombatBarrier::LayoutLoaded;
};

TEST(CombatBarrierTest, PointsKeepTheLayoutsOrderAndOnlyAnOpenPointLosesItsId) {
    Testing::TestClient client;
    client.Init();
    const auto barrier = std::make_shared<OpenBarrier>();
    barrier->InitController();
    barrier->OnBarrierTap({640, 360, 0}, false, false);  // before loading: ignored

    const auto layout = SceneObject::Create("Barrier_01");
    for (const char* name : {"3", "1", "2", "gate"}) SceneObject::Create(name, layout->GetTransform());
    Engine::Handle<SceneObject> camera = SceneObject::Create("Camera", layout->GetTransform());
    camera->AddComponent<Engine::Camera>();
    barrier->LayoutLoaded(layout, "Prefabs/Scene/Barrier/Barrier_01");
    barrier->FinishLoading();
    EXPECT_TRUE(barrier->TapsActive());

    std::vector<int> ids;
    for (const BarrierData& point : barrier->Points()) ids.push_back(point.m_barrieID);
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2, 0, 0}));

    barrier->OnBarrierTap({5, 5, 0}, false, false);  // hits nothing
    EXPECT_EQ(barrier->Points()[1].m_barrieID, 1);
    barrier->BarrierPointClick(barrier->Points()[1].m_barrierPoint);
    EXPECT_EQ(barrier->Points()[1].m_barrieID, 0);
    barrier->BarrierPointClick(SceneObject::Create("Elsewhere"));
    EXPECT_EQ(barrier->Points()[0].m_barrieID, 3);
}

TEST(CombatBarrierTest, ALayoutThatArrivesAfterTheLastStepStillGivesItsPoints) {
    Testing::TestClient client;
    client.Init();
    const auto barrier = std::make_shared<OpenBarrier>();
    barrier->InitController();
    barrier->FinishLoading();  // the layout's read has not answered yet
    EXPECT_TRUE(barrier->Points().empty());

    const auto layout = SceneObject::Create("Barrier_02");
    SceneObject::Create("7", layout->GetTransform());
    SceneObject::Create("Camera", layout->GetTransform())->AddComponent<Engine::Camera>();
    barrier->LayoutLoaded(layout, "Prefabs/Scene/Barrier/Barrier_02");
    ASSERT_EQ(barrier->Points().size(), 2u);
    EXPECT_EQ(barrier->Points()[0].m_barrieID, 7);
    barrier->BarrierPointClick(barrier->Points()[0].m_barrierPoint);
    EXPECT_EQ(barrier->Points()[0].m_barrieID, 0) << "its points answer taps";
}

}  // namespace
}  // namespace GameFramework
