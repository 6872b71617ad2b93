#include <gtest/gtest.h>

#include "client/maincity/instancing/MainCityBuildingInstanceHelper.h"
#include "client/maincity/instancing/MainCityBuildingRender.h"
#include "client/maincity/instancing/MainCityBuildingRenderManager.h"
#include "client/maincity/instancing/MainCityDynamicRender.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/InstancingData.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Device.h"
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
    const Handle<SceneObject> house =
        House({{"roof_instance", 2}, {"door_instance", 1}, {"roof_instance", 3}, {"fence", 2}});
    MainCityBuildingUseInsRender render;
    render.ProcessGPUInstancing(*house);

    // The first part of a name is instanced; one that takes a name again is left to be drawn as it stands, and so is a
    // child that is not marked as a part.
    const auto& parts = render.InstancedParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts.at("roof").instancingInfo_H.size(), 2u);
    EXPECT_EQ(parts.at("door").instancingInfo_H.size(), 1u);
    Transform& container = *house->GetTransform().Child(0);
    EXPECT_FALSE(container.Child(0)->Owner().ActiveSelf());
    EXPECT_FALSE(container.Child(1)->Owner().ActiveSelf());
    EXPECT_TRUE(container.Child(2)->Owner().ActiveSelf());
    EXPECT_TRUE(container.Child(3)->Owner().ActiveSelf());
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

// A copy is placed where it stands in the world, turned as it is there, at its own scale.
TEST(BuildingRender, ACopyIsPlacedWhereItStandsInTheWorld) {
    const Handle<SceneObject> house = House({{"roof_instance", 1}});
    house->GetTransform().SetPosition({10, 0, 0});
    house->GetTransform().SetEulerAngles({0, 90, 0});
    house->GetTransform().SetLocalScale(Vector3(5));
    Transform& copy = *house->GetTransform().Find("house/roof_instance/copy");
    copy.SetLocalPosition({1, 0, 0});
    copy.SetLocalScale({2, 3, 4});
    MainCityBuildingUseInsRender render;
    render.ProcessGPUInstancing(*house);
    const InstancingInfo& placed = render.InstancedParts().at("roof").instancingInfo_H.at(0);
    EXPECT_LT(glm::distance(placed.pos, Vector3(10, 0, -5)), 1e-4f) << "five units along the house's turned x";
    EXPECT_LT(glm::distance(placed.rot, Vector3(0, 90, 0)), 1e-3f);
    EXPECT_EQ(placed.scale, Vector3(2, 3, 4));
    Scene::Reset();
}

Handle<SceneObject> Template(const std::string& name) {
    const Handle<SceneObject> object = SceneObject::Create(name);
    object->AddComponent<MeshRenderer>()->SetSharedMesh(Mesh::Cube());
    return object;
}

// Each quality draws its own template and placements; a quality whose template is missing draws nothing.
TEST(BuildingRender, AQualityDrawsItsOwnTemplateOrNothing) {
    InstancingObjectInfo kind;
    kind.prefab_H = Template("high");
    kind.prefab_L = Template("low");
    kind.instancingInfo_H.resize(3);
    kind.instancingInfo_M.resize(2);
    kind.instancingInfo_L.resize(1);
    const struct {
        QualityEnum quality;
        bool shown;
        size_t copies;
    } cases[] = {{QualityEnum::Low, true, 1},
                 {QualityEnum::Middle, false, 0},
                 {QualityEnum::High, true, 3},
                 {QualityEnum::Perfect, true, 3},
                 {QualityEnum::None, true, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(ToString(each.quality));
        EXPECT_EQ(kind.IsNeedShow(each.quality), each.shown);
        const DrawMeshInstancingData batch(kind, each.quality);
        EXPECT_EQ(batch.matrix.size(), each.copies);
        EXPECT_EQ(static_cast<bool>(batch.mesh), each.copies > 0);
    }

    // Entry i of both arrays belongs to copy i.
    for (int i = 0; i < 3; ++i) {
        kind.instancingInfo_H[i].color = Vector4(0.1f * i, 0, 0, 1);
        kind.instancingInfo_H[i].scaleOffset = Vector4(i, 2, 0, 0);
    }
    const DrawMeshInstancingData batch(kind, QualityEnum::High);
    ASSERT_TRUE(batch.props);
    const std::vector<Vector4> tiling = batch.props->GetVectorArray("uvTilingOffset");
    const std::vector<Vector4> colors = batch.props->GetVectorArray("_Color");
    ASSERT_EQ(tiling.size(), 3u);
    ASSERT_EQ(colors.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tiling[i], kind.instancingInfo_H[i].scaleOffset);
        EXPECT_EQ(colors[i], kind.instancingInfo_H[i].color);
    }
    Scene::Reset();
}

