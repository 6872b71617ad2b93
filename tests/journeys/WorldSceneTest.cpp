#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/data/records/WorldMapRecords.h"
#include "client/data/tables/MSPConfigManager.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldContent.h"
#include "client/world/WorldTool.h"
#include "client/world/objects/WorldEffect.h"
#include "client/world/objects/WorldNatureObject.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Lifetime.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/common/Near.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

testing::AssertionResult Near(const Vector2& actual, const Vector2& expected) {
    return Testing::Near(Vector3(actual, 0), Vector3(expected, 0));
}

/// Switches the region edges on as the map is made, with an effect for each side a little off the cell's centre; the
/// scripts may also call `SwitchEdgesOn` at any time.
constexpr std::string_view kEdgesOn = R"(function SwitchEdgesOn()
               LuaHelper.InitAreaEdgeEffect(true)
               local sides = GameFramework.Data.WORLD_AREA_EDGE_TYPE
               for side, east in pairs({ [sides.LEFT_BOTTOM] = -1, [sides.RIGHT_BOTTOM] = 1 }) do
                   local config = GameFramework.OuterCityAreaEdgeEffectConfig.New()
                   config.resID = 2100001
                   config.position = Vector3.New(0.25 * east, 0.1, -0.25)
                   config.rotation = Vector3.New(0, 45 * east, 0)
                   LuaHelper.AddAreaEdgeEffectConfig(side, config)
               end
               LuaHelper.ShowAreaEdgeEffect()
           end
           GameEvent.On(43, SwitchEdgesOn))";

/// The region-edge table of the sample's map.
Data::WorldAreaEdgeEffectConfig EdgeTable() {
    std::optional<Data::WorldAreaEdgeEffectConfig> table;
    const Lifetime reading;
    WorldContent::ReadRecord<Data::WorldAreaEdgeEffectConfig>(
        WorldContent::PathOf(5012),
        {&reading, [&table](std::optional<Data::WorldAreaEdgeEffectConfig> read) { table = std::move(read); }});
    if (!table) throw std::runtime_error("the sample has no region edges");
    return std::move(*table);
}

// What the map's scene answers the scripts, and how its scenery stands, by the tables. The tables' values are read
// once, so each test sets them before the map first reads them.
class WorldScene : public testing::Test {
protected:
    void SetUp() override {
        m_game.LogIn();
        Run(R"(WorldUnits.quiet = true
               GameEvent.On(Event.SCENE_PRE_ENTER, function(type)
                   if type == 2 and suffix then LuaHelper.LuaSceneInitData({ 'mapDataKeySuffix', suffix }) end
               end))");
    }
    void TearDown() override { EXPECT_EQ(m_game.TakeProblems(), ""); }

    void Run(std::string_view script) { m_game.RunScript(script); }
    /// Enters the map again, with the key suffix given, or none.
    void Enter(std::string_view suffix) {
        Run(suffix.empty() ? "suffix = nil" : "suffix = '" + std::string(suffix) + "'");
        if (OuterCityMgr::Instance()) m_game.Visit("city");
        m_game.Visit("world");
    }

    Driver::Game m_game{Testing::SampleGame(320, 180)};
};

TEST_F(WorldScene, TheEntrysKeySuffixChoosesTheMapAndItsMargins) {
    // The margins are left, top, right and bottom, in the order of the list 1 to 4: the camera's offset takes them as
    // elements 2, 1, 3 and 0.
    Testing::SetMapDataKeys({{"Boundary_distance_margins", "1|2|3|4"}});
    Enter("");
    EXPECT_EQ(WorldTool::numberTilesX, 720);
    EXPECT_EQ(WorldTool::numberTilesY, 1440);
    const Pannix::TouchCameraRig& rig = *CameraController::Instance().TouchCamera;
    const Vector2 plainMin = rig.CamPosMin(), plainMax = rig.CamPosMax();

    Enter("_small");
    EXPECT_EQ(WorldTool::numberTilesX, 100) << "TILEMAP_XML_WIDTH_small";
    EXPECT_EQ(WorldTool::numberTilesY, 200) << "TILEMAP_XML_HEIGHT_small";

    // A suffix whose map keys are unset has the plain map's defaults, and its own margins.
    Enter("_margins");
    EXPECT_EQ(WorldTool::numberTilesX, 720);
    EXPECT_TRUE(Near(rig.CamPosMin() - plainMin, {3, 2}));
    EXPECT_TRUE(Near(rig.CamPosMax() - plainMax, {-4, -1}));

    Enter("");
    EXPECT_EQ(WorldTool::numberTilesX, 720) << "each entry begins without a suffix";
    EXPECT_TRUE(Near(rig.CamPosMin(), plainMin));
}

