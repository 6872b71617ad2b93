#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/audio/SoundHost.h"
#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/data/tables/MSPConfigManager.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/data/PlayerData.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/maincity/MainCityTimelineMgr.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/weather/BrightnessManager.h"
#include "client/render/weather/BrightnessSaturationAndContrast.h"
#include "client/render/weather/TextureLerpColor.h"
#include "client/render/weather/WeatherKinds.h"
#include "client/render/weather/WeatherSystem.h"
#include "client/resources/manager/AssetDependentRunTimeTool.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceItem.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldContent.h"
#include "client/world/WorldTool.h"
#include "client/world/map/OuterCityMap.h"
#include "client/world/objects/CommandHub.h"
#include "client/world/objects/WorldNatureObject.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "client/world/pools/WorldGObjPool.h"
#include "client/world/units/AnimalControl.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/gui/controls/Controls.h"
#include "engine/gui/display/StageCamera.h"
#include "engine/gui/widgets/Component.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/TextField.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Image.h"
#include "engine/system/Screen.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Engine;
using namespace Testing;
using Hzn::Framework::Managers::ResourceLoader;
using Hzn::Framework::Managers::ResourceMgr;

/// `heard[id]` lists the arguments of each of the map's events since `Forget()`.
constexpr std::string_view kListen = R"(
    local ids = { 16, 17, 29, 30, 49, 50 }
    function Forget()
        heard = {}
        for _, id in ipairs(ids) do heard[id] = {} end
    end
    Forget()
    for _, id in ipairs(ids) do
        GameEvent.On(id, function(...) table.insert(heard[id], { zoom = LuaHelper.GetCameraControllerCur(), ... }) end)
    end
    home = LuaHelper.GetMyCastleIdx()
    -- Lays a scene of that type over the one shown, or with none takes it away, and waits for what then shows.
    local switches = 0
    GameEvent.On(Event.SCENE_CHANGE, function() switches = switches + 1 end)
    function Over(type, what)
        local before = switches
        if type then LuaHelper.SwitchScene(type, 1) else LuaHelper.UnloadCurScene() end
        Driver.Until(function() return switches > before and Driver.IsInGame() end, what)
    end)";

class WorldMap : public testing::Test {
protected:
    void SetUp() override {
        m_game.LogIn();
        // The land alone: the server's castles would take the place of scenery.
        Run("WorldUnits.quiet = true");
        Run(kListen);
    }
    void TearDown() override { EXPECT_EQ(m_game.TakeProblems(), ""); }

    void Run(std::string_view script) { m_game.RunScript(script); }
    void Pan(float east, float south = 0) {
        Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
        camera.SetPosition(camera.Position() + Vector3(east, 0, -south));
        Run("Driver.Frames(1)");
    }
    /// Of the objects that a buffer of the pool has lent, the positions. Animals wander, so they are left out.
    static std::set<std::pair<float, float>> Shown(std::string_view buffer) {
        std::set<std::pair<float, float>> places;
        for (const auto& object : WorldGObjPool::Instance()->GetBuffer(buffer).rootTrans->Children()) {
            if (object->GetComponent<AnimalControl>()) continue;
            if (const Vector3 at = object->Position(); at.z < 1000) places.emplace(at.x, at.z);
        }
        return places;
    }

    /// The listener tells the sound how far the main camera stands from it, less the map's near distance.
    static void ExpectTheListenerTellsTheCamerasDistance() {
        const CameraController& cameras = CameraController::Instance();
        const float distance =
            glm::distance(cameras.CenterAudio->Position(), cameras.mainCamera()->GetTransform().Position());
        EXPECT_NEAR(Melvane::Sound().Parameter("CameraDistance").value_or(NAN), (distance - 43) * 0.9f, 0.05f);
    }

    Driver::Game m_game{SampleGame(320, 180)};
};

