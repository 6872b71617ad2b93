#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/data/records/CityRecords.h"
#include "client/maincity/CitySceneFactory.h"
#include "client/maincity/MainCityMgr.h"
#include "client/maincity/instancing/MainCityBuildingRenderManager.h"
#include "client/maincity/instancing/MainCityDynamicRender.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/journey/Journey.h"

// The city entered and left at every moment: what it was asked for as it went is answered, and what it held goes.
namespace {

using namespace Engine;
using namespace GameFramework;
using namespace Testing;

/// Gives the sample city's third zone `scenery` in every state, for as long as it lives: the sample's city has no
/// zones.
class ZoneScenery {
public:
    explicit ZoneScenery(const std::string& scenery) : m_zones(MainCityMgr::Instance()->SceneSettings()->outSceneObjs) {
        m_sample = m_zones;
        if (m_zones.size() < kThird + kStates) m_zones.resize(kThird + kStates);
        for (size_t slot = kThird; slot < kThird + kStates; ++slot)
            m_zones[slot] = Data::scene_item{.objName_Path = scenery};
        // Its bundle is on its way for another read, so the zone's "synchronous" read of it answers late.
        Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<SceneObject>(
            nullptr, scenery, [](Handle<SceneObject> instance, int) { Destroy(instance); });
    }
    ~ZoneScenery() { m_zones = m_sample; }

private:
    static constexpr size_t kStates = CitySceneFactory::ZONE_STATE_COUNT, kThird = 2 * kStates;
    std::vector<std::optional<Data::scene_item>>& m_zones;
    std::vector<std::optional<Data::scene_item>> m_sample;
};

constexpr const char* kRockyScenery = "Prefabs/Model/World/Desertland/dune_rocks";

// The scripts place a zone's scenery and wait for its callback. Scenery that has not come when the city is left, or
// when the zone is cleared, is not placed, but the callback still comes, with no anchor: its read went with the
// scenery's renderer, and the scripts waited for good.
TEST(CityVisits, AZoneWhoseSceneryIsOnItsWayCallsBackWhenTheCityIsLeftOrTheZoneCleared) {
    Driver::Game game(SampleGame(480, 270));
    game.LogIn();
    game.Visit("city");
    const Handle<Transform> placed = MainCityMgr::Instance()->cityRoot->GetTransform().Find("unlockCityArea");
    const int camps = placed->ChildCount();
    {
        const ZoneScenery zone("Prefabs/Model/World/Desertland/dune_rocks");
        // The map, entered without a loading window, leaves the city at once.
        game.RunScript(R"(
            heard = {}
            LuaHelper.RefreshZoneMonster(3, 0, 0, 0, function(anchor) table.insert(heard, anchor or "none") end)
            assert(#heard == 0, "the scenery came at once")
            LuaHelper.SwitchScene(2, 0, -1))");
        ASSERT_FALSE(MainCityMgr::Instance()->cityLifeRefObject) << "the city was left at once";
        game.WaitFor("the map", [&] { return game.IsInGame(); });
    }
    game.RunScript(R"(
        Driver.Frames(5)
        assert(table.concat(heard, " ") == "none", table.concat(heard, " ")))");
    EXPECT_EQ(placed->ChildCount(), 0);

    game.Visit("city");
    const ZoneScenery zone("Prefabs/Scene/Show/Show_2D");
    game.RunScript(R"(
        heard = {}
        LuaHelper.RefreshZoneMonster(3, 0, 0, 0, function(anchor) table.insert(heard, anchor or "none") end)
        assert(#heard == 0, "the scenery came at once")
        LuaHelper.RefreshZoneMonster(3, 2, 0, 0, function() table.insert(heard, "cleared") end)
        Driver.Frames(5)
        assert(table.concat(heard, " ") == "none cleared", table.concat(heard, " ")))");
    EXPECT_EQ(placed->ChildCount(), camps);
    EXPECT_EQ(game.TakeProblems(), "");
}

// A script may destroy the zone's scenery, through the anchor that its callback got, and place the zone again: the
// scenery is read anew, and the renderer that read the first is given back then, not held until the city is left.
TEST(CityVisits, AZoneSceneryThatAScriptDestroyedGivesBackItsRendererWhenPlacedAgain) {
    Driver::Game game(SampleGame(480, 270));
    game.LogIn();
    game.Visit("city");
    const ZoneScenery zone(kRockyScenery);
    const size_t lent = MainCityBuildingRenderManager::Instance().BusyCount();
    game.RunScript(R"(
        local anchors = {}
        local function place()
            LuaHelper.RefreshZoneMonster(3, 0, 0, 0, function(anchor) table.insert(anchors, anchor) end)
            Driver.Until(function() return #anchors > 0 end, "the zone's scenery")
            return table.remove(anchors)
        end
        for _ = 1, 3 do
            place().sceneObject:Destroy()
            Driver.Frames(2)
        end
        assert(place(), "placed once more"))");
    EXPECT_EQ(MainCityBuildingRenderManager::Instance().BusyCount(), lent + 1) << "the last scenery's alone";
    game.RunScript(R"(
        LuaHelper.RefreshZoneMonster(3, 2, 0, 0, function() end)
        Driver.Frames(2))");
    EXPECT_EQ(MainCityBuildingRenderManager::Instance().BusyCount(), lent);
    EXPECT_EQ(game.TakeProblems(), "");
}

/// A way of leaving the city in the middle of something: what the city is doing, and how it is left.
struct Departure {
    const char* what;
    const char* meanwhile;
    const char* leave;
};

constexpr const char* kAPlayWithTheCamera = R"(
    LuaHelper.LoadMainCityTimeLineWithComplete("Prefabs/Timeline/CityShowcase", function()
        LuaHelper.PlayMainCityTimeLine(function() end, true, false)
    end)
    Driver.Frames(30))";
constexpr const char* kToTheMap = R"(
    Scenes.Go("world")
    Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "world" end, "the map"))";
constexpr const char* kFromUnderTheMap = R"(
    LuaHelper.SwitchScene(2, 1)
    Driver.Until(function() return Scenes.current.type == 2 and Driver.IsInGame() end, "the map over the city")
    Driver.Frames(10)
    LuaHelper.SwitchScene(5, 0)
    Driver.Until(function() return Scenes.current.type == 5 and Driver.IsInGame() end, "the hero"))";