// A copy is moved, then turned, then scaled. A batch of transforms takes their world scale. Drawing a batch switches
// its shared material's instancing on, which another user may have switched off.
TEST(BuildingRender, ABatchPlacesItsCopiesAndDrawsThemInstanced) {
    InstancingObjectInfo kind;
    kind.prefab_H = Template("high");
    const auto material = Material::Create("Engine/Unlit");
    kind.prefab_H->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    kind.instancingInfo_H = {{.pos = {1, 2, 3}, .scale = {2, 1, 1}, .rot = {0, 90, 0}}};
    const DrawMeshInstancingData batch(kind, QualityEnum::High);
    ASSERT_EQ(batch.matrix.size(), 1u);
    const Vector3 corner(batch.matrix[0] * Vector4(1, 0, 0, 1));
    EXPECT_LT(glm::distance(corner, Vector3(1, 2, 1)), 1e-4f) << "x, doubled, turned a quarter onto -z";
    material->SetInstancingEnabled(false);
    batch.Draw();
    EXPECT_TRUE(material->InstancingEnabled());

    const Handle<SceneObject> parent = Template("parent");
    parent->GetTransform().SetLocalScale(Vector3(3));
    const Handle<SceneObject> child = Template("child");
    child->GetTransform().SetParent(parent->GetTransform());
    child->GetTransform().SetLocalScale(Vector3(2));
    child->GetTransform().SetLocalPosition({1, 0, 0});
    const Handle<Transform> transforms[] = {parent->GetTransform(), child->GetTransform()};
    const DrawMeshInstancingData placed{std::span<const Handle<Transform>>(transforms)};
    ASSERT_EQ(placed.matrix.size(), 2u);
    EXPECT_LT(glm::distance(Vector3(placed.matrix[1] * Vector4(1, 0, 0, 1)), Vector3(9, 0, 0)), 1e-4f)
        << "at 3, six units long";
    Scene::Reset();
}

// The parts of one name from every building make one batch, which follows the buildings that come and go.
TEST(BuildingRender, ThePartsOfOneNameAreOneBatchThatFollowsTheBuildings) {
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::High);
    MainCityBuildingInstanceHelper& helper = MainCityBuildingInstanceHelper::Instance();
    helper.Clear();
    const auto part = [](size_t copies) {
        const Handle<SceneObject> prefab = Template("roof");
        const std::vector<InstancingInfo> placed(copies);
        return InstancingObjectInfo{prefab, prefab, prefab, placed, placed, placed};
    };
    helper.AddInstancingInfo("roof", "1", part(2));
    InstancingObjectInfo later = part(3);
    later.prefab_H->GetComponent<MeshRenderer>()->SetSharedMesh(Mesh::Create(Mesh::Cube()->Data()));
    helper.AddInstancingInfo("roof", "2", later);
    helper.AddInstancingInfo("door", "2", part(1));
    helper.Update();
    ASSERT_EQ(helper.Batches().size(), 2u);
    EXPECT_EQ(helper.Batches()[0].matrix.size(), 5u);
    EXPECT_EQ(helper.Batches()[0].mesh, later.prefab_H->GetComponent<MeshRenderer>()->SharedMesh())
        << "the template of the building added last";

    helper.RemoveInstancingInfo("roof", "1");
    helper.RemoveInstancingInfo("roof", "unknown");
    helper.Update();
    ASSERT_EQ(helper.Batches().size(), 2u);
    EXPECT_EQ(helper.Batches()[0].matrix.size(), 3u);

    helper.RemoveInstancingInfo("roof", "2");
    helper.Update();
    ASSERT_EQ(helper.Batches().size(), 1u);
    EXPECT_EQ(helper.Batches()[0].matrix.size(), 1u);
    helper.Clear();
    Scene::Reset();
}

