#include <functional>

#include <gtest/gtest.h>

#include "client/framework/data/DataManager.h"
#include "client/framework/data/PlayerData.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/map/OuterCityMap.h"
#include "client/world/marks/DrawDragDebug.h"
#include "client/world/units/MarchControl.h"
#include "client/world/units/MarchFightControl.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Engine;

// The map's less travelled roads: effects, the stress test, following, the debug mover, alliance changes.
class WorldTools : public testing::Test {
protected:
    void SetUp() override {
        m_game.LogIn();
        Run("WorldUnits.quiet = true Driver.Visit('world') home = LuaHelper.GetMyCastleIdx()");
    }
    void TearDown() override { EXPECT_EQ(m_game.TakeProblems(), ""); }

    void Run(std::string_view script) { m_game.RunScript(script); }

    Driver::Game m_game{Testing::SampleGame(320, 180)};
};

TEST_F(WorldTools, AnEffectCallsBackBeforeItsEndAndGoesAtIt) {
    Run(R"(local loaded, ended
           LuaHelper.PlayEffectAutoDestory(2100001, home + 2, 0.5, 0.2, function() ended = true end,
                                           function(effect) loaded = effect end)
           assert(loaded and not Runtime.IsNull(loaded), "loaded at once")
           Driver.Frames(8)
           assert(not ended, "not yet")
           Driver.Frames(4)
           assert(ended, "0.2 s before its end")
           Driver.Frames(6)
           assert(Runtime.IsNull(loaded), "gone after its life")
           LuaHelper.PlayEffectAutoDestory(987654, home, 1, 0))");
}

// A script whose load callback fails still hears of the effect's end, which the same call asked for.
TEST_F(WorldTools, AnEffectWhoseLoadAScriptFailsToHearStillCallsBackBeforeItsEnd) {
    Run(R"(local ended
           local fine, failure = pcall(LuaHelper.PlayEffectAutoDestory, 2100001, home + 2, 0.3, 0.1,
                                       function() ended = true end, function() error("the scripts fail") end)
           assert(not fine and failure:find("the scripts fail"), tostring(failure))
           Driver.Frames(10)
           assert(ended, "no end"))");
}

// Scripts read the scene's map, world data and view, and cannot take them from it: without its view the next entry
// would crash, and a map dropped unseen would stand uncleared in the scenes after it.
TEST_F(WorldTools, TheScenesOwnPartsAreReadOnly) {
    Run(R"(local scene = LuaHelper.GetOuterCityMgr()
           for _, part in ipairs({ "outerCityMap", "dataMgr", "visionMgr" }) do
               assert(scene[part], part)
               assert(not pcall(function() scene[part] = nil end), part .. " was set")
               assert(scene[part], part .. " is gone")
           end
           Driver.Visit("city")
           Driver.Visit("world")
           assert(LuaHelper.GetOuterCityMgr().outerCityMap))");
}