TEST_F(WorldMap, OpensOnATargetAndStreamsAWindowRoundTheCamera) {
    Run(R"(LuaHelper.GoToIdx(home + 4)
           Driver.Until(function() return heard[16][1] end, "the jump")
           assert(#heard[50] == 1 and #heard[50][1][1] == 444 and #heard[50][1][2] == 0)
           assert(#heard[49] == 0 and not LuaHelper.CheckCameraMoveOver())
           Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
           assert(heard[49][1][1] == home + 4 and heard[49][1][2] == true)
           assert(math.abs(heard[16][1].zoom - 28) < 0.01 and math.abs(heard[49][1].zoom - 12) < 0.01)
           Driver.Frames(20)
           assert(LuaHelper.GetCurTileId() == home + 4)
           Forget())");
    const auto scenery = Shown("WorldNatureObject");
    Pan(1.5f);
    Run("assert(#heard[50] == 0)");
    Pan(1.5f, 1);  // Odd columns lie half a cell further south.
    Run("assert(#heard[50] == 1 and #heard[50][1][1] == 36 and #heard[50][1][2] == 36) Driver.Frames(20) Forget()");

    for (int step = 0; step < 10; ++step) Pan(6);
    Run(R"(assert(#heard[49] == 0 and #heard[29] == 1)
           Driver.Frames(20)
           assert(#heard[49] == 1 and heard[49][1][2] == false and #heard[30] == 1))");
    EXPECT_EQ(Shown("MapTiles").size(), 444u);
    EXPECT_EQ(OuterCityMgr::Instance()->outerCityMap->MapRootNode()->ChildCount(), 444 + 1);

    Run(R"(LuaHelper.MoveToIdx(home + 4, { x = 0, y = 0, z = 0 })
           assert(Driver.Until(function() return heard[17][1] end, "the glide")[1] == home + 4))");
    EXPECT_EQ(Shown("WorldNatureObject"), scenery);
}

// The sea under the ground is drawn only over the part of the view where the ground can let it show: round the lake by
// the castle, and beyond the map's edge; in full while the ground is hidden.
TEST(WorldMapSea, TheSeaIsCutToWhereTheGroundLetsItShow) {
    // At the size of the driver's tiles a small picture is a few blocks: this one is cut as a phone's would be.
    Driver::Game game{SampleGame(1280, 720)};
    game.LogIn();
    game.RunScript(R"(WorldUnits.quiet = true
                      LuaHelper.GoToIdx(LuaHelper.GetMyCastleIdx())
                      Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom") Driver.Frames(3))");
    const Handle<SceneObject> sea = Scene::Find("sea/sea");
    ASSERT_TRUE(sea);
    const Handle<Renderer> surface = sea->GetComponent<Renderer>();
    const Handle<Camera> camera = Camera::Main();
    const auto inside = [](const Rect& cut, const Vector3& point) {
        return cut.x <= point.x && point.x <= cut.x + cut.width && cut.y <= point.y && point.y <= cut.y + cut.height;
    };
    // The lake lies some five to ten cells east of the castle.
    const Vector3 home = WorldTool::IdxToWorldPos(OuterCityMgr::Instance()->CurCenterTileIdx());
    const Vector3 lake = camera->WorldToViewportPoint(home + Vector3(5, 0, -1));
    const Vector3 meadow = camera->WorldToViewportPoint(home + Vector3(-4, 0, 0));
    ASSERT_TRUE(lake.x < 1 && meadow.x > 0) << lake.x << " " << lake.y << " " << meadow.x << " " << meadow.y;
    const std::optional<Rect> cut = surface->Scissor();
    ASSERT_TRUE(cut);
    EXPECT_TRUE(inside(*cut, lake));
    EXPECT_FALSE(inside(*cut, meadow));

    const Handle<Transform> ground = WorldGObjPool::Instance()->GetBuffer("MapTiles").rootTrans;
    ground->Owner().SetActive(false);
    game.RunScript("Driver.Frames(1)");
    EXPECT_FALSE(surface->Scissor());
    ground->Owner().SetActive(true);
    // Turned or raised, the ground's quads no longer lie on their cells: the sea is drawn whole until they do again.
    for (const auto& [angles, position] : {std::pair{Vector3(0, 20, 0), Vector3()}, {Vector3(), Vector3(0, 1, 0)}}) {
        ground->SetLocalEulerAngles(angles);
        ground->SetLocalPosition(position);
        game.RunScript("Driver.Frames(1)");
        EXPECT_FALSE(surface->Scissor());
        ground->SetLocalEulerAngles({});
        ground->SetLocalPosition({});
        game.RunScript("Driver.Frames(1)");
        EXPECT_TRUE(surface->Scissor());
    }

    // Beyond the map's west edge there is no ground.
    game.RunScript(R"(LuaHelper.GoToIdx(LuaHelper.GridPosToIdx(1, 360))
           Driver.Until(LuaHelper.CheckCameraMoveOver, "the jump") Driver.Frames(3))");
    const Vector3 edge = WorldTool::IdxToWorldPos(OuterCityMgr::Instance()->CurCenterTileIdx());
    const Vector3 beyond = camera->WorldToViewportPoint(Vector3(-3, 0, edge.z));
    ASSERT_TRUE(beyond.x > 0 && beyond.x < 1);
    EXPECT_TRUE(!surface->Scissor() || inside(*surface->Scissor(), beyond));
    EXPECT_EQ(game.TakeProblems(), "");
}

// A map whose first jump does not zoom in from above gives the player the camera at once, and the listener tells the
// sound how far off the camera is, as after the zoom.
TEST_F(WorldMap, AFirstJumpThatDoesNotZoomGivesTheCameraAndTheListenerAtOnce) {
    SetMapDataKeys({{"FIRST_MOVE_OPEN", "0"}});
    Run(R"(LuaHelper.GoToIdx(home + 4)
           Driver.Until(function() return heard[16][1] end, "the jump")
           assert(LuaHelper.CheckCameraMoveOver() and heard[49][1][1] == home + 4))");
    const CameraController& cameras = CameraController::Instance();
    EXPECT_TRUE(cameras.TouchCameraEnabled());
    Run("Driver.Frames(3)");
    ExpectTheListenerTellsTheCamerasDistance();
}

// The city laid over the map has the listener tell the distance of its own camera, and stops it when it goes: the map
// shown again has it tell that of the map's camera.
TEST_F(WorldMap, TheMapShownAgainFromUnderTheCityHasTheListenerTellTheCamerasDistance) {
    m_game.Visit("world");
    Run(R"(Over(1, "the city")
           Driver.Frames(60)
           Over(nil, "the map again")
           Driver.Frames(30))");
    const CameraController& cameras = CameraController::Instance();
    const Pannix::TouchCameraRig& rig = *cameras.TouchCamera;
    const Vector3 ground = rig.GetWorldPosByCameraPos(rig.GetTransform().Position());
    EXPECT_LT(glm::distance(cameras.CenterAudio->Position(), Vector3(ground.x, 0, ground.z)), 0.01f);
    ExpectTheListenerTellsTheCamerasDistance();
}

// A zoom step that the wheel began in the city laid over the map held the city's ground under the wheel: going on once
// the map showed again, it threw the map's camera towards where that ground would lie, by the map's corner.
TEST_F(WorldMap, AZoomStepBegunInTheCityLaidOverTheMapIsOverWhenTheMapShows) {
    m_game.Visit("world");
    Run(R"(Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
           Driver.Frames(10)
           local before = LuaHelper.GetCurTileId()
           Over(1, "the city")
           Driver.Frames(60)
           Driver.Native.Wheel(160, 90, 1)
           Driver.Frames(2)
           Over(nil, "the map again")
           Driver.Frames(30)
           assert(LuaHelper.GetCurTileId() == before, LuaHelper.GetCurTileId() - before)
           local zoom = LuaHelper.GetCameraControllerCur()
           assert(math.abs(zoom - 12) < 0.01, "a zoom of " .. zoom))");
}

// The counts of the window's events and the view's requests as the camera is dragged, rests, jumps far and glides
// nowhere.
TEST_F(WorldMap, TheWindowAndTheViewAreToldOfEachCellOnceAndAsTheCameraComesToRest) {
    Run(R"(seq = {}
           for _, id in ipairs({ 17, 24, 48, 49, 50 }) do
               GameEvent.On(id, function(...) table.insert(seq, { id = id, ... }) end)
           end
           local function Of(id)
               local found = {}
               for _, each in ipairs(seq) do if each.id == id then table.insert(found, each) end end
               return found
           end
           LuaHelper.GoToIdx(home + 4)
           Driver.Until(function() return heard[16][1] end, "the jump")
           local first = Of(48)
           assert(#first == 1 and #first[1][1] == 0 and first[1][2] == 0, "the first window lets go of nothing")
           Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
           Driver.Frames(20)
           Events = Of)");
    Run("seq = {} Forget()");
    Pan(1.5f);
    Run(R"(local moved = Events(24)
           assert(#moved == 1 and moved[1][1] == LuaHelper.GetCurTileId() and moved[1][1] ~= home + 4, #moved)
           assert(#Events(50) == 0 and #Events(48) == 0)
           Driver.Frames(20)
           local asked = Events(49)
           assert(#asked == 1 and asked[1][1] == LuaHelper.GetCurTileId() and asked[1][2] == false, #asked)
           Driver.Frames(30)
           assert(#Events(49) == 1, "a camera resting on one cell asks for its view once"))");

    // Forty columns on, no cell of the old window is in the new one.
    Run(R"(seq = {}
           local far = LuaHelper.GetCurTileId() + 40
           LuaHelper.GoToIdx(far)
           Driver.Until(function() return #Events(48) > 0 end, "the far window")
           local window, left = Events(50)[1], Events(48)[1]
           assert(#window[1] == 444 and #window[2] == 444, #window[1] .. " came, " .. #window[2] .. " went")
           assert(#left[1] == 444 and left[2] == 444, left[2])
           Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
           Driver.Frames(20))");

    // A glide to the cell looked at asks for its view, forced, and ends where the camera stands.
    const Vector3 before = CameraController::Instance().TouchCamera->GetTransform().Position();
    Run(R"(seq = {}
           local here = LuaHelper.GetCurTileId()
           LuaHelper.MoveToIdx(here, { x = 0, y = 0, z = 0 })
           Driver.Until(function() return #Events(17) > 0 end, "the glide")
           local asked = Events(49)
           assert(#asked == 1 and asked[1][1] == here and asked[1][2] == true, #asked)
           local order = {}
           for _, each in ipairs(seq) do if each.id == 49 or each.id == 17 then table.insert(order, each.id) end end
           assert(order[1] == 49 and order[#order] == 17 and Events(17)[1][1] == here))");
    const Vector3 after = CameraController::Instance().TouchCamera->GetTransform().Position();
    EXPECT_LT(glm::distance(before, after), 0.01f);
}

// The cell that the map follows is the one under the middle of the picture also after a zoom that no gesture made: a
// script's, or the spring back into a range that a script narrowed. Neither tells the map of it.
TEST_F(WorldMap, TheCellLookedAtIsTheOneInTheMiddleAfterAZoomThatNoGestureMade) {
    m_game.Visit("world");
    Pannix::TouchCameraRig& rig = *CameraController::Instance().TouchCamera;
    const OuterCityMap& map = *OuterCityMgr::Instance()->outerCityMap;
    const auto inTheMiddle = [&rig] {
        return WorldTool::WorldPosToIdx(rig.GetWorldPosByCameraPos(rig.GetTransform().Position()));
    };
    ASSERT_EQ(map.CurTileIdx(), inTheMiddle());

    Run("LuaHelper.SetCameraControllerCur(6) Driver.Frames(2)");
    EXPECT_EQ(map.CurTileIdx(), inTheMiddle()) << "zoomed in by a script";
    Run("LuaHelper.SetCameraControllerCur(13) LuaHelper.SetCameraControllerMax(8) Driver.Frames(60)");
    ASSERT_NEAR(rig.CamZoom(), 8, 0.01f);
    EXPECT_EQ(map.CurTileIdx(), inTheMiddle()) << "sprung back to the nearer limit";
    Pan(0.5f, 3);
    EXPECT_EQ(map.CurTileIdx(), inTheMiddle()) << "dragged on from there";
    Run("LuaHelper.SetCameraControllerMax(14) Driver.Frames(20)");
}

// A story whose camera turns away from the north still has the map follow the ground in the middle of the picture, and
// tell the scripts of the cell there. It followed the ground some four units beside it, where a camera looking north
// from there would look. The story places the camera late in each frame, and the map follows where it stood.
TEST_F(WorldMap, TheCellLookedAtIsTheOneInTheMiddleOfAStorysTurnedCamera) {
    m_game.Visit("world");
    Run(R"(Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
           World.PlayHerald(function() heraldOver = true end))");
    const Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
    const OuterCityMap& map = *OuterCityMgr::Instance()->outerCityMap;
    int turned = 0;
    for (int frame = 0; frame < 180 && MainCityTimelineMgr::Instance().IsPlayIng(); ++frame) {
        const Vector3 at = camera.Position(), forward = camera.Forward();
        const float heading = camera.LocalEulerAngles().y;
        m_game.GetPilot().Frames(1);
        if (std::min(heading, 360 - heading) < 10) continue;
        ++turned;
        SCOPED_TRACE(fmt::format("{:.1f} degrees from the north", heading));
        EXPECT_EQ(map.CurTileIdx(), WorldTool::WorldPosToIdx(at + forward * (at.y / -forward.y)));
    }
    EXPECT_GT(turned, 30) << "the story's camera turns";
    Run(R"(Driver.Until(function() return heraldOver end, "the herald's end"))");
}

// A map that opens beside its corner streams the corner cell with the rest of its first window, though no window came
// before it.
TEST_F(WorldMap, TheFirstWindowBesideTheMapsCornerHasTheCornerCell) {
    Run(R"(LuaHelper.GoToIdx(1)
           Driver.Until(function() return heard[16][1] end, "the jump")
           local added, corner = heard[50][1][1], false
           for _, cell in ipairs(added) do corner = corner or cell == 0 end
           assert(#added == 444 and corner, #added .. " cells came, the corner " .. (corner and "among them" or "not")))");
    const auto& map = *OuterCityMgr::Instance()->outerCityMap;
    if (map.GetTileIDByIdx(0, true) != 0) {
        EXPECT_TRUE(Shown("MapTiles").contains({0.0f, 0.0f}));
    }
}

// Event 43 is the one moment before the first window, so that is where the scripts switch the region edges on: the
// placer made then stands under the scene, and is gone with the map.
TEST_F(WorldMap, RegionEdgesSwitchedOnAsTheMapIsMadeStandUnderTheScene) {
    Run("GameEvent.On(43, function() LuaHelper.InitAreaEdgeEffect(true) LuaHelper.ShowAreaEdgeEffect() end)");
    m_game.Visit("world");
    const Handle<Transform> scene = OuterCityMgr::Instance()->ObjsRootNodeTrans()->Parent();
    const Handle<Transform> edges = scene->Find("AreaEffectEffect");
    ASSERT_TRUE(edges);
    EXPECT_TRUE(edges->Owner().ActiveInHierarchy());
    m_game.Visit("city");
    EXPECT_FALSE(edges);
}

// The scripts hear of the map as it is made, before its set-up. A jump or a glide that they ask for then is made once
// the map is set up, and tells of itself as any other does.
TEST_F(WorldMap, AJumpOrAGlideAskedForAsTheMapIsMadeIsMadeOnceItIsSetUp) {
    Run(R"(GameEvent.On(43, function() LuaHelper.GetOuterCityMgr():GoToTileIdx(home + 6) end)
           Scenes.Go("world")
           assert(Driver.Until(function() return heard[16][1] end, "the jump")[1] == home + 6)
           Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
           Driver.Frames(5)
           assert(LuaHelper.GetCurTileId() == home + 6, LuaHelper.GetCurTileId())
           Scenes.Go("city")
           Driver.Until(function() return not LuaHelper.GetOuterCityMgr() end, "the city")
           Forget()
           GameEvent.On(43, function() LuaHelper.MoveToIdx(home + 4, Vector3.New(0, 0, 0)) end)
           Scenes.Go("world")
           assert(Driver.Until(function() return heard[17][1] end, "the glide")[1] == home + 4)
           Driver.Frames(5)
           assert(LuaHelper.GetCurTileId() == home + 4, LuaHelper.GetCurTileId()))");
}

// A jump or a glide asked for while the camera moves takes over from the move under way, rather than run beside it:
// the camera ends where it was sent last, the player has it back only then, and only that move tells of its end.
TEST_F(WorldMap, AMoveAskedForDuringAnotherTakesOverFromIt) {
    const CameraController& camera = CameraController::Instance();
    Run(R"(zero = Vector3.New(0, 0, 0)
           Scenes.Go("world")
           Driver.Until(function() return heard[16][1] end, "the first jump")
           Driver.Frames(15)
           Forget()
           LuaHelper.GoToIdx(home + 40)
           Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
           Driver.Frames(30)
           assert(LuaHelper.GetCurTileId() == home + 40, LuaHelper.GetCurTileId() - home)
           assert(#heard[49] == 1, #heard[49] .. " requests")
           assert(heard[49][1][1] == home + 40 and math.abs(heard[49][1].zoom - 12) < 0.01, heard[49][1].zoom)

           Forget()
           LuaHelper.MoveToIdx(home + 120, zero)
           Driver.Frames(20)
           LuaHelper.MoveToIdx(home, zero)
           GameEvent.On(24, function(cell) overtaken = overtaken or cell == home + 120 end)
           Driver.Frames(30))");
    EXPECT_FALSE(camera.TouchCameraEnabled()) << "the second glide is still under way";
    Run(R"(Driver.Until(function() return heard[17][1] end, "the second glide")
           Driver.Frames(20)
           assert(#heard[17] == 1 and heard[17][1][1] == home, #heard[17] .. " ends")
           assert(LuaHelper.GetCurTileId() == home, LuaHelper.GetCurTileId() - home)
           assert(not overtaken, "the camera went back to where the first glide was heading")

           Forget()
           LuaHelper.MoveToIdx(home + 120, zero)
           Driver.Frames(20)
           LuaHelper.GoToIdx(home - 40)
           Driver.Frames(60)
           assert(LuaHelper.GetCurTileId() == home - 40, LuaHelper.GetCurTileId() - home)
           assert(#heard[16] == 1 and #heard[17] == 0, #heard[17] .. " glides told of their end"))");
    EXPECT_TRUE(camera.TouchCameraEnabled());
}

// A jump made while a gesture still moves the camera lands where it was asked to, and stays: the wheel's zoom step, a
// fling and a drag whose finger is still down would each carry the camera back towards where they began.
TEST_F(WorldMap, AJumpMadeWhileAGestureStillMovesTheCameraStaysWhereItWent) {
    m_game.Visit("world");
    Run(R"(Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
           Driver.Frames(10)
           local Native = Driver.Native
           for _, gesture in ipairs({
               { "the wheel's zoom step", function() Native.Wheel(160, 90, 1) end, 3 },
               { "a fling", function() Native.Drag(240, 90, 80, 90, 3) end, 6 },
               { "a drag", function() Native.Drag(240, 90, 80, 90, 12) end, 4 },
           }) do
               local name, start, frames = unpack(gesture)
               local target = LuaHelper.GetCurTileId() + 60
               start()
               Driver.Frames(frames)
               LuaHelper.GoToIdx(target)
               Driver.Frames(30)
               assert(LuaHelper.GetCurTileId() == target, name .. ": " .. LuaHelper.GetCurTileId() - target)
               local zoom = LuaHelper.GetCameraControllerCur()
               assert(math.abs(zoom - 12) < 0.01, name .. ": a zoom of " .. zoom)
               Driver.Until(Native.IsIdle)
               Driver.Frames(10)
           end)");
}

// A script that hears of the cells streamed in by a jump may jump on at once. The view that the scripts then ask about
// is the one round the cell jumped to last, as the streamed window is.
// A battle entered over the map stops whatever moves the main camera, unfinished. A jump or a glide of the map that it
// cuts short is over where it stands: the map follows the camera again once it shows, and the player has the camera.
TEST_F(WorldMap, AMoveCutShortByABattleOverTheMapLeavesTheMapFollowingTheCamera) {
    const CameraController& camera = CameraController::Instance();
    Run(R"(changes = 0
           GameEvent.On(Event.SCENE_CHANGE, function() changes = changes + 1 end)
           function OverABattle()
               local before = changes
               LuaHelper.SwitchScene(4, 1)
               Driver.Until(function() return changes > before end, "the battle")
               LuaHelper.UnloadCurScene()
               Driver.Until(function() return changes > before + 1 end, "the map again")
               Driver.Frames(5)
           end
           Scenes.Go("world")
           Driver.Until(function() return heard[16][1] end, "the first jump")
           OverABattle()
           assert(LuaHelper.CheckCameraMoveOver(), "the first jump is over")
           Forget())");
    EXPECT_TRUE(camera.TouchCameraEnabled()) << "after the first jump";
    Pan(6);
    Run(R"(assert(#heard[50] == 1, "the window follows the camera")
           Forget()
           LuaHelper.MoveToIdx(home + 120, Vector3.New(0, 0, 0))
           Driver.Frames(2)
           OverABattle()
           assert(#heard[17] == 0, "cut short, the glide tells of no end")
           Forget())");
    EXPECT_TRUE(camera.TouchCameraEnabled()) << "after the glide";
    Pan(6);
    Run(R"(assert(#heard[50] == 1, "the window follows the camera")
           LuaHelper.MoveToIdx(home, Vector3.New(0, 0, 0))
           assert(Driver.Until(function() return heard[17][1] end, "the next glide")[1] == home))");
}

// A glide under way when the city is laid over the map stands still with the map: it moves not the city's camera, and
// tells the scripts of no cell nor of its end while the city is up. Shown again, the map glides on from where it stood
// and the glide ends where it was asked to, once, as it would have without the city.
TEST_F(WorldMap, AGlideUnderWayWhenTheCityIsLaidOverTheMapGoesOnWhenTheMapShows) {
    Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
    Run(R"(Scenes.Go("world")
           Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
           Driver.Frames(20)
           LuaHelper.MoveToIdx(home + 120, Vector3.New(0, 0, 0))
           Driver.Frames(5)
           Over(1, "the city")
           Forget())");
    const Vector3 city = camera.Position();
    Run(R"(Driver.Frames(60)
           for _, id in ipairs { 17, 50 } do assert(#heard[id] == 0, #heard[id] .. " of " .. id .. " over the city") end)");
    EXPECT_EQ(camera.Position(), city) << "the city's camera";
    Run(R"(Over(nil, "the map again")
           local ended = Driver.Until(function() return heard[17][1] end, "the glide's end")
           Driver.Frames(10)
           assert(#heard[17] == 1 and ended[1] == home + 120 and LuaHelper.GetCurTileId() == home + 120))");
    EXPECT_TRUE(CameraController::Instance().TouchCameraEnabled());
}

// A jump or glide that the scripts ask for while the city lies over the map is the map's: made then, it would move
// the city's camera and tell the scripts of world cells under the city, and the map would show again where it was left.
// Each is made when the map shows; the last one asked for wins.
TEST_F(WorldMap, AJumpOrGlideAskedForWhileTheCityLiesOverTheMapIsMadeWhenTheMapShows) {
    Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
    Run(R"(Scenes.Go("world")
           Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
           Driver.Frames(20))");
    struct Case {
        const char* asked;
        int cell;
        int heard;
    };
    for (const Case& move :
         {Case{"LuaHelper.GoToIdx(home + 120)", 120, 16},
          Case{"LuaHelper.MoveToIdx(home + 240, Vector3.New(0, 0, 0))", 240, 17},
          Case{"LuaHelper.MoveToIdx(home + 4, Vector3.New(0, 0, 0)) LuaHelper.GoToIdx(home + 360)", 360, 16}}) {
        SCOPED_TRACE(move.asked);
        Run(R"(Over(1, "the city") Driver.Frames(5) Forget())");
        const Vector3 city = camera.Position();
        Run(std::string(move.asked) + R"( Driver.Frames(60)
            for _, id in ipairs { 16, 17, 49, 50 } do
                assert(#heard[id] == 0, #heard[id] .. " of " .. id .. " over the city")
            end)");
        EXPECT_EQ(camera.Position(), city) << "the city's camera";
        Run(fmt::format(R"(Over(nil, "the map again")
            local ended = Driver.Until(function() return heard[{0}][1] end, "the move")
            Driver.Frames(10)
            assert(#heard[{0}] == 1 and ended[1] == home + {1}, #heard[{0}])
            assert(LuaHelper.GetCurTileId() == home + {1}, LuaHelper.GetCurTileId() - home)
            assert(#heard[16] + #heard[17] == 1 and heard[49][#heard[49]][2] == true))",
                        move.heard, move.cell));
        EXPECT_TRUE(CameraController::Instance().TouchCameraEnabled());
    }
}

// An object that holds the story's node cannot go into it, nor one into a node that the story lacks: the call changes
// nothing. It went on after the engine refused the parent, and put the holder at the origin of its own parent, out of
// its place in the story.
TEST_F(WorldMap, AnObjectThatHoldsTheStorysNodeOrNamesNoneIsNotPutIntoIt) {
    m_game.Visit("world");
    Run(R"(Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom"))");
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    OuterCityMgr& map = *OuterCityMgr::Instance();
    map.LoadTimeLine("Prefabs/Timeline/World/herald", {});
    map.SetTimelinePosition({30, 0, -40});
    const Handle<Transform> top = timelines.GetTimeLineObject("banner/top");
    ASSERT_TRUE(top);
    std::vector<Handle<Transform>> holders;
    for (Handle<Transform> holder = top; holder; holder = holder->Parent()) holders.push_back(holder);
    holders.resize(holders.size() - 1);  // Up to the story's own object.
    for (const Handle<Transform>& holder : holders) {
        SCOPED_TRACE(holder->Name());
        const Vector3 at = holder->LocalPosition();
        const Handle<Transform> parent = holder->Parent();
        map.PutObjIntoNode("banner/top", holder->Owner(), "");
        EXPECT_EQ(holder->LocalPosition(), at);
        EXPECT_EQ(holder->Parent(), parent);
    }
    // A script's path that names no node of the story puts nothing anywhere: the empty one named the story's own
    // object, and the flag went into the story's root at its origin.
    const Handle<SceneObject> flag = SceneObject::Create("flag");
    flag->GetTransform().SetPosition({5, 0, 5});
    for (const char* path : {"", "/", "nowhere"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(timelines.GetTimeLineObject(path));
        map.PutObjIntoNode(path, flag, "");
        EXPECT_FALSE(flag->GetTransform().Parent());
        EXPECT_EQ(flag->GetTransform().Position(), Vector3(5, 0, 5));
    }
    flag->Destroy();
    EXPECT_EQ(m_game.TakeProblems(), "");
    timelines.Reset();
}

// The map's weather is the map's. Levels chosen while the city lies over the map start no world weather there, with
// its sound, nor lay a sandstorm's screen on the city's picture. Shown again, the map's weather takes the level in
// force, once.
TEST_F(WorldMap, LevelsChosenWhileTheMapLiesHiddenReachItsWeatherOnceWhenItShows) {
    const auto choose = [&](int level) {
        Run(fmt::format("LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0}) Driver.Frames(3)",
                        level));
    };
    const auto screens = [] {
        const SceneObject& camera = CameraController::Instance().mainCamera()->Owner();
        size_t shown = 0;
        for (const auto& screen : camera.GetComponents<Werther::BrightnessSaturationAndContrast>()) {
            shown += screen->Enabled();
        }
        return shown;
    };
    choose(1);
    m_game.Visit("world");
    Run("LuaHelper.ChangeWeather(1309) Driver.Frames(3)");
    ASSERT_EQ(screens(), 1u) << "the sandstorm";
    choose(0);
    ASSERT_EQ(screens(), 0u);
    Run(R"(Over(1, "the city"))");
    for (const int level : {1, 3, 0, 2}) choose(level);
    EXPECT_EQ(screens(), 0u) << "over the city";
    EXPECT_FALSE(Werther::WeatherSystem::Instance()->CurWeather()) << "nor any weather, with its sound";
    Run(R"(Over(nil, "the map again") Driver.Frames(3))");
    EXPECT_EQ(screens(), 1u) << "at High, the sandstorm once";
    EXPECT_EQ(Werther::WeatherSystem::Instance()->CurWeatherType(), Werther::WeatherType::WT_SANDSTORM);
}

// Once the map has been shown, it draws with the programs that it has compiled: as the camera pans and comes to rest
// (each time taking the picture of what shows, with programs of its own), as the level goes to Middle, which leaves the
// weather out, and comes back to High, and as the weather changes and changes back. Each program compiled in a frame
// of the map once shown is a hitch of some milliseconds in software.
TEST_F(WorldMap, ThePannedMapCompilesNoProgramAsItComesToRestOrItsLevelOrWeatherGoesAndComesBack) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    m_game.Visit("world");
    const auto round = [&] {
        int programs = 0;
        const auto frames = [&](int count) {
            for (int frame = 0; frame < count; ++frame) {
                m_game.GetPilot().Frames(1);
                programs += Graphics::LastFrame().programs;
            }
        };
        for (const float east : {1.5f, -1.5f}) {
            for (int step = 0; step < 3; ++step) Pan(east);
            frames(6);
        }
        for (const QualityEnum level : {QualityEnum::Middle, QualityEnum::High}) {
            DeviceQuality::Instance().ChangeQuality(level);
            frames(6);
        }
        for (const int weather : {1306, 1303}) {
            Run(fmt::format("LuaHelper.ChangeWeather({})", weather));
            frames(30);
        }
        return programs;
    };
    ASSERT_GT(round(), 0) << "the first time";
    EXPECT_EQ(round(), 0);
}

// A script whose handler of the cell looked at or of the window (24, 50, 48) fails during the map's first jump, or of
// the map being left (54), has its error reported, and the map goes on all the same: the first jump settles and the map
// follows the camera; the map is left and the next scene entered.
TEST_F(WorldMap, AMapWhoseJumpOrLeavingAScriptFailsToHearStillSettlesAndLeaves) {
    Run(R"(failing = { [24] = true, [50] = true, [48] = true }
           for id in pairs { [24] = 0, [48] = 0, [50] = 0, [54] = 0 } do
               GameEvent.On(id, function() if failing[id] then failing[id] = nil error('the handler fails') end end)
           end
           Scenes.Go("world")
           Driver.Until(function() return heard[16][1] end, "the first jump")
           Driver.Frames(90)
           Forget())");
    EXPECT_NE(m_game.TakeProblems().find("the handler fails"), std::string::npos);
    Run("assert(LuaHelper.CheckCameraMoveOver(), 'the first jump is over')");
    EXPECT_TRUE(CameraController::Instance().TouchCameraEnabled());
    Pan(6);
    Run(R"(assert(#heard[50] == 1, "the window follows the camera")
           failing = { [54] = true }
           LuaHelper.SwitchScene(1, 0)
           Driver.Frames(120))");
    EXPECT_NE(m_game.TakeProblems().find("the handler fails"), std::string::npos);
    EXPECT_EQ(SceneManager::Instance()->curScene->sceneType, SceneType::MainCity);
    EXPECT_FALSE(SceneManager::Instance()->curScene->isLoading);
    EXPECT_FALSE(OuterCityMgr::Instance());
}

// The scripts may write the map scene's map, world data and vision manager as well as read them, but not take them
// away: the scene counts on them. A map kept from an earlier visit and written there reaches the scripts' calls, while
// the scene steps, and on leaving clears, the map that it made.
TEST_F(WorldMap, TheScenesMapAndDataMayBeReplacedByTheScriptsButNotTakenAway) {
    Run(R"(Scenes.Go("world")
           Driver.Until(function() return heard[16][1] end, "the first jump")
           local scene = GameFramework.OuterCityMgr.Instance
           scene.outerCityMap, scene.dataMgr, scene.visionMgr = scene.outerCityMap, scene.dataMgr, scene.visionMgr
           for _, name in ipairs { "outerCityMap", "dataMgr", "visionMgr" } do
               assert(not pcall(function() scene[name] = nil end), name .. " taken away")
               assert(scene[name], name)
           end
           stale = scene.outerCityMap
           Scenes.Go("city")
           Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "city" end, "the city")
           Scenes.Go("world")
           Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "world" end, "the map again")
           GameFramework.OuterCityMgr.Instance.outerCityMap = stale
           -- A map cleared on leaving marks nothing, so it offers no placement.
           LuaHelper.SetOuterCityEditMode(true, "1;2;1;2")
           assert(LuaHelper.GetCurTileIdxInEditor() == -1, "a placement offered on a cleared map")
           LuaHelper.SetOuterCityEditMode(false, "")
           Driver.Frames(30)
           Forget())");
    Pan(6);
    Run(R"(Driver.Frames(30)
           assert(#heard[50] > 0, "the scene's own map follows the camera")
           Scenes.Go("city")
           Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "city" end, "the city"))");
    EXPECT_FALSE(OuterCityMgr::Instance());
}

// A story that plays as the map is left ends with it, and tells its end: a script's end that fails leaves the map all
// the same, rather than the player on the loading screen.
TEST_F(WorldMap, AMapLeftDuringAStoryWhoseEndAScriptFailsToHearStillLeaves) {
    m_game.Visit("world");
    Run(R"(ends = 0
           LuaHelper.LoadOuterCityTimeLine("Prefabs/Timeline/World/herald", function()
               LuaHelper.PlayOuterCityTimeLine(function() ends = ends + 1 error('the end fails') end, true, true)
           end)
           Driver.Frames(10)
           assert(LuaHelper.GetOuterCityMgr() and ends == 0, 'the story plays')
           LuaHelper.SwitchScene(1, 0)
           Driver.Until(function() return Scenes.current.type == 1 and Driver.IsInGame() end, "the city")
           assert(ends == 1, tostring(ends)))");
    EXPECT_NE(m_game.TakeProblems().find("the end fails"), std::string::npos);
    EXPECT_FALSE(OuterCityMgr::Instance());
    EXPECT_FALSE(MainCityTimelineMgr::Instance().IsPlayIng());
    EXPECT_TRUE(CameraController::Instance().TouchCameraEnabled());
}

// A story's timed actions and its end are told from within the map's step, which must go on every frame whatever the
// scripts do: the map's commands (here one that counts the frames it runs in) run on the frames that a script fails.
TEST_F(WorldMap, AStorysActionOrEndThatAScriptFailsToHearTakesNoFrameFromTheMap) {
    struct FrameCounter final : ICommand, std::enable_shared_from_this<FrameCounter> {
        float Execute() override {
            frames.push_back(Time::FrameCount());
            if (counts) CommandHub::Instance().AddCommand(shared_from_this());
            // All of a frame's budget, so that it runs once a frame.
            return 1e6f;
        }
        std::vector<int> frames;
        bool counts = true;
    };
    m_game.Visit("world");
    Run("Driver.Frames(30)");
    const auto counter = std::make_shared<FrameCounter>();
    CommandHub::Instance().AddCommand(counter);
    Run(R"(fails = 0
           LuaHelper.LoadOuterCityTimeLine("Prefabs/Timeline/World/herald", function()
               LuaHelper.PlayOuterCityTimeLine(function() fails = fails + 1 error('the end fails') end, true, true)
               LuaHelper.DoOuterCityTimeLineByTime({0, 1}, function() fails = fails + 1 error('the action fails') end)
           end)
           Driver.Until(function() return fails == 3 end, "the story's end")
           Driver.Frames(2))");
    counter->counts = false;
    const std::string problems = m_game.TakeProblems();
    EXPECT_NE(problems.find("the action fails"), std::string::npos);
    EXPECT_NE(problems.find("the end fails"), std::string::npos);
    ASSERT_GT(counter->frames.size(), 30u);
    for (std::size_t i = 1; i < counter->frames.size(); ++i) {
        EXPECT_EQ(counter->frames[i], counter->frames[i - 1] + 1) << "the map missed a step after frame " << i;
    }
}

// Nor does the map's entry stop where the scripts fail to hear of it: of its HUD node (19), of the map being made (43)
// or of its first jump (16). The map opens all the same, rather than leave the player on the loading screen.
TEST_F(WorldMap, AMapWhoseHudOrMakingOrFirstJumpAScriptFailsToHearStillOpens) {
    Run(R"(failing = {}
           for _, id in ipairs { 19, 43, 16 } do
               GameEvent.On(id, function() if failing[id] then failing[id] = nil error('the handler fails') end end)
           end)");
    for (const int event : {19, 43, 16}) {
        SCOPED_TRACE(event);
        Run(fmt::format(R"(failing[{}] = true
                           Scenes.Go("world")
                           Driver.Frames(150))",
                        event));
        EXPECT_NE(m_game.TakeProblems().find("the handler fails"), std::string::npos);
        const auto scene = SceneManager::Instance()->curScene;
        ASSERT_EQ(scene->sceneType, SceneType::OuterCity);
        EXPECT_FALSE(scene->isLoading);
        Run("assert(LuaHelper.CheckCameraMoveOver(), 'the first jump is over')");
        EXPECT_TRUE(CameraController::Instance().TouchCameraEnabled());
        Run(R"(Scenes.Go("city")
               Driver.Until(function() return not LuaHelper.GetOuterCityMgr() end, "the city"))");
    }
}

// So does the glide asked for during the first jump when a handler of the jump's request for the view (49) fails.
TEST_F(WorldMap, AGlideAskedForDuringTheFirstJumpFollowsItWhenAScriptFailsToHearItsRequest) {
    Run(R"(failing = true
           GameEvent.On(49, function() if failing then failing = nil error('the handler fails') end end)
           Scenes.Go("world")
           Driver.Until(function() return heard[16][1] end, "the first jump")
           LuaHelper.MoveToIdx(home + 6, Vector3.New(0, 0, 0))
           assert(Driver.Until(function() return heard[17][1] end, "the glide")[1] == home + 6))");
    EXPECT_NE(m_game.TakeProblems().find("the handler fails"), std::string::npos);
}

TEST_F(WorldMap, AJumpFromTheCellsOfAnotherLeavesTheViewWhereItWent) {
    Run(R"(Driver.Visit('world')
           local far = home + 20 * GameFramework.WorldTool.numberTilesX + 40
           GameEvent.On(50, function() if onward then onward = nil LuaHelper.GoToIdx(far) end end)
           onward = true
           LuaHelper.GoToIdx(home + 4)
           Driver.Frames(3)
           assert(LuaHelper.GetCurTileId() == far, LuaHelper.GetCurTileId() - far)
           assert(LuaHelper.CheckInVision(far, far), "the view is the one round the cell jumped from")
           assert(not LuaHelper.CheckInVision(home + 4, home + 4), "the view is the one round the cell jumped from"))");
}

// A script that jumps back on hearing of the cells that a jump streamed in hears that jump's cells leave the view after
// its own: only those of them that are not in view again.
TEST_F(WorldMap, CellsThatAJumpLetGoOfAndAScriptsJumpTookBackHaveNotLeftTheView) {
    Run(R"(Driver.Visit('world')
           Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
           Driver.Frames(5)
           local start = LuaHelper.GetCurTileId()
           local left, back = {}, true
           GameEvent.On(48, function(cells) for _, cell in ipairs(cells) do table.insert(left, cell) end end)
           GameEvent.On(50, function() if back then back = nil LuaHelper.GoToIdx(start) end end)
           LuaHelper.GoToIdx(start + 8)
           Driver.Frames(3)
           assert(LuaHelper.GetCurTileId() == start, LuaHelper.GetCurTileId() - start)
           assert(#left > 0, "cells east of the view left it")
           -- The window reaches 18 columns either way, 6 rows up and 5 down.
           local x, y = LuaHelper.GetGridPosition(start)
           for _, cell in ipairs(left) do
               local cx, cy = LuaHelper.GetGridPosition(cell)
               assert(math.abs(cx - x) > 18 or cy < y - 6 or cy > y + 5, cell - start .. " is in view, yet left it")
           end)");
}

TEST_F(WorldMap, AJumpWithoutATargetGoesToWhereThePlayersCastleStandsNow) {
    Run("Driver.Visit('world')");
    // The scripts move the castle.
    DataManager::Instance()->m_playerData->playerCastleGrid += 6;
    Run(R"(assert(LuaHelper.GetMyCastleIdx() == home + 6)
           LuaHelper.GoToTargetTile()
           Driver.Frames(2)
           assert(LuaHelper.GetCurTileId() == home + 6, LuaHelper.GetCurTileId()))");
}

TEST_F(WorldMap, TheWheelDrawsBackFartherThanTheMapOpens) {
    m_game.Visit("world");
    Run(R"(local opened = LuaHelper.GetCameraControllerCur()
           Driver.Wheel(160, 90, -10)
           Driver.Frames(60)
           local out = LuaHelper.GetCameraControllerCur()
           assert(out > opened + 1 and out < LuaHelper.GetCameraControllerMax() + 0.01, opened .. " to " .. out))");
}

// Shown again from under the city, the map has its preset back, with the guide's near limit of 11.5 at which the wheel
// had nothing to draw back by, and its light, which hid under the city laid over it, shows over it again.
TEST_F(WorldMap, TheMapShownAgainFromUnderTheCityDrawsBackAsFarAndHasItsLight) {
    m_game.Visit("world");
    Run(R"(Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
           local farthest = LuaHelper.GetCameraControllerMax()
           assert(World.overlay, "no light over the map")
           Over(1, "the city over the map")
           assert(not World.overlay.activeInHierarchy, "the map's light hangs over the city")
           Over(nil, "the map again")
           Driver.Frames(30)
           assert(LuaHelper.GetCameraControllerMax() == farthest, LuaHelper.GetCameraControllerMax() .. " against " .. farthest)
           assert(World.overlay and World.overlay.activeInHierarchy, "no light over the map shown again"))");
}

// A tap says what it hit beside the tapped point: the player's castle, where the map opens, and bare ground away from
// it. A long word stays on its line.
TEST_F(WorldMap, ATapMarksTheCellAndSaysWhatStandsThereAndWhereItLies) {
    m_game.Visit("world");
    Run(R"lua(GameEvent.On("label", function(text) said = text end)
           function Said(kind)
               Driver.Tap(160, 90)
               Driver.Frames(3)
               local grid = GameFramework.WorldTool.WorldPosToGridPos(LuaHelper.IdxToWorldPos(World.tapped))
               assert(said == string.format("%s (%d, %d)", L(kind), grid.x, grid.y), said)
           end
           Said("你的城堡")
           assert(World.tapped == LuaHelper.GetCurTileId(), tostring(World.tapped)))lua");
    Pan(-8);
    Run(R"(Said("空地"))");
    // By the screen's top right corner the word stands below the point, clear of the top bar, and whole on the screen
    // with its outline, a little inside its side, as by either side.
    Run(R"(Driver.Tap(280, 180 - 12)
           Driver.Frames(3)
           local hud = Gui.Root.Instance:GetChild("Hud")
           local label, band = hud:GetChild("label"), hud:GetChild("noticeBand")
           local left = label.x + (label.width - label.textSize.x) / 2
           assert(said ~= "" and label.y >= band.y + band.height, label.y)
           assert(left >= 8 and left + label.textSize.x <= hud.width - 8 + 0.5, left)
           for _, x in ipairs { 2, 318 } do
               Driver.Tap(x, 90)
               Driver.Frames(3)
               left = label.x + (label.width - label.textSize.x) / 2
               assert(left >= 8 and left + label.textSize.x <= hud.width - 8 + 0.5, x .. ": " .. left)
           end
           -- A word that a translation makes long, or of several lines, stays on its line.
           local long = string.rep(said .. " ", 40)
           GameEvent.OnEvent("label", long .. "\n" .. long, Gui.Stage.Instance.touchPosition)
           Driver.Frames(2)
           assert(label.textSize.x <= label.width and label.textSize.y <= label.height, label.textSize.y))");
    // The map says on entry what there is to do.
    Run(R"(local notice = Gui.Root.Instance:GetChild("Hud"):GetChild("notice")
           assert(notice.text == L("狼群在这片土地上游荡：点击狼群出征"), notice.text))");
    m_game.Visit("city");
    Run(R"(assert(said == "" and World.tapped == nil)
           assert(Gui.Root.Instance:GetChild("Hud"):GetChild("notice").text == ""))");
}

// A tap by the top of the screen, under the notice, or just below the player's card or the gear, has its word clear of
// all three: neither under the notice's band nor over the card or the gear.
TEST_F(WorldMap, TheWordOfATapByTheTopStandsClearOfTheNoticeTheCardAndTheGear) {
    m_game.Visit("world");
    Pan(-8);
    Run(R"lua(GameEvent.On("label", function(text) said = text end)
           local hud = Gui.Root.Instance:GetChild("Hud")
           local label = hud:GetChild("label")
           assert(hud:GetChild("noticeBand").visible)
           -- From the screen's top, in its pixels: under the band, below the card, below the gear.
           local covered = {}
           for _, tap in ipairs { { 160, 3 }, { 40, 35 }, { 300, 32 } } do
               said = ""
               Driver.Tap(tap[1], 180 - tap[2])
               Driver.Frames(3)
               assert(said ~= "", tap[1])
               local left = label.x + (label.width - label.textSize.x) / 2
               for _, name in ipairs { "noticeBand", "card", "settings" } do
                   local piece = hud:GetChild(name)
                   local across = left < piece.x + piece.width and left + label.textSize.x > piece.x
                   local down = label.y < piece.y + piece.height and label.y + label.height > piece.y
                   if across and down then
                       covered[#covered + 1] = string.format("%d, %d: %s at %g", tap[1], tap[2], name, label.y)
                   end
               end
           end
           assert(#covered == 0, table.concat(covered, "; ")))lua");
}

// A tap on the HUD, or on a window over the map, stays with them wherever it falls: between two of the bar's buttons,
// on the notice, by the corners of the player's card and the gear, on the settings' panel beside its rows and on the
// box of their question. None marks the cell under it, on a wide screen as on a tall one.
TEST_F(WorldMap, ATapOnTheHudOrItsWindowsMarksNoCellUnderThem) {
    m_game.Visit("world");
    Run(R"lua(GameEvent.On("label", function(text) said = text end)
           local Settings = require "Hud.Settings"
           local hud = Gui.Root.Instance:GetChild("Hud")
           -- Taps a point of a piece, in the piece's own units, and says whether the map heard of it.
           local function Marked(piece, x, y)
               said = ""
               local at = piece:LocalToGlobal(Vector2.New(x, y))
               Driver.Tap(at.x, Gui.Stage.Instance.size.y - at.y)
               Driver.Frames(3)
               local marked = World.tapped ~= nil or said ~= ""
               World.tapped = nil
               return marked
           end
           function Taps(where)
               -- The lord that the last pass showed goes.
               Displays.CloseAll()
               local missed = {}
               local function Check(what, piece, x, y)
                   if Marked(piece, x, y) then missed[#missed + 1] = what end
               end
               local places = hud:GetChild("places")
               for n = 1, places.childCount - 1 do
                   local left, right = places:GetChildAt(n - 1), places:GetChildAt(n)
                   Check("the gap before button " .. n, places, (left.x + left.width + right.x) / 2, left.y + left.height / 2)
               end
               local band = hud:GetChild("noticeBand")
               assert(band.visible, where .. ": no notice")
               Check("the notice", band, 2, band.height / 2)
               -- The gear's corner is the gear's: it opens the settings.
               Check("the gear's corner", hud:GetChild("settings"), 1, 1)
               local panel
               for n = 0, Gui.Root.Instance.childCount - 1 do
                   local child = Gui.Root.Instance:GetChildAt(n)
                   local ok, pane = pcall(function() return child.contentPane end)
                   if ok and pane and pane:GetChild("logOut") then panel = pane end
               end
               assert(panel, where .. ": the gear's corner opened no settings")
               Check("the settings' panel", panel, 20, panel.height - 20)
               local asked = Settings.Confirm("?", function() end).contentPane
               Driver.Frames(2)
               Check("the question's box", asked, 20, 20)
               Settings.Close()
               Driver.Frames(2)
               -- Last, as the card's corner is the card's: it shows the lord.
               local card = hud:GetChild("card")
               Check("the card's corner", card, card.width - 2, 2)
               assert(Displays.open == "lord", where .. ": the card's corner showed no lord")
               assert(#missed == 0, where .. ": " .. table.concat(missed, ", ") .. " marked the map")
           end
           Taps("wide"))lua");
    Screen::SetResolution(180, 390);
    m_game.Visit("world");
    Run(R"(Taps("tall"))");
}

// The word of a tap stands where the tap was on the screen, so it goes, with the cell's mark, when the map moves under
// it: a drag, or a zoom by the wheel, which left it pointing at another place.
TEST_F(WorldMap, TheWordOfATapGoesWhenADragOrTheWheelMovesTheMap) {
    m_game.Visit("world");
    Run(R"(GameEvent.On("label", function(text) said = text end))");
    for (const float notches : {1.f, -1.f, 0.f}) {
        SCOPED_TRACE(notches);
        Run("Driver.Tap(160, 90) Driver.Frames(3) assert(said ~= '' and World.tapped)");
        if (notches != 0) {
            m_game.GetPilot().Wheel({160, 90}, notches);
        } else {
            m_game.GetPilot().Drag({160, 90}, {200, 90}, 8);
        }
        Run("Driver.Frames(10) assert(said == '' and World.tapped == nil, tostring(said))");
    }
}

// A deer is small beside the cell that it grazes on, and wanders round it: a tap on its cell just beside it says that a
// deer stands there, as a tap on the deer does, and not that the ground is open.
TEST_F(WorldMap, ATapBesideADeerOnItsCellSaysThatADeerStandsThere) {
    m_game.Visit("world");
    Pan(-8);
    Run(R"(GameEvent.On("label", function(text) said = text end))");
    std::unique_ptr<WorldNature> place = MemoryPoolMgr::Instance().GetWorldNature();
    place->tileIdx = OuterCityMgr::Instance()->CurCenterTileIdx();
    place->tileID = 109;  // the map's deer
    const std::shared_ptr<WorldNatureObject> deer = WorldNatureObject::pool().GetItem(std::move(place));
    deer->InstanceGObj();
    m_game.WaitFor("the deer", [&] { return static_cast<bool>(deer->ObjTrans()); });
    const Handle<Transform> body = deer->ObjTrans();
    body->Owner().GetComponent<AnimalControl>()->StopPatrol();
    body->SetPosition(deer->Location);
    body->SetEulerAngles({0, 0, 0});
    Run("Driver.Frames(2)");
    for (const Vector3 beside : {Vector3(0, 0.3f, 0), Vector3(0.55f, 0, 0), Vector3(-0.55f, 0, 0.1f)}) {
        const Vector3 seen = Camera::Main()->WorldToScreenPoint(deer->Location + beside);
        m_game.GetPilot().Tap({seen.x, seen.y});
        Run(fmt::format(R"(Driver.Frames(3)
                           assert(said:find(L("鹿：野兽不必征讨"), 1, true) == 1, "{1}: " .. said)
                           assert(World.tapped == {0}, "{1}: " .. tostring(World.tapped)))",
                        deer->Index, fmt::format("{} across, {} up, {} on", beside.x, beside.y, beside.z)));
    }
    WorldNatureObject::pool().RecoverItem(deer);
}

/// Taps points from the top left (x, y) to the bottom right (x + across, y + down) of the screen, read from its top, on
/// the map panned away from the castle, and checks that each tap on bare ground marks the cell whose diamond the point
/// lies in.
void ExpectTapsMarkTheCellsUnderThem(Driver::Game& game, float x, float y, float across, float down) {
    Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
    camera.SetPosition(camera.Position() + Vector3(-8, 0, 0));
    game.RunScript(R"(Driver.Frames(1)
                      GameEvent.On("label", function(text) said = text end))");
    for (float top = y; top <= y + down; top += down / 5) {
        for (float left = x; left <= x + across; left += across / 12) {
            const Vector2 point = Driver::Pilot::FromTop(left, top);
            const Ray ray = Camera::Main()->ScreenPointToRay(point);
            const Vector3 ground = ray.origin - ray.direction * (ray.origin.y / ray.direction.y);
            game.GetPilot().Tap(point);
            game.RunScript(fmt::format(R"(Driver.Frames(2)
                               if said:find(L("空地"), 1, true) or said:find(L("无法通行"), 1, true) then
                                   local centre = LuaHelper.IdxToWorldPos(World.tapped)
                                   local apart = math.abs(centre.x - {0}) + math.abs(centre.z - {1})
                                   assert(apart <= 1.01, string.format("%s marks %s, %.2f from %.2f, %.2f", "{2}, {3}",
                                                                       said, apart, {0}, {1}))
                               end)",
                                       ground.x, ground.z, left, top));
        }
    }
}

// A tap on bare ground marks the cell whose diamond the tapped point lies in, wherever on the screen it is; a point
// near a diamond's side is not its neighbour's.
TEST_F(WorldMap, ATapOnTheGroundMarksTheCellUnderThePoint) {
    m_game.Visit("world");
    ExpectTapsMarkTheCellsUnderThem(m_game, 20, 50, 280, 90);
}

/// The map on a tall screen, where it fills a band across the middle: a window that the map cannot turn wide.
class WorldMapTall : public testing::Test {
protected:
    WorldMapTall() {
        game.LogIn();
        game.RunScript("WorldUnits.quiet = true");
        game.Visit("world");
        Screen::SetOrientation(ScreenOrientation::Portrait);
        game.GetPilot().Frames(3);
    }

    Driver::Game game{SampleGame(180, 320)};
};

// So it does on a tall screen.
TEST_F(WorldMapTall, ATapOnTheGroundMarksTheCellUnderThePoint) {
    ASSERT_EQ(Screen::Height(), 320);
    // The band is the design's shape, 180 by 101, from 109.5 down.
    ExpectTapsMarkTheCellsUnderThem(game, 10, 115, 160, 90);
    EXPECT_EQ(game.TakeProblems(), "");
}

// The word of a tap a little under the top of the map's band stands on the band, below the point, rather than above it
// on the black bar, away from the map it speaks of.
TEST_F(WorldMapTall, TheWordOfATapByTheBandsTopStandsOnTheBand) {
    ASSERT_EQ(Screen::Height(), 320);
    game.RunScript(R"(GameEvent.On("label", function(text) said = text end))");
    for (const float left : {30.f, 90.f, 150.f}) {
        game.GetPilot().Tap(Driver::Pilot::FromTop(left, 113));
        game.RunScript(fmt::format(R"(Driver.Frames(2)
            local label = Gui.Root.Instance:GetChild("Hud"):GetChild("label")
            local top = Scenes.Picture(Gui.Stage.Instance.size).y
            local at = label:LocalToGlobal(Vector2.New(0, 0)).y
            assert(said ~= "" and at >= top, string.format("%s at {}: %.1f, over the band's top at %.1f", said, at, top)))",
                                   left));
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

// The light that the weather lays over the map (the sunny shafts from the corner) keeps to the map's band of a tall
// screen: the bars above and below it stay black, between the HUD's notice and its buttons. The shafts' sources meet
// on the band's top edge, where the corners of their quads once stood over it.
TEST_F(WorldMapTall, TheSunnyLightStaysOffTheBarsOfATallScreen) {
    game.RunScript("LuaHelper.ChangeWeather(1303) Driver.Frames(90)");
    ASSERT_EQ(Screen::Height(), 320);
    const Image shown = Screen::ReadPixels();
    // The band runs from 109.5 to 210.75 from the top, the notice down to about 40 and the buttons from about 275;
    // rows are counted from the bottom.
    for (const auto [from, to] : {std::pair(55, 100), std::pair(213, 275)}) {
        int lit = 0;
        for (int y = from; y <= to; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                const Image::Pixel pixel = shown.At(x, y);
                lit += pixel[0] + pixel[1] + pixel[2] > 6;
            }
        }
        EXPECT_EQ(lit, 0) << "rows " << from << " to " << to;
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

// The castle is named within the border drawn round it (its cell and the eight that touch it) and on the cell straight
// behind, under its towers and badge; two rows down the same column lies beyond the border, as does the second ring.
TEST_F(WorldMap, ATapNamesTheCastleOnlyWithinItsBorder) {
    m_game.Visit("world");
    Run(R"lua(local centre = LuaHelper.IdxToWorldPos(home)
           local function Named(dx, dz)
               return (World.Describe(GameFramework.WorldTool.WorldPosToIdx(centre + Vector3.New(dx, 0, dz))))
           end
           for _, offset in ipairs { { 0, 0 }, { 1, -1 }, { -1, 1 }, { 2, 0 }, { -2, 0 }, { 0, -2 }, { 0, 2 }, { 0, 4 } } do
               assert(Named(offset[1], offset[2]) == L("你的城堡"), offset[1] .. ", " .. offset[2])
           end
           for _, offset in ipairs { { 0, -4 }, { 2, -4 }, { -2, -4 }, { 4, 0 }, { -4, 0 }, { 1, 3 }, { 2, 2 } } do
               assert(Named(offset[1], offset[2]) ~= L("你的城堡"), offset[1] .. ", " .. offset[2])
           end)lua");
}

TEST_F(WorldMap, ThinsTheSceneryBelowHighQuality) {
    m_game.Visit("world");
    std::vector<size_t> counts;
    for (const QualityEnum quality : {QualityEnum::Low, QualityEnum::Middle, QualityEnum::High}) {
        DeviceQuality::Instance().ChangeQuality(quality);
        Run("LuaHelper.GoToIdx(1) LuaHelper.GoToIdx(home)");
        counts.push_back(Shown("WorldNatureObject").size());
    }
    EXPECT_LT(counts[0], counts[1]);
    EXPECT_LT(counts[1], counts[2]);
}

TEST_F(WorldMap, KeepsNoAmbientThatTheCitysWeatherLeft) {
    m_game.Visit("city");
    Run("Driver.Frames(5)");
    ASSERT_GT(Lighting::Current().ambient.r, 0.1f);
    m_game.Visit("world");
    Run("Driver.Frames(5)");
    // Its ground takes the light of the sky from its material, so anything more washes it out.
    EXPECT_EQ(Lighting::Current().ambient, Color(0, 0, 0, 1));
}

// The shadows that the scripts set are the map's: the places shown after it cast as far, and as finely, as before.
TEST_F(WorldMap, TheShadowsThatTheScriptsSetForTheMapGoWithIt) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    m_game.Visit("city");
    Run("Driver.Frames(2)");
    const Lighting city = Lighting::Current();
    m_game.Visit("world");
    Run("LuaHelper.SetMapShadow(1, 30) LuaHelper.SetMapShadow(0, 12) Driver.Frames(2)");
    EXPECT_EQ(Lighting::Current().shadowDistance, 12);
    m_game.Visit("city");
    Run("Driver.Frames(2)");
    EXPECT_EQ(Lighting::Current().shadowDistance, city.shadowDistance);
    EXPECT_EQ(Lighting::Current().shadowResolution, city.shadowResolution);
    EXPECT_EQ(Lighting::Current().shadows, city.shadows);
    // So do those of a map that a show lay over, which leaves with it.
    Run(R"(Driver.Visit("world") LuaHelper.SetMapShadow(0, 12)
           LuaHelper.SwitchScene(5, 1)
           Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 5 end, "the hero")
           LuaHelper.SwitchScene(1, 0)
           Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 1 end, "the city"))");
    EXPECT_EQ(Lighting::Current().shadowDistance, city.shadowDistance);
    // A quality chosen meanwhile sets the shadows for its level, which stand.
    m_game.Visit("world");
    Run("LuaHelper.SetMapShadow(0, 12)");
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Perfect);
    const Lighting perfect = Lighting::Current();
    m_game.Visit("city");
    EXPECT_EQ(Lighting::Current().shadowResolution, perfect.shadowResolution);
}

TEST_F(WorldMap, TheWeathersLightHangsUnderTheInterfaceWhileTheMapIsUp) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    m_game.Visit("world");
    Run("Driver.Frames(5)");
    const Handle<Werther::WeatherSystem> weather = Werther::WeatherSystem::Instance();
    ASSERT_TRUE(weather && weather->fogPlane1 && weather->lightshafts);
    EXPECT_TRUE(weather->fogPlane1->ActiveInHierarchy()) << "the sun shows the glow";
    EXPECT_TRUE(weather->lightshafts->Owner().ActiveInHierarchy()) << "and its shafts";
    Run("LuaHelper.ChangeWeather(1306) Driver.Frames(2)");
    EXPECT_FALSE(weather->lightshafts->Owner().ActiveInHierarchy()) << "rain hides the shafts";
    m_game.Visit("city");
    EXPECT_EQ(Gui::StageCamera::Main()->GetTransform().ChildCount(), 0u) << "the overlay went with the map";
}

// The map's light waits, hidden, under the city laid over the map, for the weather that lit it: made anew when the map
// showed again, it shone as the content has it, the shafts of the sun through the rain, and the rain, which takes no
// second request for itself, could not light it again. A light still on its way when the city came is lit as it comes.
TEST_F(WorldMap, TheLightOfTheMapShownAgainFromUnderTheCityIsTheWeathers) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    m_game.Visit("world");
    Run(R"(Driver.Until(function() return World.overlay end, "the light over the map")
           Engine.Preferences.SetInt(World.WEATHER_KEY, 4)
           World.ApplyWeather()
           Driver.Frames(2)
           Over(1, "the city over the map")
           Driver.Frames(2))");
    EXPECT_EQ(Gui::StageCamera::Main()->GetTransform().ChildCount(), 1u);
    for (const Handle<Transform>& light : Gui::StageCamera::Main()->GetTransform().Children())
        EXPECT_FALSE(light->Owner().ActiveInHierarchy()) << "the map's light hangs over the city";
    Run(R"(Over(nil, "the map again")
           Driver.Frames(30))");
    const Handle<Werther::WeatherSystem> weather = Werther::WeatherSystem::Instance();
    ASSERT_TRUE(weather && weather->fogPlane1 && weather->lightshafts && weather->topBrightnessTexColor);
    EXPECT_TRUE(weather->fogPlane1->ActiveInHierarchy()) << "the glow shows again";
    EXPECT_FALSE(weather->lightshafts->Owner().ActiveInHierarchy()) << "the sun shines through the rain";
    EXPECT_EQ(weather->topBrightnessTexColor->TargetColor().a, 0) << "the rain fades the glow out";

    // The light on its way as the city is laid over the map, and the weather waiting for it.
    Run(R"(Scenes.Go("city")
           Driver.Until(function() return Scenes.current.name == "city" and Driver.IsInGame() end, "the city"))");
    Run(kLateSyncReads);
    Run(R"(Scenes.Go("world")
           Driver.Until(function() return Scenes.current.name == "world" and Driver.IsInGame() end, "the map")
           assert(not World.overlay and World.weatherWaits, "the light is to come later")
           Over(1, "the city over the map")
           TimelySyncReads()
           Over(nil, "the map again")
           Driver.Until(function() return World.overlay end, "the light over the map")
           Driver.Frames(2))");
    ASSERT_TRUE(weather && weather->lightshafts);
    EXPECT_EQ(weather->CurWeatherType(), Werther::WeatherType::WT_RAIN) << "the weather waited for its light";
    EXPECT_FALSE(weather->lightshafts->Owner().ActiveInHierarchy()) << "the sun shines through the rain";
    Run("Engine.Preferences.SetInt(World.WEATHER_KEY, 1) World.ApplyWeather() Driver.Frames(2)");
}

// The light that waits, hidden, under the city laid over the map goes with the game at a return to login: the next
// game's map has one light.
TEST_F(WorldMap, TheLightHiddenUnderTheCityGoesAtAReturnToLogin) {
    m_game.Visit("world");
    Run(R"(Driver.Until(function() return World.overlay end, "the light over the map")
           Over(1, "the city over the map"))");
    ASSERT_EQ(Gui::StageCamera::Main()->GetTransform().ChildCount(), 1u);
    LuaManager::Instance()->DoString("LuaHelper.ReturnLogin()");
    AwaitTheLoginScene(m_game);
    EXPECT_EQ(Gui::StageCamera::Main()->GetTransform().ChildCount(), 0u) << "the light hangs over the login";
    m_game.LogIn();
    m_game.Visit("world");
    Run(R"(Driver.Until(function() return World.overlay end, "the light over the map"))");
    EXPECT_EQ(Gui::StageCamera::Main()->GetTransform().ChildCount(), 1u);
}

// The weather finds its light under the interface when it is asked for, and the same weather is not asked for twice: a
// light that a late read brought after the map asked for its weather stayed unlit for the visit, and a weather chosen
// meanwhile lit it no better.
TEST_F(WorldMap, TheWeathersLightThatComesLateIsLitByTheWeather) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    Run(kLateSyncReads);
    Run(R"(Scenes.Go("world")
           Driver.Until(function() return Scenes.current.name == "world" and Driver.IsInGame() end, "the map")
           assert(not World.overlay, "the light is to come later")
           Engine.Preferences.SetInt(World.WEATHER_KEY, 4)
           World.ApplyWeather()
           Driver.Until(function() return World.overlay end, "the light over the map")
           TimelySyncReads()
           Driver.Frames(2))");
    const Handle<Werther::WeatherSystem> weather = Werther::WeatherSystem::Instance();
    ASSERT_TRUE(weather && weather->fogPlane1 && weather->lightshafts) << "the light is the weather's";
    EXPECT_EQ(weather->CurWeatherType(), Werther::WeatherType::WT_RAIN);
    EXPECT_FALSE(weather->lightshafts->Owner().ActiveInHierarchy()) << "rain hides the shafts";
    Run("Engine.Preferences.SetInt(World.WEATHER_KEY, 1) World.ApplyWeather() Driver.Frames(2)");
    EXPECT_TRUE(weather->lightshafts->Owner().ActiveInHierarchy()) << "the sun shows them";
}

/// How many objects of that name stand anywhere, active or not.
int Standing(std::string_view name) {
    int count = 0;
    const std::function<void(const Transform&)> visit = [&](const Transform& node) {
        count += node.Owner().Name() == name;
        for (const Handle<Transform>& child : node.Children()) visit(*child);
    };
    for (const Handle<SceneObject>& root : Scene::Roots()) visit(root->GetTransform());
    return count;
}

// A "synchronous" read answers late while another read loads its bundle. The map's light and the player's castle that
// come once the map was left go with it: the light hung under the interface over the city for the rest of the game,
// and the castle stood in the city, and a second one on the map at the next visit.
TEST_F(WorldMap, TheLightAndTheCastleThatComeAfterTheMapWasLeftGoWithIt) {
    Run(kLateSyncReads);
    Run(R"(Scenes.Go("world")
           Driver.Until(function() return Scenes.current.name == "world" and Driver.IsInGame() end, "the map")
           assert(not World.overlay, "the light is to come later")
           Scenes.Go("city")
           Driver.Until(function() return Scenes.current.name == "city" and Driver.IsInGame() end, "the city")
           Driver.Frames(60)
           assert(not World.overlay, "the map's light hangs over the city"))");
    EXPECT_EQ(Gui::StageCamera::Main()->GetTransform().ChildCount(), 0u) << "the light went with the map";
    EXPECT_EQ(Standing("castle"), 0) << "the castle went with the map";
    // Late for the map that asked, they come all the same, once each.
    Run(R"(Scenes.Go("world")
           Driver.Until(function() return World.overlay end, "the light over the map")
           Driver.Frames(40)
           TimelySyncReads())");
    EXPECT_EQ(Gui::StageCamera::Main()->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(Standing("castle"), 1);
}

// The herald's badge and sparks come only for the story that asked for them. Late, once the map was left or the story
// had ended, they stood loose at the top of the tree: there is no banner to put them on.
TEST_F(WorldMap, TheHeraldsBadgeThatComesAfterItsStoryEndedGoes) {
    m_game.Visit("world");
    const int badges = Standing("badge");
    Run(kLateSyncReads);
    Run(R"(World.PlayHerald()
           Driver.Frames(2)
           Scenes.Go("city")
           Driver.Until(function() return Scenes.current.name == "city" and Driver.IsInGame() end, "the city")
           Driver.Frames(60))");
    EXPECT_EQ(Standing("badge"), 0) << "the herald's badge stands in the city";
    Run(R"(Scenes.Go("world")
           Driver.Until(function() return Scenes.current.name == "world" and Driver.IsInGame() end, "the map")
           local ended = false
           World.PlayHerald(function() ended = true end)
           Driver.Until(function() return ended end, "the herald's end")
           Driver.Frames(90)
           TimelySyncReads())");
    EXPECT_EQ(Standing("badge"), badges) << "a badge or sparks outlived the story";
    EXPECT_EQ(Standing("herald_sparks"), 0);
}

/// The objects of that name at the top of the scene.
int AtTheTop(std::string_view name) {
    return static_cast<int>(
        std::ranges::count_if(Scene::Roots(), [&](const Handle<SceneObject>& root) { return root->Name() == name; }));
}

// The badge over the player's castle is read "synchronously", and answers late while another read loads its bundle.
// One that came once the map was left stood at the top of the scene, one more on every visit.
TEST(WorldMapLeft, TheBadgeOverTheCastleThatComesOnceTheMapWasLeftGoesWithIt) {
    Driver::Game game{SampleGame(320, 180)};
    game.LogIn();
    game.RunScript(kLateSyncReads);
    const size_t roots = Scene::Roots().size();
    for (int visit = 0; visit < 3; ++visit) {
        game.RunScript(R"(assert(WorldUnits.PlayersAlliance() >= 1, "the player is in no alliance")
                          Scenes.Go("world")
                          Driver.Until(function() return Scenes.current.name == "world" and Driver.IsInGame() end,
                                       "the map")
                          Scenes.Go("city")
                          Driver.Until(function() return Scenes.current.name == "city" and Driver.IsInGame() end,
                                       "the city")
                          Driver.Frames(60))");
        EXPECT_EQ(AtTheTop("badge"), 0) << "after visit " << visit;
        EXPECT_EQ(Scene::Roots().size(), roots) << "after visit " << visit;
    }
    game.RunScript("TimelySyncReads()");
    EXPECT_EQ(game.TakeProblems(), "");
}

// The listener's node comes with the login screen; a camera move must end without it too.
TEST_F(WorldMap, AGlideEndsWithoutTheListenersNode) {
    m_game.Visit("world");
    const Handle<Transform> listener = std::exchange(CameraController::Instance().CenterAudio, {});
    Run(R"(Forget() LuaHelper.MoveToIdx(home + 4, { x = 0, y = 0, z = 0 })
           assert(Driver.Until(function() return heard[17][1] end, "the glide")[1] == home + 4))");
    CameraController::Instance().CenterAudio = listener;
    EXPECT_TRUE(CameraController::Instance().TouchCameraEnabled());
}

// A sandstorm's screen effect holds its material's bundle, and the bundle goes when the storm has passed.
TEST_F(WorldMap, ASandstormLetsItsMaterialGoWhenItPasses) {
    m_game.Visit("world");
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    const std::string path = PathConverterManager::Instance()->GetResourceFullPath(9301);
    const std::string bundle = ResourceMgr::Instance()->DependentTool()->GetResBundleNameByAssetName(
        ResourceLoader::GetBundleNameLowerCache(path));
    ASSERT_FALSE(bundle.empty()) << path;
    const auto item = [&] { return ResourceMgr::Instance()->GetResItemByBundleName(nullptr, bundle); };
    for (int storm = 0; storm < 2; ++storm) {
        Run("LuaHelper.ChangeWeather(1309) Driver.Frames(3)");
        ASSERT_TRUE(item() && item()->IsLoaded()) << "the storm's material is read";
        Run("LuaHelper.ChangeWeather(1303) Driver.Frames(3)");
    }
    ResourceMgr::Instance()->ImmediatelyUnload();
    EXPECT_FALSE(item()->IsLoaded());
}

// The weather's tint reads its material as the weathers' own screens do, and keeps it through an unload of what nothing
// holds.
TEST_F(WorldMap, TheWeathersTintReadsItsMaterialAndKeepsItThroughAnUnload) {
    m_game.Visit("world");
    const Handle<Werther::WeatherSystem> system = Werther::WeatherSystem::Instance();
    ASSERT_TRUE(system && system->Brightness());
    const Handle<MeshRenderer> renderer = system->Brightness()->Quad()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->SharedMaterial()) << "the tint's material is read";
    EXPECT_EQ(renderer->SharedMaterial()->Name(), "Weather/Brightness");
    ResourceMgr::Instance()->ImmediatelyUnload();
    EXPECT_FALSE(renderer->SharedMaterial()->IsDestroyed());
}

// The tint and a cloudy sky's shadow lie over the map alike: on the scene's top layer, carried with the camera.
TEST_F(WorldMap, TheWeathersTintAndCloudShadowLieOnTheTopLayerWithTheCamera) {
    m_game.Visit("world");
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    Run("LuaHelper.ChangeWeather(1304) Driver.Frames(3)");
    const Handle<Werther::WeatherSystem> system = Werther::WeatherSystem::Instance();
    ASSERT_TRUE(system && system->Brightness() && system->follow3DCameraTransform);
    const Handle<Transform> shadow = system->follow3DCameraTransform->Find("CloudShadow");
    ASSERT_TRUE(shadow) << "the cloud shadow follows the camera";
    const int top = Layers::FromName("SceneTop");
    ASSERT_TRUE(Layers::IsValid(top));
    EXPECT_EQ(shadow->Owner().Layer(), top);
    const Handle<SceneObject> tint = system->Brightness()->Quad();
    EXPECT_EQ(tint->Layer(), top);
    EXPECT_EQ(tint->GetTransform().Parent(), system->follow3DCameraTransform);
    Run("LuaHelper.ChangeWeather(1303) Driver.Frames(3)");
}

// The herald's sparks keep their bundle for as long as they burst: a warning of low memory while they do leaves them
// their look, which went with the bundle when nothing held it.
TEST_F(WorldMap, TheHeraldsSparksKeepTheirLookThroughAWarningOfLowMemory) {
    m_game.Visit("world");
    Run(R"(
        World.PlayHerald()
        Driver.Until(function() return Engine.SceneObject.Find("herald_sparks") end, "the sparks"))");
    const Handle<SceneObject> sparks = Scene::Find("herald_sparks");
    ASSERT_TRUE(sparks);
    Scene::NotifyLowMemory();
    Run("Driver.Frames(3)");
    SavePicture(m_game, "herald-sparks-after-low-memory");
    ASSERT_TRUE(sparks);
    const auto renderers = sparks->GetComponentsInChildren<Renderer>(true);
    ASSERT_FALSE(renderers.empty());
    for (const Handle<Renderer>& renderer : renderers) {
        for (const auto& material : renderer->SharedMaterials()) EXPECT_FALSE(material && material->IsDestroyed());
    }
}

// The herald's title stands under the HUD's top bar, clear of the player's card, the notice and the gear, across the
// middle of the screen. It stood over the notice, left of the middle.
TEST_F(WorldMap, TheHeraldsTitleStandsUnderTheTopBarInTheMiddle) {
    m_game.Visit("world");
    Run(R"(
        GameEvent.OnEvent("notice", L(World.HINT))
        World.PlayHerald(function() heraldOver = true end)
        Driver.Until(function()
            local title = Engine.SceneObject.Find("Canvas/title")
            return title and title.activeInHierarchy
        end, "the title")
        Driver.Frames(2))");
    const Handle<SceneObject> title = Scene::Find("Canvas/title");
    ASSERT_TRUE(title && title->GetComponent<Gui::TextControl>());
    const auto field = title->GetComponent<Gui::TextControl>()->GetWidget();
    ASSERT_TRUE(field && field->IsShown());
    const auto hud = Gui::Root::Instance().GetChild<Gui::Component>("Hud");
    ASSERT_TRUE(hud);
    const float top = field->LocalToGlobal({0, 0}).y;
    for (const char* piece : {"card", "noticeBand", "settings"}) {
        const auto widget = hud->GetChild<Gui::Widget>(piece);
        ASSERT_TRUE(widget) << piece;
        if (!widget->IsShown()) continue;
        EXPECT_GE(top, widget->LocalToGlobal({0, widget->Height()}).y) << "the title stands over the " << piece;
    }
    const float middle = field->LocalToGlobal({field->Width() / 2, 0}).x;
    EXPECT_NEAR(middle, Gui::Root::Instance().LocalToGlobal({Gui::Root::Instance().Width() / 2, 0}).x, 2);
    Run("Driver.Until(function() return heraldOver end, \"the herald's end\")");
}

// The world's bundles belong to the scene, which outlives a visit: they are not read again for the next. Nor does the
// next take hold of them again, which would leave references that last as long as the scene.
TEST_F(WorldMap, KeepsItsBundlesFromVisitToVisit) {
    std::map<std::string, size_t> references;
    for (int visit = 1; visit <= 3; ++visit) {
        m_game.Visit("world");
        m_game.Visit("city");
        ResourceMgr::Instance()->ImmediatelyUnload();
        for (const std::string land : {"map", "common"}) {
            const auto item = ResourceMgr::Instance()->GetResItemByBundleName(nullptr, "prefabs/model/world/" + land);
            ASSERT_TRUE(item) << land;
            EXPECT_TRUE(item->IsLoaded()) << land;
            // The first visit's readers may still hold on at its end.
            const size_t held = item->LifeRefCount();
            if (visit == 1) continue;
            EXPECT_EQ(held, references.try_emplace(land, held).first->second) << land << ", visit " << visit;
        }
    }
}

// A player who roams the map for long hands the scenery of every window back as it leaves, and the pool disposes of
// what stays idle. The bundles that the scenery comes from hold no more references for each window seen.
TEST_F(WorldMap, RoamingTheMapHoldsTheSceneryBundlesNoMoreForEachWindowSeen) {
    m_game.Visit("world");
    const auto held = [] {
        std::map<std::string, size_t> references;
        for (const std::string land : {"map", "common", "grassland", "desertland", "snowland"}) {
            const auto item = ResourceMgr::Instance()->GetResItemByBundleName(nullptr, "prefabs/model/world/" + land);
            if (item) references[land] = item->LifeRefCount();
        }
        return references;
    };
    const auto roam = [&] {
        for (int step = 0; step < 8; ++step) Pan(6);
        for (int step = 0; step < 8; ++step) Pan(-6);
        // Long enough for the pool to dispose of the scenery that the far windows left idle.
        Run("Driver.Frames(240)");
    };
    roam();
    const auto before = held();
    for (int round = 0; round < 3; ++round) roam();
    EXPECT_EQ(held(), before);
}

TEST_F(WorldMap, RoamingTheMapKeepsTheWordOfNoUnitThatItNoLongerShows) {
    // The server's marches set out again and again, each time under a new id, and every view round a cell that the
    // camera settles on names those under way.
    Run("WorldUnits.quiet = false");
    m_game.Visit("world");
    for (int leg = 0; leg < 4; ++leg) {
        for (int step = 0; step < 30; ++step) Pan(leg % 2 ? -4 : 4, 3);
        Run("Driver.Frames(200)");
    }
    Run(R"(
        local told, kept = 0, {}
        for id in pairs(WorldUnits.told) do
            told = told + 1
            if not WorldUnits.known[id] then kept[#kept + 1] = id end
        end
        assert(told > 0, "no unit was named")
        assert(#kept == 0, #kept .. " of " .. told .. " units kept that the map no longer shows")
    )");
}

TEST_F(WorldMap, CanBeLeftInMidJumpAndEnteredAgain) {
    Run(R"(Scenes.Go("world") Driver.Until(function() return heard[16][1] end, "the jump") LuaHelper.ReturnLogin())");
    m_game.WaitFor("the map to go", [] { return !OuterCityMgr::Instance(); });
    m_game.LogIn();
    m_game.Visit("world");
    EXPECT_TRUE(CameraController::Instance().TouchCameraEnabled());
    EXPECT_EQ(Shown("MapTiles").size(), 444u);
}

// The map left as its entry ends, or a few frames later, while its first jump and its reads are under way, and entered
// again, shows the same window: nothing of the visit that went stays lent or parked, and the pools are those of one
// visit.
TEST_F(WorldMap, LeftAsItEntersAndEnteredAgainShowsOneWindow) {
    m_game.Visit("world");
    Run("Driver.Frames(30)");
    const auto held = [] {
        const Transform& root = *OuterCityMgr::Instance()->ObjsRootNodeTrans();
        return std::pair(root.GetComponentsInChildren<Component>(true).size(), WorldNatureObject::pool().BufferSize());
    };
    const auto before = held();
    const auto tiles = Shown("MapTiles"), scenery = Shown("WorldNatureObject");
    for (int frames = 0; frames < 4; ++frames) {
        SCOPED_TRACE(frames);
        m_game.Visit("city");
        // Without a loading window each switch leaves the scene before at once.
        Run(fmt::format(R"(
            LuaHelper.SwitchScene(2, 0, -1)
            Driver.Until(function() return Driver.IsInGame() end, "the map")
            Driver.Frames({})
            LuaHelper.SwitchScene(1, 0, -1))",
                        frames));
        m_game.WaitFor("the city", [&] { return m_game.IsInGame(); });
        ASSERT_FALSE(OuterCityMgr::Instance() && OuterCityMgr::Instance()->ObjsRootNodeTrans()) << "the map stayed";
        m_game.Visit("world");
        Run("Driver.Frames(30)");
        EXPECT_EQ(Shown("MapTiles"), tiles);
        EXPECT_EQ(Shown("WorldNatureObject"), scenery);
        EXPECT_EQ(held(), before);
    }
}

// Scenery reads its template within the call and anything else in a later frame; the version lacks this one, which
// refuses the read, and neither would ever hear of it.
TEST_F(WorldMap, SceneryWhoseTemplateIsMissingIsLoggedAndLeftOut) {
    m_game.Visit("world");
    for (const auto& [object, cost] :
         {std::pair<std::shared_ptr<WorldObjectBase>, float>(std::make_shared<WorldNatureObject>(), 0),
          {std::make_shared<WorldObjectBase>(), WorldObjectBase::kLoadCost}}) {
        object->SetPrefabBundlePath("Prefabs/Model/World/Grassland/felled", "felled", 0);
        EXPECT_EQ(object->InstanceGObj(), cost);
        Run("Driver.Frames(2)");
        EXPECT_FALSE(object->ObjTrans());
        object->RecoverObject();
        EXPECT_THAT(m_game.TakeProblems(), testing::HasSubstr("Grassland/felled:felled预制物不存在或加载失败"))
            << "loaded at once: " << (cost == 0);
    }
}

/// Two rocks on the world map whose template is asked for while another read loads its bundle, so that it comes frames
/// later. The scene keeps its own bundles loaded; a game may bring scenery from others.
std::array<std::shared_ptr<WorldNatureObject>, 2> RocksThatComeLate() {
    const std::string path = "Prefabs/Model/World/Desertland/dune_rocks";
    ResourceLoader::UnloadBundleOnly("prefabs/model/world/desertland", true);
    ResourceLoader::ReadSimpleRes<Engine::ObjectTemplate>(nullptr, path, [](auto&&...) {});
    const std::array rocks{std::make_shared<WorldNatureObject>(), std::make_shared<WorldNatureObject>()};
    for (const auto& nature : rocks) {
        nature->SetPrefabBundlePath(path, "dune_rocks", 0);
        EXPECT_EQ(nature->InstanceGObj(), 0);
        EXPECT_FALSE(nature->ObjTrans()) << "the template is to come later";
    }
    return rocks;
}

TEST_F(WorldMap, SceneryWhoseTemplateAnswersLateIsShownWhenItComesUnlessItWasPutAway) {
    m_game.Visit("world");
    const auto [shown, putAway] = RocksThatComeLate();
    // Put away and bound again, to scenery whose template is there, before the rocks come.
    putAway->RecoverObject();
    putAway->SetPrefabBundlePath("Prefabs/Model/World/Grassland/oaks", "oaks", 0);
    putAway->InstanceGObj();
    ASSERT_TRUE(putAway->ObjTrans());
    const Handle<Transform> oaks = putAway->ObjTrans();
    Run("Driver.Frames(30)");
    ASSERT_TRUE(shown->ObjTrans()) << "the rocks came";
    EXPECT_EQ(putAway->ObjTrans(), oaks) << "the rocks asked for before its rebinding are not its object";
    EXPECT_NE(shown->ObjTrans()->Owner().Name(), oaks->Owner().Name());
    for (const auto& nature : {shown, putAway}) nature->RecoverObject();
}

// Scenery that something from the server covers while its template is on its way comes out of sight.
TEST_F(WorldMap, SceneryCoveredBeforeItsTemplateCameComesCovered) {
    m_game.Visit("world");
    const auto [covered, uncovered] = RocksThatComeLate();
    for (const auto& nature : {covered, uncovered}) nature->SetShowState(false);
    uncovered->SetShowState(true);
    Run("Driver.Frames(30)");
    ASSERT_TRUE(covered->ObjTrans() && uncovered->ObjTrans()) << "the rocks came";
    EXPECT_EQ(covered->ObjTrans()->Position(), WorldGObjPool::kOutOfSight);
    EXPECT_EQ(uncovered->ObjTrans()->Position(), uncovered->Location);
    covered->SetShowState(true);
    EXPECT_EQ(covered->ObjTrans()->Position(), covered->Location);
    for (const auto& nature : {covered, uncovered}) nature->RecoverObject();
}

// A deer that something from the server covers stands out of sight until it is uncovered, whether it was walking or
// resting: its step must not bring it back onto the covered cell, nor its next one set out from out of sight.
TEST_F(WorldMap, ACoveredDeerStaysOutOfSightUntilUncovered) {
    m_game.Visit("world");
    std::unique_ptr<WorldNature> place = MemoryPoolMgr::Instance().GetWorldNature();
    place->tileIdx = OuterCityMgr::Instance()->CurCenterTileIdx();
    place->tileID = 109;  // the map's deer, which wanders
    const std::shared_ptr<WorldNatureObject> deer = WorldNatureObject::pool().GetItem(std::move(place));
    deer->InstanceGObj();
    m_game.WaitFor("the deer", [&] { return static_cast<bool>(deer->ObjTrans()); });
    const Handle<Transform> body = deer->ObjTrans();
    const Handle<AnimalControl> animal = body->Owner().GetComponent<AnimalControl>();
    ASSERT_TRUE(animal);
    for (const char* when : {"walking", "just shown again"}) {
        m_game.WaitFor("the deer on its way", [&] { return body->Position() != deer->Location; });
        deer->SetShowState(false);
        // Longer than a step and the rest after it.
        for (int frame = 0; frame < 300; ++frame) {
            Run("Driver.Frames(1)");
            ASSERT_EQ(body->Position(), WorldGObjPool::kOutOfSight) << when << ", frame " << frame;
        }
        deer->SetShowState(true);
        EXPECT_EQ(body->Position(), deer->Location) << when;
        EXPECT_EQ(animal->State(), MonsterBehaviorState::Patroling) << when;
    }
    const float reach = animal->PatrolRadius() * std::sqrt(2.0f) + 0.01f;
    for (int frame = 0; frame < 300; ++frame) {
        Run("Driver.Frames(1)");
        ASSERT_LE(glm::distance(body->Position(), deer->Location), reach)
            << "it wanders round its place, frame " << frame;
    }
    WorldNatureObject::pool().RecoverItem(deer);
}

// A story that the map loaded and did not play belongs to the map: kept, it would block the city's timelines, and the
// city would play it as its own first one.
TEST_F(WorldMap, AStoryLoadedAndNotPlayedGoesWithTheMap) {
    m_game.Visit("world");
    Run(R"(LuaHelper.LoadOuterCityTimeLine("Prefabs/Timeline/World/herald", function() loaded = true end)
           Driver.Until(function() return loaded end, "the story"))");
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    ASSERT_TRUE(timelines.GetTimeLineObject("banner/top"));
    m_game.Visit("city");
    EXPECT_FALSE(timelines.GetTimeLineObject("banner/top"));
    bool cityLoaded = false;
    timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase", [&] { cityLoaded = true; });
    Run("Driver.Frames(5)");
    EXPECT_TRUE(cityLoaded);
    timelines.Reset();
}

// A story's text is written as it stands, in either form and through the map's controller; no text leaves it as it was,
// and the empty text clears it. A text too long for its box stays in it.
TEST_F(WorldMap, AStorysTextIsWrittenAndNoTextLeavesItAsItWas) {
    m_game.Visit("world");
    Run(R"(LuaHelper.LoadOuterCityTimeLine("Prefabs/Timeline/World/herald", function() loaded = true end)
           Driver.Until(function() return loaded end, "the story"))");
    const Handle<Transform> title = MainCityTimelineMgr::Instance().GetTimeLineObject("Canvas/title");
    ASSERT_TRUE(title);
    const auto Shown = [&] { return title->GetComponent<Gui::TextControl>()->Text(); };
    const std::pair<const char*, const char*> cases[] = {
        {"LuaHelper.SetTimeLineTxt('title', 'ธงถูกชักขึ้นแล้ว')", "ธงถูกชักขึ้นแล้ว"},
        {"LuaHelper.SetTimeLineTxt('title', nil)", "ธงถูกชักขึ้นแล้ว"},
        {"LuaHelper.SetTimeLineTxtByLanguage('title', nil, GameFramework.Data.LanguageManager.LanguageId.th)",
         "ธงถูกชักขึ้นแล้ว"},
        {"LuaHelper.GetOuterCityMgr():SetCanvasTxt('title', nil, 14)", "ธงถูกชักขึ้นแล้ว"},
        {"LuaHelper.SetTimeLineTxt('title', '')", ""},
    };
    for (const auto& [call, expected] : cases) {
        Run(call);
        EXPECT_EQ(Shown(), expected) << call;
    }
    // A text too long for the story's box, or of many lines, stays in it.
    for (Handle<Transform> holder = title; holder; holder = holder->Parent()) holder->Owner().SetActive(true);
    Run("Driver.Frames(1)");
    const std::shared_ptr<Gui::Widget> shown = title->GetComponent<Gui::TextControl>()->GetWidget();
    ASSERT_TRUE(shown);
    const auto& field = static_cast<const Gui::TextField&>(*shown);
    for (const char* text :
         {"string.rep('The banner of the March rises over the keep! ', 60)", "string.rep('The banner\\n', 12)"}) {
        Run(fmt::format("LuaHelper.SetTimeLineTxt('title', {}) Driver.Frames(1)", text));
        EXPECT_LE(field.TextSize().x, field.Size().x) << text;
        EXPECT_LE(field.TextSize().y, field.Size().y) << text;
    }
    MainCityTimelineMgr::Instance().Reset();
}

// A scripted move of the camera asked for on the map is the map's: leaving, the map finishes it with the other
// tweens of its camera; laid under the city, it stops it, which then fails, as the city's own move fails when the city
// hides. Before, the move went on placing the camera of the city laid over the map, and would have called back there.
TEST_F(WorldMap, ACameraMoveAskedForOnTheMapEndsWhenAnotherSceneComesUp) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        m_game.Visit("world");
        Run(std::string("Driver.Until(LuaHelper.CheckCameraMoveOver, 'the zoom')") + kALongCameraMove +
            fmt::format(R"(
            Driver.Frames(5)
            LuaHelper.SwitchScene(1, {})
            Driver.Until(function() return Scenes.current.type == 1 and Driver.IsInGame() end, "the city")
            Driver.Frames(30))",
                        mode));
        const Transform& camera = CameraController::Instance().mainCamera()->GetTransform();
        EXPECT_LT(camera.Position().y, 100) << "the city's camera stands where the move went";
        const char* ended = mode == 0 ? "arrived in world" : "stopped";
        EXPECT_NO_THROW(Run(fmt::format("assert(ended == '{}', tostring(ended))", ended)));
        if (mode == 1) Run("LuaHelper.UnloadCurScene() Driver.Until(Driver.IsInGame, 'the map')");
    }
}

// The city laid over the map leaves a story that the map holds alone: its scripts' skip is for the city's own plays.
// Before, the map's story ended as soon as the map showed again.
TEST_F(WorldMap, TheCitysSkipLeavesAStoryThatTheMapHoldsBeneathIt) {
    m_game.Visit("world");
    Run(R"(ended = 0
           LuaHelper.LoadOuterCityTimeLine("Prefabs/Timeline/World/herald", function() loaded = true end)
           Driver.Until(function() return loaded end, "the story")
           LuaHelper.PlayOuterCityTimeLine(function() ended = ended + 1 end, true, true)
           Driver.Frames(15)
           LuaHelper.SwitchScene(1, 1)
           Driver.Until(function() return Scenes.current.type == 1 and Driver.IsInGame() end, "the city")
           LuaHelper.SkipMainCityTimeLine()
           LuaHelper.UnloadCurScene()
           Driver.Until(function() return Scenes.current.type == 2 and Driver.IsInGame() end, "the map")
           Driver.Frames(30)
           assert(ended == 0, "the story ended at once")
           Driver.Until(function() return ended > 0 end, "the end of the story")
           Driver.Frames(10)
           assert(ended == 1, ended))");
}

// So is a story that the map has loaded and not played yet: the city laid over the map does not play it as its own,
// and the map plays it once it shows. Before, the city played it, and it ended there.
TEST_F(WorldMap, TheCityLeavesAStoryThatTheMapLoadedBeneathItForTheMapToPlay) {
    m_game.Visit("world");
    Run(R"(LuaHelper.LoadOuterCityTimeLine("Prefabs/Timeline/World/herald", function() loaded = true end)
           Driver.Until(function() return loaded end, "the story"))"
        "\n" +
        PlayTheStoryUnderAnotherSceneAndBack(1, "PlayMainCityTimeLine", 2, "PlayOuterCityTimeLine"));
}

// A story belongs to the map. A show laid over the map holds it where it stands: it calls back no time and does not end
// there, nor give the touches and the HUD to the show. Shown again, the map plays the rest, and the story ends there,
// once.
TEST_F(WorldMap, AStoryUnderAShowStandsStillAndEndsOnTheMapOnceItShows) {
    m_game.Visit("world");
    Run(R"(ended, fired = {}, 0
           LuaHelper.LoadOuterCityTimeLine("Prefabs/Timeline/World/herald", function() loaded = true end)
           Driver.Until(function() return loaded end, "the story")
           LuaHelper.DoOuterCityTimeLineByTime({ 2, 3 }, function() fired = fired + 1 end)
           LuaHelper.PlayOuterCityTimeLine(function() table.insert(ended, Scenes.current.type) end, true, true)
           Driver.Frames(15)
           LuaHelper.SwitchScene(5, 1)
           Driver.Until(function() return Scenes.current.type == 5 and Driver.IsInGame() end, "the show")
           Driver.Frames(240)
           assert(#ended == 0 and fired == 0, #ended .. " ends and " .. fired .. " times beneath the show"))");
    Run(R"(LuaHelper.UnloadCurScene()
           Driver.Until(function() return #ended > 0 end, "the end of the story")
           Driver.Frames(10)
           assert(#ended == 1 and ended[1] == 2 and fired == 2, #ended .. " ends, in " .. ended[1] .. ", " .. fired))");
}

// The story has the camera and the touches to its end. The map shown again from under a show takes back its preset,
// which gives a player in the guide the touches: the rest of the story takes them again, so that a tap on the map
// beneath the story sends nothing, and its end gives them back.
TEST_F(WorldMap, AStoryShownAgainFromUnderAShowKeepsTheTouchesToItsEnd) {
    m_game.Visit("world");
    ASSERT_TRUE(DataManager::Instance()->m_playerData->isInGuide);
    Run(R"(ended = false
           LuaHelper.LoadOuterCityTimeLine("Prefabs/Timeline/World/herald", function() loaded = true end)
           Driver.Until(function() return loaded end, "the story")
           LuaHelper.PlayOuterCityTimeLine(function() ended = true end, true, true)
           Driver.Frames(15)
           Over(5, "the show")
           Over(nil, "the map again")
           Driver.Frames(2)
           assert(not ended, "the story ended beneath the show"))");
    EXPECT_FALSE(CameraController::Instance().TouchEnabled());
    EXPECT_FALSE(CameraController::Instance().TouchCameraEnabled());
    Run(R"(Driver.Until(function() return ended end, "the end of the story"))");
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
    EXPECT_TRUE(CameraController::Instance().TouchCameraEnabled());
}

// A player past the guide has the map's touches from the scripts, once the map is made. Shown again from under the
// city or a show, the map takes back its preset, which leaves such a player's touches off: the map gives back those
// that the player had on it.
TEST_F(WorldMap, APlayerPastTheGuideHasTheTouchesOfTheMapShownAgain) {
    DataManager::Instance()->m_playerData->isInGuide = false;
    m_game.Visit("world");
    Run(R"(Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom"))");
    ASSERT_TRUE(CameraController::Instance().TouchEnabled());
    for (const int over : {1, 5}) {
        Run(fmt::format(R"(Over({}, "the scene over the map")
                           Over(nil, "the map again")
                           Driver.Frames(2))",
                        over));
        EXPECT_TRUE(CameraController::Instance().TouchEnabled()) << "from under " << over;
        EXPECT_TRUE(CameraController::Instance().TouchCameraEnabled()) << "from under " << over;
    }
}

// The times at which a story calls the scripts back are the map's: a story cut short by leaving must not call them
// from the city's timelines.
TEST_F(WorldMap, AStoryCutShortByLeavingCallsNoMoreOfItsTimesBack) {
    m_game.Visit("world");
    Run(R"(fired = 0
           LuaHelper.LoadOuterCityTimeLine("Prefabs/Timeline/World/herald", function() loaded = true end)
           Driver.Until(function() return loaded end, "the story")
           LuaHelper.DoOuterCityTimeLineByTime({ 1, 4 }, function() fired = fired + 1 end)
           LuaHelper.PlayOuterCityTimeLine(function() end, true, false)
           Driver.Frames(5))");
    m_game.Visit("city");
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    bool ended = false;
    timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase",
                           [&] { timelines.PlayTimeLine([&] { ended = true; }, false, false); });
    m_game.WaitFor("the city's timeline", [&] {
        Run("Driver.Frames(1)");
        return ended;
    });
    Run("assert(fired == 0, fired)");
}

/// Has the world map's own bundle loaded again by a read of its own, so that the reads of the map answer frames later.
/// The scene keeps the bundle loaded once entered; a game may bring its map in bundles that another read loads.
void LoadTheMapsBundleAgain() {
    ResourceLoader::UnloadBundleOnly("prefabs/model/world/map", true);
    ResourceLoader::ReadSimpleRes<Engine::ObjectTemplate>(nullptr, "Prefabs/Model/World/map/sea", [](auto&&...) {});
}

TEST_F(WorldMap, AMapWhoseLayersAnswerLateOpensOnceTheyHaveCome) {
    ResourceLoader::UnloadBundleOnly("prefabs/model/world/map", true);
    // Another read begins to load the bundle as the map is entered.
    Run(R"(GameEvent.On(9, function(scene)
               if scene ~= 2 then return end
               Hzn.Framework.Managers.ResourceLoader.ReadTextAssetForLua(nil, "Prefabs/Model/World/map/blocked", function() end)
           end))");
    m_game.Visit("world");
    EXPECT_EQ(Shown("MapTiles").size(), 444u);
    const auto map = OuterCityMgr::Instance()->outerCityMap;
    EXPECT_NE(map->GetTileIDByIdx(map->CurTileIdx(), true), 0);
}

TEST_F(WorldMap, GroundAskedForBeforeItsTemplateCameIsLaidWhenItComes) {
    m_game.Visit("world");
    LoadTheMapsBundleAgain();
    GroundQuads ground;
    const int kept = 7, leaving = 8;
    ground.Add(kept, 810, WorldTool::IdxToWorldPos(kept));
    ground.Add(leaving, 810, WorldTool::IdxToWorldPos(leaving));
    ground.Remove(leaving);
    ASSERT_FALSE(ground.Find(kept)) << "the template is to come later";
    Run("Driver.Frames(30)");
    BufferItem* quad = ground.Find(kept);
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->refTrans->Position(), WorldTool::IdxToWorldPos(kept));
    EXPECT_TRUE(quad->RefMeshRender()->SharedMaterial());
    EXPECT_FALSE(ground.Find(leaving));
    ground.Clear();
}

TEST_F(WorldMap, AnEffectThatAnswersAfterTheMapWasLeftIsNotPlayed) {
    m_game.Visit("world");
    ResourceLoader::UnloadBundleOnly("prefabs/model/world/map", true);
    // As the map is left, an effect is asked for whose bundle another read has just begun to load.
    Run(R"(GameEvent.On(54, function()
               Hzn.Framework.Managers.ResourceLoader.ReadTextAssetForLua(nil, "Prefabs/Model/World/map/blocked", function() end)
               LuaHelper.PlayEffectAutoDestoryWithCB(2100001, home, 30, 0, function(effect) played = { effect } end)
               assert(not played, "the effect is to come later")
           end))");
    m_game.Visit("city");
    Run(R"(Driver.Until(function() return played end, "the effect")
           assert(Runtime.IsNull(played[1]), "it stands in no scene"))");
    EXPECT_FALSE(Engine::Scene::Find("castle_glow"));
}

TEST_F(WorldMap, AnEffectThatTheContentLacksStillTellsTheScriptsOfItsEnd) {
    m_game.Visit("world");
    // A row for an effect of the same kind as the glow, in no bundle of the content.
    using Map = Data::RResource_config::Map;
    auto rows = std::make_shared<Map>(*Data::MSPConfigManager::MspConfigs().resource_config.GetDic());
    Data::CResource_config lost = PathConverterManager::Instance()->GetResourceCfg(2100001);
    lost.id = 2100999;
    lost.name = "vanished_glow";
    rows->insert_or_assign(lost.id, lost);
    Data::MSPConfigManager::MspConfigs().resource_config.dic = rows;
    PathConverterManager::Instance()->InitData("resource_config");
    Run(R"(LuaHelper.PlayEffectAutoDestoryWithCB(2100999, home, 1, 0, function(effect) loaded = { effect } end)
           LuaHelper.PlayEffectAutoDestoryWithEnd(2100999, home, 0.2, 0, function() ended = true end)
           Driver.Until(function() return loaded and ended end, "both callbacks")
           assert(Runtime.IsNull(loaded[1])))");
}

TEST_F(WorldMap, OpensOnTablesThatItCannotUseAndSaysWhatIsWrongWithThem) {
    SetMapDataKeys({
        {"TILEMAP_LAYER_NUM", "2"},
        {"TILEMAP_XML_WIDTH", "400"},
        {"TILEMAP_XML_HEIGHT", "0"},
        {"MAT_WIDTH_NUM", "0"},
        {"Boundary_distance", "5|5"},
        {"CHUNK_HEIGHT", "-4"},
        {"CHUNK_WIDTH", "100000000"},
        {"FLASH_UV_W_COUNT", "100000"},
        {"FLASH_UV_H_COUNT", "100000"},
    });

    m_game.Visit("world");
    Pan(6);
    Run("Driver.Frames(20)");
    const std::string problems = m_game.TakeProblems();
    for (const char* message : {"The world map has only 2 of its layers", "is narrower than the world map",
                                "\"TILEMAP_XML_HEIGHT\" cannot be 0", "A ground atlas cannot have 0 by",
                                "\"Boundary_distance\" needs four margins", "\"CHUNK_HEIGHT\" cannot be -4",
                                "\"CHUNK_WIDTH\" cannot be 100000000", "The marks' atlas keeps only 256 of its"})
        EXPECT_THAT(problems, testing::HasSubstr(message));
}

TEST_F(WorldMap, MarksWhoseTemplateIsMissingAreLeftOutAndSaidOncePerAsking) {
    SetMapDataKeys({{"HTile_ID", "999999"}});
    m_game.Visit("world");
    OuterCityMap& map = *OuterCityMgr::Instance()->outerCityMap;
    map.SetEditMode(true, "3;2;1;2");
    const std::string problems = m_game.TakeProblems();
    EXPECT_EQ(Occurrences(problems, "could not read"), 2u) << "the cursor, and the placement's first mark of nine\n"
                                                           << problems;
    map.SetEditMode(false, "");
}

// The ground of the second atlas stands without its material, which is asked for once, not again for every cell.
TEST_F(WorldMap, AGroundAtlasThatIsMissingIsAskedForOnce) {
    SetMapDataKeys({{"MATS_RES_ID", "5003|999999"}});
    m_game.Visit("world-north");
    Pan(60);
    const std::string problems = m_game.TakeProblems();
    EXPECT_EQ(Occurrences(problems, "could not read"), 1u) << problems.substr(0, 2000);
    EXPECT_EQ(Shown("MapTiles").size(), 444u);
}

// Each reach may be as long as the map's side, but the window they make together must stay one that a refresh can walk.
TEST_F(WorldMap, StreamsItsUsualWindowWhenTheTablesAskForOneOfMillionsOfCells) {
    SetMapDataKeys({{"CHUNK_HEIGHT", "720"}, {"CHUNK_WIDTH", "1440"}});

    m_game.Visit("world");
    Run(R"(Driver.Until(function() return heard[50][1] end, "the first window")
           assert(#heard[50][1][1] == 444, #heard[50][1][1]))");
    EXPECT_THAT(m_game.TakeProblems(), testing::HasSubstr("A window of 1441 by 2880 cells is more than"));
}

// The window is not clamped to the map, so a map narrower and shorter than the window (here 10 cells by 7) streams the
// usual one with the defaults, and says nothing is wrong with a table that leaves the window's reaches out.
TEST_F(WorldMap, AMapSmallerThanItsWindowStreamsTheUsualWindowWithoutComplaint) {
    SetMapDataKeys({{"TILEMAP_XML_WIDTH", "5"}, {"TILEMAP_XML_HEIGHT", "7"}});

    m_game.Visit("world");
    Run(R"(Driver.Until(function() return heard[50][1] end, "the first window")
           assert(#heard[50][1][1] == 444, #heard[50][1][1]))");
    EXPECT_THAT(m_game.TakeProblems(), testing::Not(testing::HasSubstr("cannot be")));
}

// The scripts hide the scenery under a castle that the server reports, and hide it again whenever those cells stream
// back in, since the map makes their scenery afresh.
TEST_F(WorldMap, SceneryStaysAwayFromACastleWhoseCellsStreamBackIn) {
    Run(R"(WorldUnits.quiet = false Driver.Visit('world')
           castle = Driver.Until(function() return next(WorldUnits.territories) end, "a castle")
           LuaHelper.GoToIdx(castle) Driver.Frames(5) assert(LuaHelper.GetCurTileId() == castle))");
    std::set<std::pair<float, float>> grounds;
    for (const auto& cell : WorldTool::CreateArea(OuterCityMgr::Instance()->outerCityMap->CurTileIdx(), 3, false)) {
        const Vector3 at = WorldTool::IdxToWorldPos(cell.idx);
        grounds.emplace(at.x, at.z);
    }
    const auto onGrounds = [&grounds] {
        std::set<std::pair<float, float>> found;
        std::ranges::set_intersection(Shown("WorldNatureObject"), grounds, std::inserter(found, found.end()));
        return found;
    };
    const auto before = onGrounds();
    Run("LuaHelper.GoToIdx(castle + 100) Driver.Frames(5) LuaHelper.GoToIdx(castle) Driver.Frames(5)");
    EXPECT_EQ(onGrounds(), before);
}

// A view says what stands now. A castle that the server names again with another cell and alliance stands there, in
// that alliance, in place of the old one; named again as it is, it changes nothing.
TEST_F(WorldMap, AUnitThatTheServerNamesAgainChangedTakesThePlaceOfWhatStoodForIt) {
    Run(R"(WorldUnits.quiet = false Driver.Visit('world')
           Driver.Until(function() return next(WorldUnits.territories) end, "a castle")
           for _, unit in pairs(WorldUnits.placed) do
               if unit.kind == 1 or unit.kind == "CASTLE" then castle = unit end
           end
           assert(castle and #castle.objects > 0, "a castle placed")
           moved = castle.cell + 4
           local function Send(cell, alliance)
               local unit = { kind = 1, id = castle.id, cell = cell, alliance = alliance }
               Network.OnSocket(9004, require("protobuf_c").encode("sample.WorldView", { nowMs = 0, units = { unit } }))
           end
           Send(moved, castle.alliance % 3 + 1)
           Driver.Frames(2)
           local now = WorldUnits.placed[castle.id]
           assert(now and now ~= castle and now.cell == moved, "the castle stands where the server says")
           assert(now.alliance == castle.alliance % 3 + 1, "in its alliance")
           assert(Runtime.IsNull(castle.objects[1]), "the old castle went")
           assert(not WorldUnits.territories[castle.cell] and WorldUnits.territories[moved], "and its territory")
           Send(moved, now.alliance)
           Driver.Frames(2)
           assert(WorldUnits.placed[castle.id] == now and not Runtime.IsNull(now.objects[1]), "the same word again"))");
}

// A cell outside the map is no place on it: what a view names there, or a march to or from there, is left out, and
// what the view names after it stands.
TEST_F(WorldMap, WhatAViewNamesOutsideTheMapIsLeftOut) {
    Run(R"(WorldUnits.quiet = false Driver.Visit('world')
           Driver.Until(function() return next(WorldUnits.territories) end, "a castle")
           local home, size = LuaHelper.GetMyCastleIdx(), LuaHelper.GetBigMapSize()
           local cells = size.x * size.y
           local roots = LuaHelper.GetWorldNodeRoot().transform.childCount
           local cases = {
               { "a castle before the first cell", { kind = 1, cell = -5, alliance = 2 } },
               { "a castle past the last", { kind = 1, cell = cells + 3, alliance = 2 } },
               { "wolves past the last", { kind = 2, cell = cells } },
               { "a rebel camp before the first", { kind = 3, cell = -1 } },
               { "a march from before the first", { kind = 4, cell = -1, target = home + 34 } },
               { "a march to past the last", { kind = 4, cell = home + 30, target = cells + 5 } },
           }
           for n, case in ipairs(cases) do
               local unit = { id = 7400 + n, alliance = 1, startMs = 1000, travelMs = 8000, fightMs = 3000,
                              soldiers = "5201" }
               for field, value in pairs(case[2]) do unit[field] = value end
               local castle = { kind = 1, id = 7500 + n, cell = home + 1440 * n, alliance = 2 }
               Network.OnSocket(9004, require("protobuf_c").encode("sample.WorldView",
                                                                  { nowMs = 1000, units = { unit, castle } }))
               Driver.Frames(1)
               assert(not WorldUnits.known[unit.id], case[1] .. " is known")
               assert(WorldUnits.placed[castle.id], case[1] .. ": the castle after it")
               roots = roots + 2
               assert(LuaHelper.GetWorldNodeRoot().transform.childCount <= roots, case[1] .. " stands")
           end
           -- A castle named again outside the map no longer stands where it stood.
           for _, cell in ipairs { home + 2000, -3 } do
               local castle = { kind = 1, id = 7600, cell = cell, alliance = 2 }
               Network.OnSocket(9004, require("protobuf_c").encode("sample.WorldView",
                                                                  { nowMs = 1000, units = { castle } }))
           end
           Driver.Frames(1)
           assert(not WorldUnits.placed[7600] and not WorldUnits.territories[home + 2000], "the castle stands"))");
}

// A castle or wolves that the server names again on another cell give the cells they left their scenery back at once,
// as those cells would have it streamed in afresh.
TEST_F(WorldMap, AUnitThatTheServerMovesGivesTheCellsItLeftTheirSceneryBack) {
    Run(R"(WorldUnits.quiet = false Driver.Visit('world')
           Driver.Until(function() return next(WorldUnits.territories) end, "a castle")
           function Send(kind, cell)
               local unit = { kind = kind, id = 7300 + kind, cell = cell, alliance = 2 }
               Network.OnSocket(9004, require("protobuf_c").encode("sample.WorldView", { nowMs = 0, units = { unit } }))
               Driver.Frames(2)
           end)");
    const int here = OuterCityMgr::Instance()->outerCityMap->CurTileIdx();
    const auto sceneryOn = [](int centre, int side) {
        std::set<std::pair<float, float>> cells, found;
        for (const auto& cell : WorldTool::CreateArea(centre, side, false)) {
            const Vector3 at = WorldTool::IdxToWorldPos(cell.idx);
            cells.emplace(at.x, at.z);
        }
        std::ranges::set_intersection(Shown("WorldNatureObject"), cells, std::inserter(found, found.end()));
        return found;
    };
    for (const auto& [kind, side] : {std::pair{1, 3}, std::pair{2, 1}}) {
        SCOPED_TRACE(kind);
        // A cell in view whose scenery gives way to what stands on it.
        std::optional<int> left;
        std::set<std::pair<float, float>> bare;
        for (const auto& [x, z] : Shown("WorldNatureObject")) {
            const int cell = WorldTool::WorldPosToIdx(Vector3(x, 0, z));
            const auto before = sceneryOn(cell, side);
            Run(fmt::format("Send({}, {})", kind, cell));
            if ((bare = sceneryOn(cell, side)).size() < before.size()) {
                left = cell;
                break;
            }
        }
        ASSERT_TRUE(left) << "no scenery in view gives way";
        Run(fmt::format("Send({}, {})", kind, *left + 8));
        const auto back = sceneryOn(*left, side);
        Run(fmt::format("LuaHelper.GoToIdx({}) Driver.Frames(5) LuaHelper.GoToIdx({}) Driver.Frames(5)", here + 100,
                        here));
        EXPECT_EQ(back, sceneryOn(*left, side));
        EXPECT_NE(back, bare);
    }
}

// A server may send a march with no soldier kinds it names by number, or one that has no time to travel. Each stands,
// with its carriage alone or at its target, and what the view names after it stands too.
TEST_F(WorldMap, AMarchWithoutSoldiersOrTimeToTravelStandsAndTheViewGoesOn) {
    Run(R"(WorldUnits.quiet = false Driver.Visit('world')
           Driver.Until(function() return next(WorldUnits.territories) end, "a castle")
           local home = LuaHelper.GetMyCastleIdx()
           local cases = {
               { "no soldiers", { soldiers = "" } },
               { "soldiers that are no numbers", { soldiers = "sabre|" } },
               { "no time to travel", { travelMs = 0, own = true } },
               { "no time to travel or fight", { travelMs = 0, fightMs = 0, own = true }, gone = true },
           }
           for n, case in ipairs(cases) do
               local march = { kind = 4, id = 7100 + n, cell = home + 30, target = home + 34 + n, alliance = 1,
                               startMs = 1000, travelMs = 8000, fightMs = 3000, soldiers = "5201|5202" }
               for field, value in pairs(case[2]) do march[field] = value end
               local castle = { kind = 1, id = 7200 + n, cell = home + 1440 * n, alliance = 2 }
               Network.OnSocket(9004, require("protobuf_c").encode("sample.WorldView",
                                                                  { nowMs = 1000, units = { march, castle } }))
               assert(WorldUnits.placed[castle.id], case[1] .. ": the castle after it")
               local shown
               for _, walking in ipairs(WorldUnits.marches) do
                   if walking.id == march.id then shown = walking end
               end
               assert((case.gone == true) == (shown == nil), case[1] .. ": the march")
               if shown then
                   local at, to = shown.control.transform.position, LuaHelper.IdxToWorldPos(march.target)
                   assert(at.x == at.x and at.z == at.z, case[1] .. ": stands at " .. tostring(at))
                   assert(march.travelMs > 0 or (at - to).magnitude < 1e-3, case[1] .. ": stands at " .. tostring(at))
               end
           end
           Driver.Frames(2))");
}

// The city laid over the map moves the main camera as its own. The map hidden beneath follows none: it streams no
// cells and tells the scripts of none, and it shows again where it was, at its cell.
TEST_F(WorldMap, AMapHiddenUnderTheCityFollowsNotItsCameraAndShowsAgainWhereItWas) {
    Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
    Run(R"(changes = 0
           GameEvent.On(Event.SCENE_CHANGE, function() changes = changes + 1 end)
           told = {}
           for _, id in ipairs { 24, 29, 30, 48, 49, 50 } do
               GameEvent.On(id, function() told[#told + 1] = id end)
           end
           Scenes.Go("world")
           Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
           Driver.Frames(20)
           cell = LuaHelper.GetCurTileId()
           local before = changes
           LuaHelper.SwitchScene(1, 1)
           Driver.Until(function() return changes > before and Driver.IsInGame() end, "the city")
           told = {})");
    const Vector3 city = camera.Position();
    for (int step = 0; step < 10; ++step) Pan(3);
    Run(R"(Driver.Frames(40)
           assert(#told == 0, "the hidden map told of " .. table.concat(told, ", ")))");
    EXPECT_NE(camera.Position(), city) << "the city's camera was dragged";
    Run(R"(local before = changes
           LuaHelper.UnloadCurScene()
           Driver.Frames(100)
           Driver.Until(function() return changes > before and Driver.IsInGame() end, "the map again")
           Driver.Frames(5)
           assert(LuaHelper.GetCurTileId() == cell, LuaHelper.GetCurTileId() .. " against " .. cell))");
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
}

// The listener stands where the camera looks on the map. Laid over the hidden city, the map has it there too: the city
// beneath put it at its own idea of where the camera looks, a cell and more away.
// The map's camera looks north: while a story holds a shot, the listener stands on the ground where the camera looks,
// as at any other time, not beside the camera as it would for the city's camera, which looks east.
TEST_F(WorldMap, WhileAStoryHoldsAShotTheListenerStandsWhereTheCameraLooks) {
    m_game.Visit("world");
    Run("World.PlayHerald(function() heraldOver = true end) Driver.Frames(2)");
    const Pannix::TouchCameraRig& rig = *CameraController::Instance().TouchCamera;
    Vector3 before = rig.GetTransform().Position();
    int held = 0, still = 0;
    while (MainCityTimelineMgr::Instance().IsPlayIng()) {
        Run("Driver.Frames(1)");
        const Vector3 camera = rig.GetTransform().Position(), ground = rig.GetWorldPosByCameraPos(camera);
        still = std::exchange(before, camera) == camera ? still + 1 : 0;
        // In the first frame after a move the map's own step has placed it, for a camera that looks north.
        if (still < 2) continue;
        const Vector3 listener = CameraController::Instance().CenterAudio->Position();
        EXPECT_LT(glm::distance(Vector2(listener.x, listener.z), Vector2(ground.x, ground.z)), 0.01f) << held;
        ++held;
    }
    EXPECT_GT(held, 30) << "the herald's first shot and its turn to the castle stand still a while";
    Run("Driver.Until(function() return heraldOver end, \"the herald's end\")");
}

TEST_F(WorldMap, OverTheHiddenCityTheListenerStandsWhereTheMapsCameraLooks) {
    const auto listener = [] { return CameraController::Instance().CenterAudio->Position(); };
    Run(R"(changes = 0
           GameEvent.On(Event.SCENE_CHANGE, function() changes = changes + 1 end)
           function Settle()
               Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
               LuaHelper.GoToIdx(home)
               Driver.Frames(30)
           end
           Scenes.Go("world")
           Settle())");
    const Vector3 alone = listener();
    Run(R"(Scenes.Go("city")
           Driver.Until(function() return Scenes.current.type == 1 and Driver.IsInGame() end, "the city")
           local before = changes
           LuaHelper.SwitchScene(2, 1)
           Driver.Until(function() return changes > before and Driver.IsInGame() end, "the map over the city")
           Settle())");
    EXPECT_LT(glm::distance(listener(), alone), 0.01f);
}

// A place for the story that the scripts work out as NaN or infinity is refused, with a warning: taken, it put the
// story's objects nowhere, and its shots took the main camera there, which left the map black after the story ended.
TEST_F(WorldMap, AStoryPlaceThatIsNoNumberLeavesTheStoryWhereItWas) {
    m_game.Visit("world");
    Run(R"(LuaHelper.LoadOuterCityTimeLine("Prefabs/Timeline/World/herald", function() loaded = true end)
           Driver.Until(function() return loaded end, "the story"))");
    const Handle<Transform> story = MainCityTimelineMgr::Instance().GetTimeLineObject("banner")->Parent();
    ASSERT_TRUE(story);
    const Vector3 place = story->LocalPosition();
    for (const char* wrong : {"Vector3.New(0/0, 0, 0)", "Vector3.New(0, 1/0, 0)", "Vector3.New(0, 0, -1/0)"}) {
        const LogCapture log;
        Run(fmt::format("LuaHelper.OuterCityTimeLinePosition({})", wrong));
        EXPECT_EQ(story->LocalPosition(), place) << wrong;
        EXPECT_TRUE(log.Contains("left as it was")) << wrong;
    }
    Run(R"(ends = 0
           LuaHelper.PlayOuterCityTimeLine(function() ends = ends + 1 end, true, true)
           Driver.Until(function() return ends > 0 end, "the end")
           Driver.Frames(5))");
    const Vector3 eye = CameraController::Instance().mainCamera()->GetTransform().Position();
    EXPECT_TRUE(Engine::Math::IsFinite(eye));
    Run(R"(LuaHelper.LoadOuterCityTimeLine("Prefabs/Timeline/World/herald", function() loaded = true end)
           Driver.Until(function() return loaded end, "the story")
           LuaHelper.OuterCityTimeLinePosition(Vector3.New(5, 6, 7)))");
    EXPECT_EQ(MainCityTimelineMgr::Instance().GetTimeLineObject("banner")->Parent()->LocalPosition(), Vector3(5, 6, 7));
    MainCityTimelineMgr::Instance().Reset();
}

}  // namespace
}  // namespace GameFramework

namespace GameFramework {
namespace {

// Each change of the map's weather starts its ambience again, once: at Low too, where only the sound changes.
TEST_F(WorldMap, EachWeatherChangeStartsItsAmbienceAgainOnceAtEveryLevel) {
    m_game.Visit("world");
    for (const int level : {1, 0}) {
        Run(fmt::format("LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0}) Driver.Frames(3)",
                        level));
        for (const int weather : {1306, 1307}) {
            // The stop fades the ambience out over a second.
            Run(fmt::format("LuaHelper.ChangeWeather({}) Driver.Frames(45)", weather));
            EXPECT_EQ(Melvane::Sound().PlayingCount("Outer_Weather_Play"), 1) << level << " " << weather;
        }
    }
    EXPECT_EQ(m_game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework

namespace GameFramework {
namespace {

// One setting names the snow of the map and the city's cheap snowfall below High, and the two show the same effect.
TEST_F(WorldMap, TheMapsSnowIsTheEffectOfTheCitysCheapSnowfall) {
    Run("LuaHelper.ChangeQuality(2) GameEvent.OnEvent(Event.QUALITY_CHANGED, 2) Driver.Frames(3)");
    m_game.Visit("world");
    Run("LuaHelper.ChangeWeather(1307) Driver.Frames(3)");
    const auto snow = [] {
        const Werther::BaseWeather* weather = Werther::WeatherSystem::Instance()->CurWeather();
        return weather ? weather->VfxObject() : nullptr;
    };
    m_game.WaitFor("the snow", [&] { return static_cast<bool>(snow()); });
    EXPECT_EQ(snow()->Name(), "sfx_world_snow");
    EXPECT_EQ(m_game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