// A renderer given back waits in its kind's pool, and the one given back first is taken first.
TEST(BuildingRender, RenderersGivenBackAreTakenAgainInTurn) {
    using Kind = MAIN_CITY_BUILDING_RENDER_TYPE;
    MainCityBuildingRenderManager& manager = MainCityBuildingRenderManager::Instance();
    const auto first = manager.GetRender(Kind::NO_USE_INSTANCE), second = manager.GetRender(Kind::NO_USE_INSTANCE);
    manager.Recycle(first);
    manager.Recycle(second);
    EXPECT_EQ(manager.GetRender(Kind::USE_INSTANCE)->DoRenderType(), Kind::USE_INSTANCE) << "each kind has its own";
    EXPECT_EQ(manager.GetRender(Kind::NO_USE_INSTANCE), first);
    EXPECT_EQ(manager.GetRender(Kind::NO_USE_INSTANCE), second);
    const auto fresh = manager.GetRender(Kind::NO_USE_INSTANCE);
    EXPECT_TRUE(fresh && fresh != first && fresh != second);
    manager.Clear();
}

// The scenery draws a batch for each kind that has the template of the quality, follows the quality while the city is
// shown, and on leaving draws nothing and destroys the templates.
TEST(BuildingRender, TheSceneryFollowsTheQualityUntilTheCityIsLeft) {
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::Middle);
    InstancingObjectInfo highAndLow, middle;
    highAndLow.prefab_H = Template("high");
    highAndLow.prefab_L = Template("low");
    highAndLow.instancingInfo_H.resize(3);
    highAndLow.instancingInfo_L.resize(1);
    middle.prefab_M = Template("middle");
    middle.instancingInfo_M.resize(2);
    MainCityDynamicRender& scenery = MainCityDynamicRender::Instance();
    scenery.Init({highAndLow, middle});
    ASSERT_EQ(scenery.Batches().size(), 1u) << "no batch for a kind without a middle template";
    EXPECT_EQ(scenery.Batches()[0].matrix.size(), 2u);
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
    ASSERT_EQ(scenery.Batches().size(), 1u);
    EXPECT_EQ(scenery.Batches()[0].matrix.size(), 1u);
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    ASSERT_EQ(scenery.Batches().size(), 1u);
    EXPECT_EQ(scenery.Batches()[0].matrix.size(), 3u);

    scenery.Clear();
    EXPECT_TRUE(scenery.Batches().empty());
    Scene::Step(0);
    EXPECT_FALSE(highAndLow.prefab_H || highAndLow.prefab_L || middle.prefab_M) << "the templates are destroyed";
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
    EXPECT_TRUE(scenery.Batches().empty());
    Scene::Reset();
}

// Only a marked template on a device that instances gets the instancing renderer.
TEST(BuildingRender, OnlyAMarkedTemplateOnADeviceThatInstancesIsInstanced) {
    using Kind = MAIN_CITY_BUILDING_RENDER_TYPE;
    const struct {
        const char* path;
        bool instancing;
        Kind kind;
    } cases[] = {{"city/house_instance", true, Kind::USE_INSTANCE},
                 {"city/house_instance", false, Kind::NO_USE_INSTANCE},
                 {"city/house", true, Kind::NO_USE_INSTANCE},
                 {"city/house", false, Kind::NO_USE_INSTANCE}};
    MainCityBuildingRenderManager& manager = MainCityBuildingRenderManager::Instance();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.path + std::string(each.instancing ? " instancing" : ""));
        Device::Overrides().supportsInstancing = each.instancing;
        const auto render = manager.GetAutoRender(each.path);
        ASSERT_TRUE(render);
        EXPECT_EQ(render->DoRenderType(), each.kind);
        manager.Recycle(render, true);
    }
    Device::Overrides().supportsInstancing.reset();
}

}  // namespace
}  // namespace GameFramework