TEST_F(WorldTools, TheStressTestHandsOutMarchesAndTakesThemBack) {
    Run(R"(local x, y = LuaHelper.GetGridPosition(home)
           LuaHelper.WorldMarchPressTest(x, y, 6, 4000, 8)
           -- The six read one model, and the reads that come while the first still loads it answer frames later.
           Driver.Until(function() return #WorldUnits.marches >= 6 end, "the marches")
           assert(#WorldUnits.marches == 6, "marches: " .. #WorldUnits.marches)
           LuaHelper.CancleMarchPress()
           Driver.Frames(2)
           assert(#WorldUnits.marches == 0))");
}

/// How many marches stand anywhere, active or not.
int MarchesStanding() {
    int count = 0;
    const std::function<void(const Transform&)> visit = [&](const Transform& node) {
        count += static_cast<bool>(node.Owner().GetComponent<MarchControl>());
        for (const Handle<Transform>& child : node.Children()) visit(*child);
    };
    for (const Handle<SceneObject>& root : Scene::Roots()) visit(root->GetTransform());
    return count;
}

// Each march of the stress test has its id, and its word comes again: marching, taken back, or marching once more
// with a route of its own. A "synchronous" read answers late while another read loads its bundle, so the word may come
// before the march's first object has. A march stands once, on the route of its last word, and one taken back goes.
TEST_F(WorldTools, AMarchWhoseWordComesAgainBeforeItsObjectStandsOnceOrNotAtAll) {
    Run(Testing::kLateSyncReads);
    Run(R"(local x, y = LuaHelper.GetGridPosition(home)
           LuaHelper.WorldMarchPressTest(x, y, 6, 4000, 8)
           Driver.Frames(2)
           LuaHelper.WorldMarchPressTest(x, y, 6, 4000, 8)
           TimelySyncReads()
           Driver.Frames(40)
           assert(#WorldUnits.marches == 6, "marches: " .. #WorldUnits.marches))");
    EXPECT_EQ(MarchesStanding(), 6);

    Run(Testing::kLateSyncReads);
    Run(R"(LuaHelper.CancleMarchPress()
           local x, y = LuaHelper.GetGridPosition(home)
           LuaHelper.WorldMarchPressTest(x, y, 3, 4000, 8)
           Driver.Frames(2)
           LuaHelper.CancleMarchPress()
           TimelySyncReads()
           Driver.Frames(40)
           assert(#WorldUnits.marches == 0, "marches: " .. #WorldUnits.marches))");
    EXPECT_EQ(MarchesStanding(), 0) << "taken back before they stood";

    // The same word twice in one frame; then a march that comes again on another route, which replaces it.
    Run(R"(local x, y = LuaHelper.GetGridPosition(home)
           local word = { ID = 41, Source = LuaHelper.GridPosToIdx(x + 5, y), Target = home, StartTime = 0,
                          EndTime = 4000, State = 1, allianceId = 1 }
           GameEvent.OnEvent(Event.WORLD_MARCH_SERVER_DATA_COMING, word)
           GameEvent.OnEvent(Event.WORLD_MARCH_SERVER_DATA_COMING, word)
           Driver.Frames(2)
           assert(#WorldUnits.marches == 1, "marches: " .. #WorldUnits.marches)
           local moved = { ID = 41, Source = LuaHelper.GridPosToIdx(x, y + 5), Target = home, StartTime = 0,
                           EndTime = 4000, State = 1, allianceId = 1 }
           GameEvent.OnEvent(Event.WORLD_MARCH_SERVER_DATA_COMING, moved)
           Driver.Frames(2)
           assert(#WorldUnits.marches == 1, "marches: " .. #WorldUnits.marches)
           local from, start = WorldUnits.marches[1].from, LuaHelper.IdxToWorldPos(moved.Source)
           assert(math.abs(from.x - start.x) + math.abs(from.z - start.z) < 0.01, "on its new route"))");
    EXPECT_EQ(MarchesStanding(), 1);
    Run(R"(GameEvent.OnEvent(Event.WORLD_MARCH_SERVER_DATA_COMING, { ID = 41, State = 6 })
           GameEvent.OnEvent(Event.WORLD_MARCH_SERVER_DATA_COMING, { ID = 41, State = 6 })
           GameEvent.OnEvent(Event.WORLD_MARCH_SERVER_DATA_COMING, { ID = 42, State = 6 })
           Driver.Frames(2)
           assert(#WorldUnits.marches == 0))");
    EXPECT_EQ(MarchesStanding(), 0);
}

TEST_F(WorldTools, TheCameraFollowsAFocusUntilItIsLetGo) {
    Run(R"(local root = LuaHelper.GetWorldNodeRoot()
           local walker = Engine.SceneObject.New("walker", root)
           walker.transform.position = LuaHelper.IdxToWorldPos(home)
           LuaHelper.FocusOn(walker)
           for step = 1, 30 do
               walker.transform.position = walker.transform.position + Vector3.New(0.2, 0, 0)
               Driver.Frames(1)
           end
           Driver.Frames(10)
           local followed = LuaHelper.GetCurTileId()
           assert(GameFramework.WorldTool.CalcIdxDistance(followed, GameFramework.WorldTool.WorldPosToIdx(walker.transform.position)) <= 2,
                  "the camera looks at the walker")
           LuaHelper.CancleFocus()
           walker.transform.position = walker.transform.position + Vector3.New(6, 0, 0)
           Driver.Frames(10)
           assert(LuaHelper.GetCurTileId() == followed, "and stays once let go"))");
}

TEST_F(WorldTools, TheDebugMoverAndAnAllianceChangeRunClean) {
    const auto mover = SceneObject::Create("mover")->AddComponent<DrawDragDebug>();
    mover->isRunUpdate = true;
    mover->Init();
    const Vector3 start = mover->GetTransform().Position();
    Run("Driver.Frames(30)");
    // (end - start) / 30 s / 30 frames a second, for thirty frames.
    EXPECT_NEAR(mover->GetTransform().Position().z - start.z, -400.0f / 30, 0.5f);

    const auto area = [](int centre, int64_t alliance) {
        auto cells = WorldTool::CreateArea(centre, 3, true);
        for (auto& cell : cells) cell.belongAlliance = alliance;
        OuterCityMgr::Instance()->outerCityMap->DrawMapArea(centre, 3, alliance, cells, false);
    };
    const int home = OuterCityMgr::Instance()->CurCenterTileIdx();
    area(home, 4);
    area(home + 6, 5);
    DataManager::Instance()->m_playerData->SetAllianceId(5);
    Run("Driver.Frames(2)");
    DataManager::Instance()->m_playerData->SetAllianceId(4);
    Run("Driver.Frames(2)");

    // In edit mode a square of marks can be shown anywhere.
    Run(R"(LuaHelper.SetOuterCityEditMode(true, "3;2;1;2")
           local x, y = LuaHelper.GetGridPosition(home + 4)
           LuaHelper.ShowMultiGrid(Vector2.New(x, y), 2)
           Driver.Frames(2)
           LuaHelper.SetOuterCityEditMode(false, ""))");
}

}  // namespace
}  // namespace GameFramework