TEST_F(WorldScene, ACellsKindComesFromTheGuardListsAndItsWayFromTheCastle) {
    Enter("");
    const OuterCityMgr& scene = *OuterCityMgr::Instance();
    const int home = scene.CurCenterTileIdx();
    // Four cells of four different tiles: the first in both lists, the second in the first, the third in the second.
    std::vector<int> cells, tiles;
    for (int cell = home; cells.size() < 4 && cell < home + 20 * WorldTool::numberTilesX; ++cell) {
        const int tile = scene.GetTileIDByIdx(cell, false);
        if (std::ranges::find(tiles, tile) == tiles.end()) cells.push_back(cell), tiles.push_back(tile);
    }
    ASSERT_EQ(cells.size(), 4u);
    const auto id = [&](int n) { return std::to_string(tiles[n]); };
    // Read without the map's suffix.
    Testing::SetMapDataKeys(
        {{"guard_jindi_res_num", id(0) + "|" + id(1)}, {"guard_tequ_res_num", id(2) + "|" + id(0)}});
    for (const auto& [cell, kind] : {std::pair{cells[0], 2}, {cells[1], 2}, {cells[2], 1}, {cells[3], 0}}) {
        EXPECT_EQ(scene.GetTileValue(cell), kind) << cell - home;
    }

    // The distance, and the angle turned from the west to the castle, counter-clockwise as seen from above, negated.
    const int row = WorldTool::numberTilesX;
    const struct {
        int tile;
        float distance, angle;
    } ways[] = {{home + 2, 2, 0}, {home - row, 2, -90}, {home + row, 2, 90}, {home, 0, 0}};
    for (const auto& [from, distance, angle] : ways) {
        const Vector2 answer = scene.GetDistanceAndAngleToMyCastle(from, home);
        EXPECT_NEAR(answer.x, distance, 1e-4f) << from - home;
        EXPECT_NEAR(answer.y, angle, 1e-3f) << from - home;
    }
}

TEST_F(WorldScene, SceneryStandsAtTheHeightOfItsKindAndTellsItsMapTiles) {
    // Three of the sample's sceneries stand for the bird, the dragon and the cloud.
    Testing::SetMapDataKeys({{"BIRD_PRB_ID", "101"}, {"DRAGON_PRB_ID", "102"}, {"CLOUD_PRB_ID", "103"}});
    const int kMapResource = 2100001, kScenery = 5101;
    auto rows = *Data::MSPConfigManager::MspConfigs().world2object.GetDic();
    const int ids[] = {717, 718, 731, 732, 1013, 1014, 1052, 1053, 1081, 1082, 1170, 1171, 1301, 1302, 1303, 1304};
    for (const int id : ids) {
        rows.insert_or_assign(id, Data::CWorld2object{static_cast<uint32_t>(id), 0, 0,
                                                      static_cast<uint32_t>(id == 732 ? kMapResource : kScenery)});
    }
    Data::MSPConfigManager::MspConfigs().world2object.dic = std::make_shared<decltype(rows)>(std::move(rows));
    WorldContent::Config().InitData("world2object");
    Enter("");
    const int cell = OuterCityMgr::Instance()->CurCenterTileIdx() + 4;
    const float ground = WorldTool::IdxToWorldPos(cell).y;
    const auto bind = [cell](int tileID) {
        auto slot = MemoryPoolMgr::Instance().GetWorldNature();
        slot->tileIdx = cell;
        slot->tileID = tileID;
        return WorldNatureObject::pool().GetItem(std::move(slot));
    };

    const struct {
        int tileID;
        float lowest, highest;
    } heights[] = {{101, 2, 2}, {102, 2, 10}, {103, 4, 6}, {104, 0.001f, 0.001f}, {1170, 0.001f, 0.001f}, {732, 0, 0}};
    for (const auto& [tileID, lowest, highest] : heights) {
        // Drawn anew at each binding.
        for (int binding = 0; binding < 20; ++binding) {
            const auto nature = bind(tileID);
            nature->InstanceGObj();
            ASSERT_TRUE(nature->ObjTrans()) << tileID;
            const float height = nature->ObjTrans()->Position().y - ground;
            EXPECT_GE(height, lowest - 1e-5f) << tileID;
            EXPECT_LE(height, highest + 1e-5f) << tileID;
            WorldNatureObject::pool().RecoverItem(nature);
        }
    }

    for (const int id : ids) {
        const bool inRange =
            id == 718 || id == 731 || id == 1014 || id == 1052 || id == 1082 || id == 1170 || id == 1302 || id == 1303;
        const auto nature = bind(id);
        EXPECT_EQ(nature->IsMapTile(), inRange || id == 732) << id;
        WorldNatureObject::pool().RecoverItem(nature);
    }
}

