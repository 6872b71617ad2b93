#include <optional>

#include <gtest/gtest.h>

#include "client/camera/CameraController.h"
#include "client/data/records/LightingRecords.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/resources/manager/ResourceItem.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/scenes/barrier/CombatBarrier.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Bytes.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Value.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"

namespace GameFramework {
namespace {

using Engine::SceneObject;

struct OpenBarrier : CombatBarrier {
    using CombatBarrier::FinishLoading;
    using CombatBarrier::LayoutLoaded;
    using CombatBarrier::LoadLayout;
    using CombatBarrier::LoadLightmap;
    using CombatBarrier::OnEnterScene;
    using CombatBarrier::OnLeaveScene;
    bool HostEntered() const { return hostEnter; }
};

/// A layout named "Ford" with one point, and its lightmap, both of which need "barrier/shared", like "Barrier/Other".
void AddFord(Testing::TestContent& content) {
    using Engine::Value;
    const std::string layout = "assets/resourcesassets/prefabs/scene/barrier/ford.prefab";
    const std::string light = "assets/resourcesassets/lightmap/barrier/barrier_light_ford.png";
    Engine::AssetWriter stored;
    Value(Value::Record{{"name", "Ford"}, {"children", Value::List{Value::Record{{"name", "4"}}}}}).Write(stored);
    Engine::AssetWriter texel;
    Engine::TextureData{.width = 1, .height = 1, .pixels = Engine::Bytes(4, 255)}.Write(texel);
    content.Text("Barrier/Shared.txt", "shared")
        .Text("Barrier/Other.txt", "other", {"barrier/shared"})
        .Bundle("prefabs/scene/barrier/ford", Engine::BundleWriter().Add(layout, Engine::ObjectTemplate::kKind, stored),
                {layout}, {"barrier/shared"})
        .Bundle("lightmap/barrier/barrier_light_ford", Engine::BundleWriter().Add(light, Engine::Texture::kKind, texel),
                {light}, {"barrier/shared"})
        .Publish("1.0.0.1");
}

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

/// A stage select that is to show "Ford", served for real.
class FordBarrierTest : public testing::Test {
protected:
    FordBarrierTest() {
        AddFord(content);
        client.Boot();
        served.emplace(content.Release());
        client.Init();
        barrier->InitController();
        barrier->SetLayoutName("Ford");
    }