// The next visit looks from where the player last looked at the city, however the city was left. A play that takes the
// camera leaves it where the play ends, for its completion to put back; cut short by leaving, it calls none, and the
// city kept the play's pose as the player's. Before the player has the camera, its first timeline still playing, the
// pose is the timeline's. And the city hidden under the map lends the main camera to the map, whose pose it kept as its
// own when it was left from there. Each time the next visit looked out at a meadow.
TEST(CityVisits, ACityLeftInTheMiddleOfSomethingIsSeenAgainFromWhereThePlayerLookedAtIt) {
    const Departure departures[] = {
        {"in the middle of a play", kAPlayWithTheCamera, kToTheMap},
        {"while its first timeline plays", R"(
            GuideManager.GetPlayFirstTimeLine = function() return true end
            Scenes.Go("world")
            Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "world" end, "the map")
            Scenes.Go("city")
            Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "city" end, "the city")
            GuideManager.GetPlayFirstTimeLine = function() return false end
            Driver.Frames(20))",
         kToTheMap},
        {"from under the map", "", kFromUnderTheMap},
        {"from under the map in the middle of a play", kAPlayWithTheCamera, kFromUnderTheMap},
    };
    for (const Departure& departure : departures) {
        SCOPED_TRACE(departure.what);
        Driver::Game game(SampleGame(480, 270));
        game.LogIn();
        game.Visit("city");
        game.GetPilot().Frames(5);
        const Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
        const Vector3 position = camera.Position(), angles = camera.EulerAngles();
        game.RunScript(departure.meanwhile);
        game.RunScript(departure.leave);
        game.Visit("city");
        EXPECT_LT(glm::distance(camera.Position(), position), 0.01f);
        EXPECT_LT(glm::distance(camera.EulerAngles(), angles), 0.01f);
        EXPECT_EQ(game.TakeProblems(), "");
    }
}