TEST_F(WorldScene, AnObjectsStateWordHasItsShieldFireAndSmokeBits) {
    Enter("");
    for (const auto& [state, shield, fire, smoke] : {std::tuple{0, false, false, false},
                                                     {1, true, false, false},
                                                     {2, false, true, false},
                                                     {32, false, false, true},
                                                     {35, true, true, true},
                                                     {28, false, false, false}}) {
        EXPECT_EQ(WorldObjectBase::IsShield(state), shield) << state;
        EXPECT_EQ(WorldObjectBase::IsFire(state), fire) << state;
        EXPECT_EQ(WorldObjectBase::IsSmoke(state), smoke) << state;
    }
    EXPECT_EQ(WorldObjectBase::GetTypeName(0), "Defalut");
    EXPECT_EQ(WorldObjectBase::GetTypeName(1), "Defalut");
    EXPECT_EQ(WorldObjectBase::GetNameType("WorldMarchObject"), WorldMarchObjectType);
    EXPECT_EQ(WorldObjectBase::GetNameType("Defalut"), Unknow);
}

// The sample's regions are blocks of 30 columns by 15 rows, and each cell whose lower left or lower right neighbour
// lies in another block has that side flagged.
TEST_F(WorldScene, RegionEdgesStandOnTheFlaggedSidesOfTheCellsInTheWindow) {
    Run(kEdgesOn);
    Enter("");
    const std::optional<Data::WorldAreaEdgeEffectConfig> table = EdgeTable();
    using enum Data::WORLD_AREA_EDGE_TYPE;
    const Handle<Transform> root = OuterCityMgr::Instance()->ObjsRootNodeTrans()->Parent()->Find("AreaEffectEffect");
    ASSERT_TRUE(root);
    // Where each flagged side's effect stands, by the side, and in what order they were placed.
    const auto placed = [&](float leftTurn = 315) {
        std::vector<std::pair<int, Data::WORLD_AREA_EDGE_TYPE>> sides;
        for (const auto& effect : root->Children()) {
            if (!effect->Owner().ActiveSelf()) continue;
            const bool left = effect->Position().x - std::round(effect->Position().x) < 0;
            const auto side = left ? LEFT_BOTTOM : RIGHT_BOTTOM;
            const int cell =
                WorldTool::WorldPosToIdx(effect->Position() - Vector3(left ? -0.25f : 0.25f, 0.1f, -0.25f));
            EXPECT_TRUE(Testing::Near(effect->Position(),
                                      WorldTool::IdxToWorldPos(cell) + Vector3(left ? -0.25f : 0.25f, 0.1f, -0.25f)));
            EXPECT_NEAR(effect->EulerAngles().y, left ? leftTurn : 45, 0.01f);
            EXPECT_TRUE(table->IsEdgeShow(cell, side)) << cell << (left ? " left" : " right");
            sides.emplace_back(cell, side);
        }
        return sides;
    };
    const int home = OuterCityMgr::Instance()->CurCenterTileIdx();
    const auto first = placed();
    // Round the middle of the window, every flagged side has its effect, the left one first.
    for (int row = -2; row <= 2; ++row) {
        for (int column = -6; column <= 6; ++column) {
            const int cell = home + column + row * WorldTool::numberTilesX;
            const auto left = std::ranges::find(first, std::pair{cell, LEFT_BOTTOM});
            const auto right = std::ranges::find(first, std::pair{cell, RIGHT_BOTTOM});
            EXPECT_EQ(left != first.end(), table->IsEdgeShow(cell, LEFT_BOTTOM)) << column << ", " << row;
            EXPECT_EQ(right != first.end(), table->IsEdgeShow(cell, RIGHT_BOTTOM)) << column << ", " << row;
            if (left != first.end() && right != first.end()) {
                EXPECT_LT(left - first.begin(), right - first.begin());
            }
        }
    }
    ASSERT_FALSE(first.empty()) << "the castle stands by a region's corner";

    // Cells that leave the window give theirs back, and those that enter take them again.
    const auto pan = [&](float east) {
        Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
        camera.SetPosition(camera.Position() + Vector3(east, 0, 0));
        Run("Driver.Frames(30)");
    };
    pan(60);
    const size_t made = root->ChildCount();
    pan(-60);
    EXPECT_EQ(placed().size(), first.size());
    EXPECT_EQ(root->ChildCount(), made) << "what went idle is used again";

    // A side registered again takes the place of the old: its effects go, and the cells that enter have the new one.
    Run(R"(local config = GameFramework.OuterCityAreaEdgeEffectConfig.New()
           config.resID = 2100001
           config.position = Vector3.New(-0.25, 0.1, -0.25)
           config.rotation = Vector3.New(0, -90, 0)
           LuaHelper.AddAreaEdgeEffectConfig(GameFramework.Data.WORLD_AREA_EDGE_TYPE.LEFT_BOTTOM, config))");
    pan(60);
    EXPECT_FALSE(placed(270).empty());

    // Hidden, the effects go out of sight with their root, and come back with it.
    Run("LuaHelper.HideAreaEdgeEffect()");
    EXPECT_FALSE(root->Owner().ActiveSelf());
    Run("LuaHelper.ShowAreaEdgeEffect()");
    EXPECT_TRUE(root->Owner().ActiveSelf());
}

