#include <gtest/gtest.h>

#include "client/maincity/instancing/MainCityBuildingRender.h"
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
    Scene::Reset();
}

}  // namespace
}  // namespace GameFramework
