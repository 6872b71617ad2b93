#include <gtest/gtest.h>

#include "client/maincity/instancing/MainCityBuildingRender.h"
#include "client/render/InstancingData.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/common/LogCapture.h"

namespace GameFramework {
namespace {

using namespace Engine;

/// "house_instance" / "house" / the parts, each holding `copies` copies of one mesh.
Handle<SceneObject> House(const std::vector<std::pair<std::string, int>>& parts) {
    const Handle<SceneObject> house = SceneObject::Create("house_instance");
    const Handle<SceneObject> container = SceneObject::Create("house", house->GetTransform());
    for (const auto& [name, copies] : parts) {
        const Handle<SceneObject> part = SceneObject::Create(name, container->GetTransform());
        for (int copy = 0; copy < copies; ++copy) {
            const Handle<SceneObject> placed = SceneObject::Create("copy", part->GetTransform());
            placed->AddComponent<MeshRenderer>()->SetSharedMesh(Mesh::Cube());
        }
    }
    return house;
}

TEST(BuildingRender, APartNamedTwiceInOneBuildingIsDrawnEitherWayAndSaidOnce) {
    const Testing::LogCapture log;
    const Handle<SceneObject> house = House({{"roof_instance", 2}, {"door_instance", 1}, {"roof_instance", 3}});
    MainCityBuildingUseInsRender render;
    render.ProcessGPUInstancing(*house);

    // The first part of a name is instanced; one that takes a name again is left to be drawn as it stands.
    const auto& parts = render.InstancedParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts.at("roof").instancingInfo_H.size(), 2u);
    EXPECT_EQ(parts.at("door").instancingInfo_H.size(), 1u);
    Transform& container = *house->GetTransform().Child(0);
    EXPECT_FALSE(container.Child(0)->Owner().ActiveSelf());
    EXPECT_FALSE(container.Child(1)->Owner().ActiveSelf());
    EXPECT_TRUE(container.Child(2)->Owner().ActiveSelf());
    EXPECT_EQ(log.Count("roof_instance"), 1);

    // The names are each building's own: a building loaded next by the same renderer takes them again.
    render.ProcessGPUInstancing(*House({{"roof_instance", 4}}));
    EXPECT_EQ(parts.at("roof").instancingInfo_H.size(), 4u);
    EXPECT_EQ(log.Count("roof_instance"), 1);
    Scene::Reset();
}

// A container that is not named after its building is the first child marked as one. A copy takes its look from its
// own settings, else from its one renderer; one with two renderers and no settings can't be drawn as a copy.
TEST(BuildingRender, ACopyTakesItsLookFromItsSettingsOrItsOneRenderer) {
    const Testing::LogCapture log;
    const Handle<SceneObject> house = SceneObject::Create("house_instance");
    SceneObject::Create("yard", house->GetTransform());
    const Handle<SceneObject> container = SceneObject::Create("walls_instance", house->GetTransform());
    const Handle<SceneObject> part = SceneObject::Create("roof_instance", container->GetTransform());
    const auto copy = [&](const std::string& name, int renderers) {
        const Handle<SceneObject> placed = SceneObject::Create(name, part->GetTransform());
        for (int each = 0; each < renderers; ++each) {
            const Handle<SceneObject> holder = each == 0 ? placed : SceneObject::Create("more", placed->GetTransform());
            holder->AddComponent<MeshRenderer>()->SetLightmapScaleOffset({0.5f, 0.25f, 0.125f, 0.0625f});
        }
        return placed;
    };
    const auto settings = copy("painted", 2)->AddComponent<InstancingData>();
    settings->color = Color(1, 0, 0, 0.5f);
    settings->tilingOffset = {2, 3, 4, 5};
    copy("lit", 1);
    copy("mixed", 2);

    MainCityBuildingUseInsRender render;
    render.ProcessGPUInstancing(*house);
    ASSERT_TRUE(render.InstancedParts().contains("roof"));
    const std::vector<InstancingInfo>& copies = render.InstancedParts().at("roof").instancingInfo_H;
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].color, Vector4(1, 0, 0, 0.5f));
    EXPECT_EQ(copies[0].scaleOffset, Vector4(2, 3, 4, 5));
    EXPECT_EQ(copies[1].color, Vector4(1));
    EXPECT_EQ(copies[1].scaleOffset, Vector4(0.5f, 0.25f, 0.125f, 0.0625f));
    EXPECT_EQ(log.Count("roof_instance    index:2  trans:mixed"), 1);
    EXPECT_FALSE(part->ActiveSelf());
    Scene::Reset();
}

}  // namespace
}  // namespace GameFramework