    Testing::TestContent content;
    Testing::TestClient client;
    std::optional<Testing::ServedResources> served;
    const std::shared_ptr<OpenBarrier> barrier = std::make_shared<OpenBarrier>();
};

TEST_F(FordBarrierTest, ALayoutAndLightmapThatAnswerAfterTheSceneWasLeftAreNotKeptForTheNextEntry) {
    // Another read is loading what both need, so that the scene's own reads answer frames later.
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<Engine::TextAsset>(nullptr, "Barrier/Other",
                                                                               [](auto&&...) {});
    barrier->LoadLightmap();
    barrier->LoadLayout();
    barrier->FinishLoading();
    ASSERT_FALSE(barrier->Layout()) << "the layout is to come later";
    barrier->OnLeaveScene();
    // Frames that wait for the loader threads, so that the late answers do come while the scene is away.
    client.FramesAfterLoads(60);
    EXPECT_FALSE(Engine::Scene::Find("Ford")) << "it would have stood in every later scene";
    EXPECT_TRUE(Engine::Lighting::Current().lightmaps.empty()) << "it would have lit the next scene";

    // The next entry reads both again, and takes them.
    barrier->OnEnterScene();
    client.FramesAfterLoads(3);
    ASSERT_TRUE(barrier->Layout());
    EXPECT_EQ(barrier->Points().size(), 1u);
    ASSERT_EQ(Engine::Lighting::Current().lightmaps.size(), 1u);
    EXPECT_TRUE(Engine::Lighting::Current().lightmaps[0]);
    barrier->OnLeaveScene();
    client.Frames(2);
}

// Once the scene has gone, nothing of it keeps the lightmap's bundle: a clean-up of memory unloads it.
TEST_F(FordBarrierTest, LeavingLetsTheLightmapsBundleGo) {
    using Hzn::Framework::Managers::ResourceMgr;
    const auto lightmap = [] {
        return ResourceMgr::Instance()->GetResItemByBundleName(nullptr, "lightmap/barrier/barrier_light_ford");
    };
    for (int entry = 0; entry < 2; ++entry) {
        barrier->OnEnterScene();
        client.FramesAfterLoads(3);
        ASSERT_EQ(Engine::Lighting::Current().lightmaps.size(), 1u);
        ASSERT_TRUE(Engine::Lighting::Current().lightmaps[0]) << "entry " << entry;
        barrier->OnLeaveScene();
        client.Frames(3);
        ResourceMgr::Instance()->ImmediatelyUnload();
        ASSERT_TRUE(lightmap());
        EXPECT_FALSE(lightmap()->IsLoaded()) << "entry " << entry;
    }
}

// While the stage select stands the touch camera is off, and its layout stands under the scene's root.
TEST_F(FordBarrierTest, TheSceneHoldsTheTouchCameraOffAndItsLayoutUnderItsRoot) {
    barrier->rootObj = SceneObject::Create("Barrier");
    barrier->rootTrn = barrier->rootObj->GetTransform();
    barrier->OnEnterScene();
    EXPECT_FALSE(CameraController::Instance().TouchCameraEnabled());
    client.FramesAfterLoads(3);
    ASSERT_TRUE(barrier->Layout());
    EXPECT_EQ(barrier->Layout()->GetTransform().Parent(), &barrier->rootObj->GetTransform());
    barrier->OnLeaveScene();
    client.Frames(2);
    EXPECT_TRUE(CameraController::Instance().TouchCameraEnabled());
}

// Switched to with the mode that enters the new scene before the old one hides, either way: a city that hides after the
// stage select has lit itself leaves it its lightmap, and a city shown again before the stage select leaves keeps its
// own. The stage select lights itself without a record, as the battle does.
TEST_F(FordBarrierTest, TheLightmapsOfTheSceneEnteredLastStandWhenTheOtherHidesOrLeavesAfterIt) {
    const auto city = SceneManager::Instance()->RegistScene<SceneBase>(SceneType::MainCity);
    city->EnterScene({}, LoadSceneMode::Single);
    auto record = std::make_shared<Data::scene_lighting>();
    record->lightMapPathList = {"Lightmap/Barrier/Barrier_light_Ford"};
    city->SetLightingData(record);
    client.FramesAfterLoads(3);
    ASSERT_EQ(Engine::Lighting::Current().lightmaps.size(), 1u);

    barrier->OnEnterScene();
    client.FramesAfterLoads(3);
    city->LeaveScene({}, /*hide=*/true);
    client.Frames(1);
    ASSERT_TRUE(city->leavedScene());
    ASSERT_EQ(Engine::Lighting::Current().lightmaps.size(), 1u) << "the stage select's";
    EXPECT_TRUE(Engine::Lighting::Current().lightmaps[0]);

    city->EnterScene({}, LoadSceneMode::AdditiveThenLeave);
    barrier->OnLeaveScene();
    client.Frames(2);
    ASSERT_EQ(Engine::Lighting::Current().lightmaps.size(), 1u) << "the city's";
    EXPECT_TRUE(Engine::Lighting::Current().lightmaps[0]);
    city->LeaveScene({}, /*hide=*/false);
}

// Left before its loading steps have run: what they would do then, they would do for a scene that is gone.
TEST_F(FordBarrierTest, LeavingBeforeTheLoadingStepsEndStopsThem) {
    barrier->OnEnterScene();
    barrier->OnLeaveScene();
    client.Frames(5);
    EXPECT_FALSE(Engine::Scene::Find("Ford")) << "a layout read after leaving would stand in every later scene";
    EXPECT_FALSE(barrier->TapsActive());
    EXPECT_FALSE(barrier->HostEntered());
}

}  // namespace
}  // namespace GameFramework