// The table and the effect answer late while another read loads their bundle: the cells that came into the window
// meanwhile have their effects once they have come.
TEST_F(WorldScene, RegionEdgesWhoseTableAndEffectAnswerLateStandOnTheCellsThatCameMeanwhile) {
    Enter("");
    Run(kEdgesOn);
    ResourceLoader::UnloadBundleOnly("prefabs/model/world/map", true);
    ResourceLoader::ReadSimpleRes<ObjectTemplate>(nullptr, "Prefabs/Model/World/map/sea", [](auto&&...) {});
    Run("SwitchEdgesOn() LuaHelper.GoToIdx(LuaHelper.GetCurTileId() + 60)");
    const Handle<Transform> root = OuterCityMgr::Instance()->ObjsRootNodeTrans()->Parent()->Find("AreaEffectEffect");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->ChildCount(), 0u) << "the table and the effect are to come later";
    Run("Driver.Frames(30)");

    const Data::WorldAreaEdgeEffectConfig table = EdgeTable();
    const Vector2 centre = WorldTool::IdxToGirdPos(OuterCityMgr::Instance()->CurCenterTileIdx());
    size_t flagged = 0;
    for (int row = -6; row < 6; ++row) {
        for (int column = -18; column <= 18; ++column) {
            const int cell = WorldTool::GridPosToIdx(Vector2Int(centre) + Vector2Int(column, row));
            for (const auto side :
                 {Data::WORLD_AREA_EDGE_TYPE::LEFT_BOTTOM, Data::WORLD_AREA_EDGE_TYPE::RIGHT_BOTTOM}) {
                flagged += table.IsEdgeShow(cell, side) ? 1 : 0;
            }
        }
    }
    ASSERT_GT(flagged, 0u) << "the window crosses a region's border";
    size_t shown = 0;
    for (const auto& effect : root->Children()) shown += effect->Owner().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, flagged);
}