/// Every object under the city's root and under the main camera, which carries its sun light and its snowfall.
size_t CityObjects() {
    const auto city = MainCityMgr::Instance();
    const Handle<Camera> camera = CameraController::Instance().mainCamera();
    return city->rootTrn->GetComponentsInChildren<Component>(true).size() +
           (camera ? camera->Owner().GetComponentsInChildren<Component>(true).size() : 0);
}

// The city left as its entry ends, or a few frames later, while its reads are still on their way, and entered again, is
// built once: what comes for the visit that went is not placed in the next, and nothing of it stays behind.
TEST(CityVisits, ACityLeftWhileItsReadsAreOnTheirWayAndEnteredAgainIsBuiltOnce) {
    Driver::Game game(SampleGame(480, 270));
    game.LogIn();
    game.Visit("city");
    game.GetPilot().Frames(30);
    const size_t objects = CityObjects();
    const size_t batches = MainCityDynamicRender::Instance().Batches().size();
    for (int frames = 0; frames < 5; ++frames) {
        SCOPED_TRACE(frames);
        game.Visit("world");
        // Without a loading window each switch leaves the scene before at once.
        game.RunScript(fmt::format(R"(
            LuaHelper.SwitchScene(1, 0, -1)
            Driver.Until(function() return Driver.IsInGame() end, "the city")
            squaresCame = Engine.SceneObject.Find("SquareData") ~= nil
            Driver.Frames({})
            LuaHelper.SwitchScene(2, 0, -1))",
                                   frames));
        game.WaitFor("the map", [&] { return game.IsInGame(); });
        game.GetPilot().Frames(5);
        // The squares' data is read once the moving nodes have come, after the entry has ended.
        if (frames == 0) game.RunScript(R"(assert(not squaresCame, "the squares' data came with the entry"))");
        ASSERT_FALSE(MainCityMgr::Instance()->cityLifeRefObject) << "the city was not left";
        game.Visit("city");
        game.GetPilot().Frames(30);
        EXPECT_EQ(CityObjects(), objects);
        EXPECT_EQ(MainCityDynamicRender::Instance().Batches().size(), batches);
    }
    EXPECT_EQ(game.TakeProblems(), "");
}
// A renderer given back while its building is still on its way drops the building when it comes: it is neither handed
// on nor left in the scene.
TEST(CityVisits, ARendererGivenBackWhileItsBuildingIsOnItsWayDropsTheBuildingWhenItComes) {
    Driver::Game game(SampleGame(480, 270));
    game.LogIn();
    game.Visit("city");
    const auto rocks = [] {
        return std::ranges::count_if(Scene::Roots(), [](const Handle<SceneObject>& root) {
            return root && root->Name().find("dune_rocks") != std::string::npos;
        });
    };
    // Its bundle is on its way for another read, so the renderer's "synchronous" read answers late.
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<SceneObject>(
        nullptr, kRockyScenery, [](Handle<SceneObject> instance, int) { Destroy(instance); });
    MainCityBuildingRenderManager& renders = MainCityBuildingRenderManager::Instance();
    const std::shared_ptr<IMainCityBuildingRender> render = renders.GetAutoRender(kRockyScenery);
    int handed = 0;
    render->DoLoadSync("late", kRockyScenery, [&handed](Handle<SceneObject>) { ++handed; });
    ASSERT_EQ(handed, 0) << "the building came at once";
    renders.Recycle(render, true);
    game.GetPilot().Frames(30);
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(rocks(), 0);
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
