/*
 * Puts scene records through their uses: placements written to and read from transforms, records
 * serialized and read back, lightmap entries counted and applied. The placement test links its
 * steps through one child transform, so their order matters, and it ends by resetting the scene it
 * filled.
 */
#include <gtest/gtest.h>

#include "client/data/records/Formatter.h"
#include "client/data/records/OldCityRecords.h"
#include "client/data/records/SceneRecords.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework::Data {
namespace {

TEST(SceneRecords, APlacementIsLocalOrInWorldSpace) {
    Engine::Transform& parent = Engine::SceneObject::Create("parent")->GetTransform();
    Engine::Transform& child = Engine::SceneObject::Create("child")->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    child.SetParent(&parent);

    // The parent stands at x 10, turned by 90 degrees about y, so the child's local z of 1 points
    // along world x: 10 + 1 = 11. The turns add up to 90 + 45 = 135.
    item_trans_info{0, 0, 1, 0, 45, 0, 2, 2, 2}.SetTransInfo(child);
    const item_trans_info world = item_trans_info::CreateTransInfo(child, false);
    EXPECT_NEAR(world.posX, 11, 1e-4);
    EXPECT_NEAR(world.rotY, 135, 1e-3);

    // Overwrites the child's placement first, so that the local values checked below can come only
    // from the world record.
    item_trans_info().SetTransInfo(child);
    world.SetTransInfo(child);
    const item_trans_info local = item_trans_info::CreateTransInfo(child, true);
    EXPECT_NEAR(local.posZ, 1, 1e-4);
    EXPECT_NEAR(local.rotY, 45, 1e-3);
    EXPECT_EQ(local.scaleY, 2);
    Engine::Scene::Reset();
}

TEST(SceneRecords, AnAbsentEntryKeepsItsPlace) {
    Maincity_Settings city;
    city.unlockObjs = {std::nullopt, scene_item{.objName_Path = "wolf"}};
    const auto read = Deserialize<Maincity_Settings>(Serialize(city));
    ASSERT_EQ(read.unlockObjs.size(), 2u);
    EXPECT_FALSE(read.unlockObjs[0]);
    EXPECT_EQ(read.unlockObjs[1]->objName_Path, "wolf");
    EXPECT_FALSE(read.unlockObjs[1]->objSonPath);

    scene_settings older;
    older.treeObjs = {{.scaleX = 3}};
    EXPECT_EQ(Deserialize<scene_settings>(Serialize(older)).treeObjs.at(0).scaleX, 3);
}

TEST(SceneRecords, LightmapSlotsAndTargetsAreChecked) {
    EXPECT_EQ(SceneLightmapData().SlotCount(), 0u);
    // The count is the highest slot plus one, 2 + 1 = 3, not the number of entries, and the
    // entries needn't be sorted.
    EXPECT_EQ((SceneLightmapData{0, {{2, "b"}, {0, "a"}}}.SlotCount()), 3u);
    for (int slot : {-1, 2'000'000'000}) EXPECT_THROW((SceneLightmapData{0, {{slot, "a"}}}.SlotCount()), RecordError);

    struct Lit {
        int index = -1;
        void SetLightmapIndex(int newIndex) { index = newIndex; }
        void SetLightmapScaleOffset(const Engine::Vector4&) {}
    } renderer;
    // Each pair is a target's index and a lightmap's index. Target 0 is null and target 2 lies
    // past the end of the list, so both are passed over, and the renderer at 1 gets 6.
    ApplyLightmapEntries({{0, 4}, {2, 5}, {1, 6}}, std::vector<Lit*>{nullptr, &renderer});
    EXPECT_EQ(renderer.index, 6);
}

}  // namespace
}  // namespace GameFramework::Data