TEST_F(WorldScene, RegionEdgesWhoseTableIsNoTableShowNoneAndSaySo) {
    Testing::SetMapDataKeys({{"AreaEdgeEffectData_ID_bad", "5006"}});
    Run(kEdgesOn);
    Enter("_bad");
    const std::string problems = m_game.TakeProblems();
    EXPECT_NE(problems.find("could not read"), std::string::npos) << problems;
    EXPECT_NE(problems.find("Config named \"AreaEdgeEffectData_ID\" is error in mapdata_config"), std::string::npos)
        << problems;
    const Handle<Transform> root = OuterCityMgr::Instance()->ObjsRootNodeTrans()->Parent()->Find("AreaEffectEffect");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->ChildCount(), 0u);
}

// The scripts hear of a tap on the map only on what stands under a parent: the map's objects, never a loose one.
TEST_F(WorldScene, ATapTellsTheScriptsOfObjectsUnderAParentOnly) {
    Enter("");
    Run("taps = 0 GameEvent.On(Event.ON_WORLD_SCENE_TAP, function() taps = taps + 1 end)");
    OuterCityMgr& scene = *OuterCityMgr::Instance();
    const Handle<SceneObject> loose = SceneObject::Create("loose");
    scene.OnSceneTap(loose);
    scene.OnSceneTap(nullptr);
    Run("assert(taps == 0, taps)");
    scene.OnSceneTap(SceneObject::Create("placed", scene.ObjsRootNodeTrans()));
    Run("assert(taps == 1, taps)");
    loose->Destroy();
}

// The scene lasts one frame beyond its map, the frame in which it is left, and answers meanwhile as it does without
// one.
TEST_F(WorldScene, TheSceneOutlivesItsMapByTheFrameOfLeavingAndAnswersWithoutIt) {
    Enter("");
    Run("Scenes.Go('city')");
    int withoutMap = 0;
    for (int frame = 0; frame < 300 && OuterCityMgr::Instance(); ++frame) {
        if (!OuterCityMgr::Instance()->outerCityMap) {
            ++withoutMap;
            Run(R"(local scene = LuaHelper.GetOuterCityMgr()
                   assert(scene:GetCurTileId() == -1, scene:GetCurTileId())
                   -- A march id is 64-bit, which the scripts hold boxed.
                   assert(scene.CurCenterTileIdx == 0 and tostring(scene:GetSpeedUpMarchID()) == '0')
                   assert(scene:GetTileValue(5) == 0 and not scene:IsTequArea(5) and not scene:IsBlock(5))
                   assert(scene:GetCurTileIdxInEditor() == -1))");
        }
        Run("Driver.Frames(1)");
    }
    EXPECT_FALSE(OuterCityMgr::Instance());
    EXPECT_EQ(withoutMap, 1);
}

// A shared effect is one per effect and place, counted: a place that differs only in height is another.
TEST_F(WorldScene, ASharedEffectIsOnePerEffectAndPlaceAndGoesWithItsLastRequest) {
    Enter("");
    const auto glows = [] {
        int count = 0;
        for (const auto& child : OuterCityMgr::Instance()->ObjsRootNodeTrans()->Children()) {
            count += child->Name().starts_with("castle_glow");
        }
        return count;
    };
    constexpr int kGlow = 2100001;
    const Vector3 at = WorldTool::IdxToWorldPos(OuterCityMgr::Instance()->CurCenterTileIdx()),
                  above = at + Vector3(0, 0.5f, 0);
    const int before = glows();
    WorldEffect::PlaySington(kGlow, at);
    WorldEffect::PlaySington(kGlow, at);
    WorldEffect::PlaySington(kGlow, above);
    Run("Driver.Frames(2)");
    EXPECT_EQ(glows(), before + 2);
    for (const auto& [place, left] : {std::pair{at, 2}, {at, 1}, {above, 0}}) {
        WorldEffect::RequestDestorySington(kGlow, place);
        Run("Driver.Frames(1)");
        EXPECT_EQ(glows(), before + left);
    }
}

}  // namespace
}  // namespace GameFramework
