#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/audio/SoundHost.h"
#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/scriptapi/LuaHelperMainCity.h"
#include "client/framework/scriptapi/LuaHelperRender.h"
#include "client/maincity/CityCamMoveTool.h"
#include "client/maincity/CityObjectFactory.h"
#include "client/maincity/MainCityMgr.h"
#include "client/maincity/MainCityTimelineMgr.h"
#include "client/maincity/decorations/City4BuildingPedestal.h"
#include "client/maincity/decorations/CityParticleAnimation.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/platform/quality/QualityEnum.h"
#include "client/render/posteffects/AfterEffectControl.h"
#include "client/render/posteffects/SunShaftBuffer.h"
#include "client/render/scenery/BakeMirror.h"
#include "client/render/scenery/BreathingColorManager.h"
#include "client/render/weather/FogParameterControl.h"
#include "client/resources/manager/AssetDependentRunTimeTool.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceItem.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "client/sprites/groups/SpriteQueueConfig.h"
#include "client/ui/shell/UIManager.h"
#include "client/world/OuterCityMgr.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DebugLines.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/LodGroup.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/gui/Panel.h"
#include "engine/gui/controls/Controls.h"
#include "engine/gui/display/Container.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/Component.h"
#include "engine/gui/widgets/Graph.h"
#include "engine/gui/widgets/Root.h"
#include "engine/motion/CameraBrain.h"
#include "engine/motion/Director.h"
#include "engine/motion/ParticleRenderer.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Image.h"
#include "engine/system/Input.h"
#include "engine/system/Preferences.h"
#include "engine/system/Screen.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/journey/Journey.h"

namespace {

using namespace Engine;
using namespace GameFramework;
using namespace Testing;

/// What happens in the city less often: its timelines' finer controls, the cheap snowfall, the sun, the soldiers'
/// switches, health bars and the camera tuning tool.
class CityDetailsTest : public testing::Test {
protected:
    CityDetailsTest() {
        game.LogIn();
        game.Visit("city");
    }
    void TearDown() override { EXPECT_EQ(game.TakeProblems(), ""); }

    static MainCityMgr& City() { return *MainCityMgr::Instance(); }
    static Transform& Building(const std::string& path) { return *City().cityBuildRoot->GetTransform().Find(path); }
    static Camera& View() { return *CameraController::Instance().mainCamera(); }
    static Pannix::TouchCameraRig& Rig() { return *CameraController::Instance().TouchCamera; }
    void SetQuality(int level) {
        game.RunScript(
            fmt::format("LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0})", level));
    }

    /// A building of the test's own, whose material the record gives a texture for the higher qualities.
    struct Textured {
        Handle<SceneObject> building;
        std::shared_ptr<Material> look;
    };
    static Textured HighTextured(const std::string& material, const std::string& texture) {
        const auto look = Material::Create("Engine/Sprite");
        look->SetName(material);
        City().SceneSettings()->normalMats[material]["_DetailTex"] = texture;
        const auto building = SceneObject::Create("fixture", City().cityBuildRoot->GetTransform());
        building->AddComponent<MeshRenderer>()->SetSharedMaterial(look);
        return {building, look};
    }

    /// Until a scene switched to has loaded, and for some frames after.
    void WaitUntilCurrent(SceneType type) {
        game.WaitFor("the scene", [&] {
            const auto scene = SceneManager::Instance()->curScene;
            return scene && scene->sceneType == type && !scene->isLoading && game.IsInGame();
        });
        game.GetPilot().Frames(20);
    }

    /// The scripts count the zoom's ends in `zoomEnds`, and answer that the city's first timeline plays.
    void CountZoomEndsAndPlayTheFirstTimeline() {
        game.RunScript(R"(
            zoomEnds = 0
            GameEvent.On(26, function() zoomEnds = zoomEnds + 1 end)
            function GuideManager.GetPlayFirstTimeLine() return true end)");
    }

    /// Holds the camera still at a pose of its own.
    void LookFrom(const Vector3& position, const Vector3& angles) {
        CameraController::Instance().SetTouchCameraEnabled(false);
        Rig().GetTransform().SetPosition(position);
        Rig().GetTransform().SetEulerAngles(angles);
        game.GetPilot().Frames(2);
    }

    Driver::Game game{SampleGame(960, 540)};
};

// A base tapped again while its rim light shows stays lit for the second tap's time: the first tap's end cut it short.
TEST_F(CityDetailsTest, ABaseTappedAgainWhileItsRimShowsStaysLitForTheSecondTap) {
    const Handle<SceneObject> base = SceneObject::Create("fixture_base", City().cityBuildRoot->GetTransform());
    const Handle<SceneObject> rim = SceneObject::Create("baseRimLight", base->GetTransform());
    rim->SetActive(false);
    // A frame is 1/30 s.
    City().HightLightBase(*base, 1);
    game.GetPilot().Frames(15);
    ASSERT_TRUE(rim->ActiveSelf());
    City().HightLightBase(*base, 1);
    game.GetPilot().Frames(24);
    EXPECT_TRUE(rim->ActiveSelf()) << "1.3 s after the first tap, 0.8 s after the second";
    game.GetPilot().Frames(15);
    EXPECT_FALSE(rim->ActiveSelf());
    base->Destroy();
}

// A tapped base clicks, and so does a building that lights up; one that fades does not.
TEST_F(CityDetailsTest, ABaseOrABuildingThatLightsUpClicks) {
    const Handle<SceneObject> building = SceneObject::Create("fixture_clicked", City().cityBuildRoot->GetTransform());
    const auto clicks = [] { return Melvane::Sound().PlayingCount("UI_Building_Click"); };
    const int before = clicks();
    City().HightLightBase(*building, 1);
    EXPECT_EQ(clicks(), before + 1) << "a base";
    City().HightLightBuild(*building, true, 1);
    EXPECT_EQ(clicks(), before + 2) << "a building lit";
    City().HightLightBuild(*building, false, 1);
    EXPECT_EQ(clicks(), before + 2) << "a building let go";
    building->Destroy();
}

// A bar stands in the scene beside its building, so a layout turns and sizes it and leaves it where it was put.
TEST_F(CityDetailsTest, AHealthBarFacesTheCameraAndStaysWhereItWasPut) {
    Transform& anchor = Building("keep/appoint/anchor");
    // Over the keep's towers, at the scale of the world.
    const Handle<SceneObject> stand = SceneObject::Create("health", City().cityBuildHUDRoot->GetTransform());
    stand->GetTransform().SetPosition(anchor.Position() + Vector3(0, 12, 0));
    const auto holder = std::make_shared<Gui::Component>();
    const auto bar = std::make_shared<Gui::Graph>();
    bar->SetSize({200, 26});
    bar->DrawRect(Color(0.85f, 0.12f, 0.1f, 1), 8);
    holder->AddChild(bar);
    bar->SetPosition({-100, -13});
    stand->AddComponent<Gui::Panel>()->GetContainer()->AddChild(holder->Display());

    Tool::LuaHelper::AddMainCityHud(anchor, bar, 5);
    game.GetPilot().Frames(2);
    Transform& shown = *bar->Display()->GetTransform();
    const float scale = shown.LocalScale().x;
    EXPECT_GE(scale, 2);
    EXPECT_LE(scale, 4);
    EXPECT_LT(glm::distance(shown.Forward(), Rig().GetTransform().Forward()), 1e-3f);
    const Vector2 placed = bar->Position();
    EXPECT_EQ(placed, Vector2(-100, -13) * scale);

    City().objectFactory->UpdateHud();
    City().objectFactory->UpdateHud();
    EXPECT_EQ(bar->Position(), placed);
    SavePicture(game, "city-health-bar");
}

TEST_F(CityDetailsTest, APlateWhoseBuildingLeavesTheScreenShrinksAwayAndComesBack) {
    const auto layer = std::make_shared<Gui::Component>();
    Gui::Root::Instance().AddChild(layer);
    const auto plate = std::make_shared<Gui::Graph>();
    plate->SetSize({120, 30});
    plate->DrawRect(Color(0.14f, 0.2f, 0.31f, 0.9f), 15);
    layer->AddChild(plate);
    // Drawn above and to the left of its point, as the scripts place plates.
    plate->SetPosition({-60, -40});
    Transform& anchor = Building("keep/appoint/anchor");
    Tool::LuaHelper::AddMainCityHud(anchor, plate, 1);
    const Transform& shown = *plate->Display()->GetTransform();
    const float onScreen = shown.LocalScale().x;
    EXPECT_GT(onScreen, 0.1f);
    const Vector3 point = View().WorldToScreenPoint(anchor.Position());
    const Vector2 below =
        Gui::Root::Instance().GlobalToLocal({point.x, static_cast<float>(Screen::Height()) - point.y});
    EXPECT_NEAR(plate->Position().x, below.x - 60 * onScreen, 0.5f);
    EXPECT_LT(plate->Position().y, below.y - 30 * onScreen);

    Transform& camera = Rig().GetTransform();
    const Vector3 home = camera.Position();
    camera.SetPosition(home - camera.Right() * 400.0f);
    City().objectFactory->UpdateHud();
    EXPECT_EQ(shown.LocalScale(), Vector3(0.001f));
    game.GetPilot().Frames(1);
    SavePicture(game, "city-plate-away");

    camera.SetPosition(home);
    City().objectFactory->UpdateHud();
    EXPECT_EQ(shown.LocalScale().x, onScreen);
    layer->Dispose();
}

// On a screen taller than the design the interface is a band across its middle, and a plate still stands on its point,
// not the height of a bar below it, whether it is added there or laid out again as the camera moves.
TEST_F(CityDetailsTest, APlateOnAScreenTallerThanTheDesignStandsOnItsPoint) {
    Screen::SetResolution(1024, 768);
    game.GetPilot().Frames(3);
    ASSERT_GT(UIManager::Instance()->ScreenAdaptationOffsetY, 100);
    const auto layer = std::make_shared<Gui::Component>();
    Gui::Root::Instance().AddChild(layer);
    const auto plate = std::make_shared<Gui::Graph>();
    layer->AddChild(plate);
    Transform& anchor = Building("keep/appoint/anchor");
    const auto expectOnItsPoint = [&] {
        const Vector3 point = View().WorldToScreenPoint(anchor.Position());
        const Vector2 at = plate->LocalToGlobal({0, 0});
        EXPECT_NEAR(at.x, point.x, 1);
        EXPECT_NEAR(at.y, static_cast<float>(Screen::Height()) - point.y, 1);
    };
    Tool::LuaHelper::AddMainCityHud(anchor, plate, 1);
    expectOnItsPoint();
    LookFrom(Rig().GetTransform().Position() + Vector3(0, 0, 3), Rig().GetTransform().EulerAngles());
    City().objectFactory->UpdateHud();
    expectOnItsPoint();
    layer->Dispose();
}

// A plate tells its listeners that it moved while it is laid out, and a script may add or remove plates there: the one
// being added or anchored anew is laid out whole all the same, where a plate that nobody listens to lies.
TEST_F(CityDetailsTest, APlateWhoseMoveAddsOrRemovesPlatesIsLaidOutWhole) {
    game.RunScript(R"(
        local layer = Gui.Component.New()
        Gui.Root.Instance:AddChild(layer)
        local keep, market = City.buildings.keep.object.transform, City.buildings.market.object.transform
        local function Plate()
            local plate = Gui.Graph.New()
            layer:AddChild(plate)
            plate:SetPosition(-60, -40)
            return plate
        end
        local function Many()
            for _ = 1, 40 do LuaHelper.AddMainCityHud(keep, Plate(), 1) end
        end
        local function Once(plate, action)
            local done = false
            plate.onPositionChanged:Add(function()
                if not done then done = true action() end
            end)
        end
        local function Same(plate, like, what)
            assert(math.abs(plate.x - like.x) < 0.01 and math.abs(plate.y - like.y) < 0.01,
                   string.format("%s at %.2f, %.2f, not %.2f, %.2f", what, plate.x, plate.y, like.x, like.y))
        end
        local alone = Plate()
        LuaHelper.AddMainCityHud(keep, alone, 1)
        local added = Plate()
        Once(added, Many)
        LuaHelper.AddMainCityHud(keep, added, 1)
        Same(added, alone, "added")
        local moved = Plate()
        LuaHelper.AddMainCityHud(market, moved, 1)
        Once(moved, Many)
        LuaHelper.UpdateMainCityHud(keep, moved, 1)
        Same(moved, alone, "anchored anew")
        local leaving = Plate()
        Once(leaving, function() LuaHelper.RemoveMainCityHud(leaving) end)
        LuaHelper.AddMainCityHud(keep, leaving, 1)
        Same(leaving, alone, "taken off")
        layer:Dispose())");
}

TEST_F(CityDetailsTest, TheSoldiersHideAndShowWithTheScriptsAndTheScene) {
    Transform& city = City().cityRoot->GetTransform();
    const auto drill = city.Find("baseNode/movers/3")->GetComponentsInChildren<SpriteQueueConfig>();
    ASSERT_FALSE(drill.empty());
    const auto walking = [&] {
        size_t count = 0;
        for (const auto& queue : drill) count += queue->spriteList.size();
        return count;
    };
    const SceneObject& crowds = city.Find("SpriteSystem/particleSystem_list")->Owner();
    // The scripts show the barracks' drill as the city comes up.
    EXPECT_GT(walking(), 0u);
    LookFrom({46, 26, 38}, {34, 78, 0});
    SavePicture(game, "city-soldiers");

    game.RunScript("LuaHelper.SetBuildingSoldierVisible(false, 3) LuaHelper.SetBuildingSoldierVisible(false, 99)");
    EXPECT_EQ(walking(), 0u);
    game.GetPilot().Frames(2);
    SavePicture(game, "city-no-drill");
    game.RunScript("LuaHelper.SetCitySoliderShow(false) Driver.Frames(2)");
    EXPECT_FALSE(crowds.ActiveSelf());
    SavePicture(game, "city-no-soldiers");
    game.RunScript("LuaHelper.SetCitySoliderShow(true) LuaHelper.SetBuildingSoldierVisible(true, 3) Driver.Frames(2)");
    EXPECT_TRUE(crowds.ActiveSelf());
    EXPECT_GT(walking(), 0u);

    // A scene laid over the city takes its soldiers with it, and showing the city brings them back.
    game.RunScript(R"(
        LuaHelper.SwitchScene(5, 1)
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 5 end, "the hero"))");
    EXPECT_FALSE(crowds.ActiveSelf());
    game.RunScript(R"(
        LuaHelper.SwitchScene(1, 0)
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 1 end, "the city")
        Driver.Frames(5))");
    EXPECT_TRUE(crowds.ActiveSelf());
}

TEST_F(CityDetailsTest, BelowHighSnowIsACheapSnowfallOnTheCameraAndClearWeather) {
    SetQuality(1);
    game.RunScript("LuaHelper.ChangeCityWeather(2, 0.5) Driver.Frames(120)");
    const Handle<Transform> snow = View().GetTransform().Find("sfx_world_snow");
    ASSERT_TRUE(snow);
    EXPECT_EQ(snow->LocalPosition(), Vector3(0, 7.25f, 0));
    EXPECT_EQ(City().objectFactory->WeatherControler()->wType, WeatherType::Nothing);
    SavePicture(game, "city-cheap-snow");

    // A time of day that is no number is refused, weather and snowfall alike.
    game.RunScript("LuaHelper.ChangeCityWeather(0, 0/0) Driver.Frames(2)");
    EXPECT_TRUE(View().GetTransform().Find("sfx_world_snow"));
    game.RunScript("LuaHelper.ChangeCityWeather() Driver.Frames(2)");
    EXPECT_FALSE(View().GetTransform().Find("sfx_world_snow"));
    game.RunScript("LuaHelper.ChangeCityWeather(2, 1/0) Driver.Frames(20)");
    EXPECT_FALSE(View().GetTransform().Find("sfx_world_snow"));
    SetQuality(2);
    game.RunScript("LuaHelper.SetLowQualitySnow(true) LuaHelper.ChangeCityWeather(2, 0.5) Driver.Frames(20)");
    EXPECT_FALSE(View().GetTransform().Find("sfx_world_snow"));
    EXPECT_EQ(City().objectFactory->WeatherControler()->wType, WeatherType::Snow);
}

// The colour grading of the upper qualities is the city's: the world map laid over the hidden city is drawn without
// it, as when the city was left, and the city has it again when it shows.
TEST_F(CityDetailsTest, TheCitysGradingIsNotLaidOnASceneOverTheCity) {
    SetQuality(2);
    const Handle<AfterEffectControl> grading = View().GetComponent<AfterEffectControl>();
    ASSERT_TRUE(grading);
    ASSERT_TRUE(grading->Enabled());
    game.RunScript("LuaHelper.SwitchScene(2, 1)");
    WaitUntilCurrent(SceneType::OuterCity);
    ASSERT_TRUE(SceneManager::Instance()->IsLoaded(SceneType::MainCity));
    EXPECT_FALSE(grading->Enabled());
    game.RunScript("LuaHelper.SwitchScene(1, 0)");
    WaitUntilCurrent(SceneType::MainCity);
    EXPECT_TRUE(grading->Enabled());
}

// The cheap snowfall hangs on the main camera, which draws the world map laid over the hidden city: it goes with the
// city's weather, and the player's snow falls again, once, when the city shows.
TEST_F(CityDetailsTest, TheCheapSnowfallDoesNotFallOnASceneLaidOverTheCity) {
    const auto snowfalls = [] {
        return std::ranges::count_if(View().GetTransform().Children(),
                                     [](const Handle<Transform>& child) { return child->Name() == "sfx_world_snow"; });
    };
    SetQuality(1);
    game.RunScript("Engine.Preferences.SetInt(City.WEATHER_KEY, 5) City.ApplyWeather() Driver.Frames(20)");
    ASSERT_EQ(snowfalls(), 1);
    game.RunScript("LuaHelper.SwitchScene(2, 1)");
    WaitUntilCurrent(SceneType::OuterCity);
    ASSERT_TRUE(SceneManager::Instance()->IsLoaded(SceneType::MainCity));
    EXPECT_EQ(snowfalls(), 0);
    game.RunScript("LuaHelper.SwitchScene(1, 0)");
    WaitUntilCurrent(SceneType::MainCity);
    EXPECT_EQ(snowfalls(), 1);
    game.RunScript("Engine.Preferences.DeleteKey(City.WEATHER_KEY)");
}

// The sun and its shafts hang on the main camera too, and at Perfect they would blur and light the world map laid over
// the hidden city. They stay dark until the city shows, whatever comes meanwhile, and then shine as the level and the
// scripts last asked; a city left while hidden lights them again on its next visit.
TEST_F(CityDetailsTest, TheSunDoesNotShineOnASceneLaidOverTheCity) {
    const auto sun = [] { return View().GetTransform().Find("sun_shafts"); };
    const auto layTheMapOver = [&] {
        game.RunScript("LuaHelper.SwitchScene(2, 1)");
        WaitUntilCurrent(SceneType::OuterCity);
        ASSERT_TRUE(SceneManager::Instance()->IsLoaded(SceneType::MainCity));
    };
    const auto showTheCity = [&](int mode) {
        game.RunScript(fmt::format("LuaHelper.SwitchScene(1, {})", mode));
        WaitUntilCurrent(SceneType::MainCity);
    };
    SetQuality(3);
    game.GetPilot().Frames(2);
    ASSERT_TRUE(sun() && sun()->Owner().ActiveSelf());

    struct Case {
        const char* meanwhile;
        /// What the scripts ask of the sun once the city shows, or nothing.
        const char* afterwards;
        bool shines;
    };
    const Case cases[] = {
        {"", "", true},
        {"LuaHelper.SetSunLightEnable(true)", "", true},
        {"", "LuaHelper.SetSunLightEnable(false)", false},
        {"", "LuaHelper.SetSunLightEnable(true)", true},
    };
    for (const Case& each : cases) {
        layTheMapOver();
        game.RunScript(each.meanwhile);
        game.GetPilot().Frames(2);
        EXPECT_FALSE(sun()->Owner().ActiveInHierarchy()) << each.meanwhile;
        const auto shafts = sun()->GetComponentInChildren<SunShaftBuffer>(true);
        ASSERT_TRUE(shafts);
        EXPECT_FALSE(shafts->IsActiveAndEnabled()) << "its shafts would blur the map's picture";
        showTheCity(0);
        game.RunScript(each.afterwards);
        game.GetPilot().Frames(2);
        EXPECT_EQ(sun()->Owner().ActiveInHierarchy(), each.shines) << each.meanwhile << each.afterwards;
    }

    // One that arrives while the city is hidden comes dark, and shines when it shows.
    layTheMapOver();
    sun()->Owner().DestroyNow();
    City().objectFactory->AddSunLight();
    game.WaitFor("the sun", [&] { return static_cast<bool>(sun()); });
    EXPECT_FALSE(sun()->Owner().ActiveSelf());
    showTheCity(0);
    game.GetPilot().Frames(2);
    EXPECT_TRUE(sun()->Owner().ActiveSelf());

    // Left while hidden, the city lights the sun of its next visit.
    layTheMapOver();
    game.RunScript("LuaHelper.SwitchScene(4, 0)");
    WaitUntilCurrent(SceneType::Battle);
    ASSERT_FALSE(SceneManager::Instance()->IsLoaded(SceneType::MainCity));
    showTheCity(0);
    game.GetPilot().Frames(2);
    ASSERT_TRUE(sun());
    EXPECT_TRUE(sun()->Owner().ActiveSelf());
}

// Below High the city leaves rain out, and says so when it is chosen; the rain comes once the quality allows it.
/// Night at Middle, and the pixels of the picture that something lights by more than a trace: compared frame by frame
/// with it shown and hidden. Time is held for the two frames, so that the river's glints, the boats and the walkers
/// stand where they were and only what is hidden differs.
int PixelsLitByNight(Driver::Game& game, const std::function<void(bool)>& show) {
    game.RunScript(
        "LuaHelper.ChangeQuality(1) GameEvent.OnEvent(Event.QUALITY_CHANGED, 1) "
        "LuaHelper.ChangeCityWeather(0, 1.5) Driver.Frames(120) LuaHelper.SetTimeScale(0) Driver.Frames(1)");
    const Image shown = Screen::ReadPixels();
    show(false);
    game.GetPilot().Frames(1);
    const Image hidden = Screen::ReadPixels();
    show(true);
    game.RunScript("LuaHelper.SetTimeScale(1)");
    int brighter = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const Image::Pixel a = shown.At(x, y), b = hidden.At(x, y);
            brighter += a[0] + a[1] + a[2] > b[0] + b[1] + b[2] + 60;
        }
    }
    return brighter;
}

// By night the river's prepared reflection darkens with the river. Drawn in the day's colours, the trees along the
// banks showed as pale blobs on the dark water (some 5,000 pixels).
TEST_F(CityDetailsTest, ByNightTheRiversPreparedReflectionIsNoBrighterThanTheRiver) {
    SetQuality(1);
    const Handle<SceneObject> reflection = Scene::Find("river_reflection");
    ASSERT_TRUE(reflection);
    EXPECT_LT(PixelsLitByNight(game, [&reflection](bool active) { reflection->SetActive(active); }), 300);
}

// By night the soldiers and walkers darken with the town. Lit as by day, they shone white on the dark parade ground.
TEST_F(CityDetailsTest, ByNightTheCrowdsAreNoBrighterThanTheTown) {
    EXPECT_LT(PixelsLitByNight(
                  game, [this](bool shown) { game.RunScript(fmt::format("LuaHelper.SetCitySoliderShow({})", shown)); }),
              300);
}

// By night the smithy's smoke darkens with the town. Drawn in the day's colours, it glowed over the roofs (some 600
// pixels).
TEST_F(CityDetailsTest, ByNightTheSmithysSmokeIsNoBrighterThanTheTown) {
    const Handle<SceneObject> smoke = Scene::Find("smithy_smoke");
    ASSERT_TRUE(smoke);
    EXPECT_LT(PixelsLitByNight(game, [&smoke](bool active) { smoke->SetActive(active); }), 100);
}

// By day, from where the city opens, the smithy's smoke is a grey plume over the roofs. Its young puffs were nearly
// black and it showed one at a time: a dark dot that came and went (some 40 pixels darker than the roofs behind).
TEST_F(CityDetailsTest, FromAfarTheSmithysSmokeIsNoDarkSpotOverTheRoofs) {
    const Handle<SceneObject> smoke = Scene::Find("smithy_smoke");
    ASSERT_TRUE(smoke);
    // The walkers and soldiers round the smithy move between two frames.
    game.RunScript("LuaHelper.ChangeCityWeather(0, 0.5) LuaHelper.SetCitySoliderShow(false) Driver.Frames(30)");
    const Vector3 at = View().WorldToScreenPoint(smoke->GetTransform().Position());
    ASSERT_GT(at.z, 0);
    const int reach = 40;
    int darkest = 0, drawn = 0;
    for (int frame = 0; frame < 24; frame += 3) {
        game.GetPilot().Frames(3);
        const Image shown = Screen::ReadPixels();
        smoke->SetActive(false);
        game.GetPilot().Frames(1);
        const Image hidden = Screen::ReadPixels();
        smoke->SetActive(true);
        int darker = 0;
        for (int y = std::max(0, int(at.y) - reach); y < std::min(shown.height, int(at.y) + reach); ++y) {
            for (int x = std::max(0, int(at.x) - reach); x < std::min(shown.width, int(at.x) + reach); ++x) {
                const Image::Pixel a = shown.At(x, y), b = hidden.At(x, y);
                darker += a[0] + a[1] + a[2] + 90 < b[0] + b[1] + b[2];
                drawn += a != b;
            }
        }
        darkest = std::max(darkest, darker);
    }
    EXPECT_GT(drawn, 0) << "the smoke shows";
    EXPECT_LT(darkest, 5);
}

TEST_F(CityDetailsTest, RainChosenBelowHighSaysSoAndFallsOnceTheQualityIsRaised) {
    SetQuality(1);
    game.RunScript(R"(
        function Notice() return Gui.Root.Instance:GetChild("Hud"):GetChild("notice").text end
        Engine.Preferences.SetInt(City.WEATHER_KEY, 4)
        City.ApplyWeather()
        Driver.Frames(10)
        assert(Notice() == L("雨天在画质为高或最佳时才会显示"), Notice()))");
    EXPECT_EQ(City().objectFactory->WeatherControler()->wType, WeatherType::Nothing);
    SetQuality(2);
    game.RunScript("Driver.Frames(10) assert(Notice() == '', Notice())");
    EXPECT_EQ(City().objectFactory->WeatherControler()->wType, WeatherType::Rain);
    SavePicture(game, "city-rain-after-raising-the-quality");
}

/// Sets the local clock's zone so that the local hour is `hour` now, and puts the zone back when it goes.
class LocalHour {
public:
    explicit LocalHour(int hour) {
        if (const char* zone = std::getenv("TZ")) m_zone = zone;
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        int ahead = ((hour - utc.tm_hour) % 24 + 24) % 24;
        if (ahead > 12) ahead -= 24;
        // A zone ahead of UTC has a negative offset in this notation.
        setenv("TZ", fmt::format("LCL{}{}", ahead >= 0 ? "-" : "+", std::abs(ahead)).c_str(), 1);
        tzset();
    }
    ~LocalHour() {
        m_zone ? setenv("TZ", m_zone->c_str(), 1) : unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_zone;
};

// "Auto" after a fixed weather is the city's own roll by the light of the clock, as at the city's first showing, and it
// follows the clock on; below High, where the city rolls none, it is clear by the clock's light. The city's weather
// keeps a fixed weather's time of day for as long as the city stands, so a player who went from Clear to Auto at night
// had daylight, with the city's rain.
TEST_F(CityDetailsTest, AutoAfterAFixedWeatherIsTheCitysOwnByTheLightOfTheClock) {
    SetQuality(2);
    const auto choose = [this](int choice) {
        game.RunScript(fmt::format(
            "Engine.Preferences.SetInt(City.WEATHER_KEY, {}) City.ApplyWeather() Driver.Frames(3)", choice));
    };
    const FogParameterControl& weather = *City().objectFactory->WeatherControler();
    const auto rolled = [] {
        const std::string stored = Preferences::GetString("CityWeather");
        return stored == "Rain" ? WeatherType::Rain : stored == "Snow" ? WeatherType::Snow : WeatherType::Nothing;
    };
    {
        const LocalHour night(1);
        choose(2);
        EXPECT_LT(weather.dayNightValue, 1.0f) << "Clear is day";
        choose(1);
        EXPECT_GE(weather.dayNightValue, 1.0f) << "at one in the night";
        EXPECT_EQ(weather.wType, rolled());
    }
    {
        const LocalHour noon(12);
        game.GetPilot().Frames(3);
        EXPECT_LT(weather.dayNightValue, 1.0f) << "at noon, with no new choice";
        EXPECT_EQ(weather.wType, rolled());
    }
    const LocalHour evening(20);
    SetQuality(1);
    game.GetPilot().Frames(3);
    EXPECT_GE(weather.dayNightValue, 1.0f) << "at eight in the evening, at Middle";
    EXPECT_EQ(weather.wType, WeatherType::Nothing);
    choose(2);
    EXPECT_LT(weather.dayNightValue, 1.0f);
}

// The cheap snowfall hangs on the camera, which every scene shares: it goes when the city does, however often it was
// asked for.
TEST_F(CityDetailsTest, TheCheapSnowfallStaysInTheCity) {
    SetQuality(1);
    game.RunScript("LuaHelper.ChangeCityWeather(2, 0.5) LuaHelper.ChangeCityWeather(2, 0.5) Driver.Frames(10)");
    const auto snowfalls = [] {
        size_t count = 0;
        for (const Handle<Transform>& child : View().GetTransform().Children())
            count += child->Name() == "sfx_world_snow";
        return count;
    };
    ASSERT_GT(snowfalls(), 0u);
    game.RunScript("LuaHelper.SetLowQualitySnow(false) Driver.Frames(1)");
    EXPECT_EQ(snowfalls(), 0u);

    // Taken down before it has arrived: it never comes.
    game.RunScript("LuaHelper.ChangeCityWeather(2, 0.5) LuaHelper.SetLowQualitySnow(false) Driver.Frames(10)");
    EXPECT_EQ(snowfalls(), 0u);

    game.RunScript("LuaHelper.ChangeCityWeather(2, 0.5) Driver.Frames(10)");
    ASSERT_EQ(snowfalls(), 1u);
    game.Visit("world");
    EXPECT_EQ(snowfalls(), 0u);
    SavePicture(game, "world-after-city-snow");
}

// Each level shows the variants of an inner building named for it; "effect" and "skin_prop" are the scene's to switch.
TEST_F(CityDetailsTest, EachQualityShowsTheBuildingsVariantsNamedForIt) {
    const Handle<SceneObject> building = SceneObject::Create("variants");
    const std::vector<std::string> names{"HM", "ML", "L", "HML", "H", "appoint", "effect", "skin_prop", "other"};
    for (const std::string& name : names) SceneObject::Create(name, building->GetTransform());
    building->GetTransform().Find("effect")->Owner().SetActive(false);
    City().AddInnerBuildToCityChild(building->GetTransform());
    const std::pair<QualityEnum, std::string> cases[] = {{QualityEnum::Low, "ML L HML appoint skin_prop "},
                                                         {QualityEnum::Middle, "HM ML HML appoint skin_prop "},
                                                         {QualityEnum::High, "HM HML H appoint skin_prop "},
                                                         {QualityEnum::Perfect, "HM HML H appoint skin_prop "}};
    for (const auto& [quality, shown] : cases) {
        City().ChangeQuality(quality);
        std::string active;
        for (const std::string& name : names) {
            if (building->GetTransform().Find(name)->Owner().ActiveSelf()) active += name + " ";
        }
        EXPECT_EQ(active, shown) << static_cast<int>(quality);
    }
    City().ChangeQuality(DeviceQuality::Instance().GetCurrentQuality());
    building->Destroy();
}

// A building that the scripts build while the city is open, as one built or upgraded is, shows the variants of the
// level at once, as those placed when the city opened do, not all of them over one another until the level changes.
TEST_F(CityDetailsTest, ABuildingBuiltInTheOpenCityShowsTheVariantsOfTheLevel) {
    for (const int level : {0, 1, 3}) {
        SetQuality(level);
        game.GetPilot().Frames(2);
        game.RunScript(R"(
            Hzn.Framework.Managers.ResourceLoader.ReadPrefabSyncForLua(City.buildings, "MainCity4/ModelPrefab/Buildings/keep", function(object)
                object.name = "built"
                LuaHelper.AddInnerBuildToCityChild(object.transform)
            end)
            Driver.Frames(3))");
        Transform& built = Building("built");
        Transform& keep = Building("keep");
        for (const Handle<Transform>& variant : built.Children()) {
            EXPECT_EQ(variant->Owner().ActiveSelf(), keep.Find(variant->Name())->Owner().ActiveSelf())
                << variant->Name() << " at " << level;
        }
        built.Owner().Destroy();
        game.GetPilot().Frames(1);
    }
}

// A quality chosen while another scene lay over the city, as the settings allow in every scene, reaches the city's
// buildings and scenery when it shows again.
TEST_F(CityDetailsTest, AQualityChosenWhileTheCityLayHiddenReachesItWhenItShowsAgain) {
    SetQuality(1);
    game.GetPilot().Frames(2);
    Transform& keep = Building("keep");
    Transform& shadows = *City().cityRoot->GetTransform().Find("shadowNode");
    ASSERT_TRUE(keep.Find("HM")->Owner().ActiveSelf());
    ASSERT_FALSE(keep.Find("L")->Owner().ActiveSelf());
    game.RunScript(R"(
        LuaHelper.SwitchScene(5, 1)
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 5 end, "the hero"))");
    SetQuality(2);
    EXPECT_FALSE(keep.Find("H")->Owner().ActiveSelf()) << "not while the hero is shown";
    game.RunScript(R"(
        LuaHelper.SwitchScene(1, 0)
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 1 end, "the city")
        Driver.Frames(5))");
    EXPECT_TRUE(keep.Find("H")->Owner().ActiveSelf());
    EXPECT_FALSE(keep.Find("L")->Owner().ActiveSelf());
    EXPECT_FALSE(shadows.Owner().ActiveSelf()) << "High casts the shadows that the baked ones stand in for";
}

// The cheap snowfall falls once. The player's snow is asked for again each time the city shows and the quality changes,
// and a second request, while one snowfall falls or is on its way, adds none.
TEST_F(CityDetailsTest, TheCheapSnowfallAskedForAgainFallsOnce) {
    const auto snowfalls = [] {
        size_t count = 0;
        for (const Handle<Transform>& child : View().GetTransform().Children())
            count += child->Name() == "sfx_world_snow";
        return count;
    };
    SetQuality(1);
    game.RunScript(R"(
        Engine.Preferences.SetInt(City.WEATHER_KEY, 5)
        City.ApplyWeather()
        City.ApplyWeather()
        Driver.Frames(10))");
    EXPECT_EQ(snowfalls(), 1u);
    SetQuality(0);
    game.RunScript(R"(
        LuaHelper.SwitchScene(5, 1)
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 5 end, "the hero")
        LuaHelper.SwitchScene(1, 0)
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 1 end, "the city")
        Driver.Frames(10))");
    EXPECT_EQ(snowfalls(), 1u);
    game.RunScript("Engine.Preferences.SetInt(City.WEATHER_KEY, 2) City.ApplyWeather() Driver.Frames(2)");
    EXPECT_EQ(snowfalls(), 0u);
}

TEST_F(CityDetailsTest, OnlyPerfectLightsTheSunAndThereTheScriptsMaySwitchIt) {
    const Handle<Transform> sun = View().GetTransform().Find("sun_shafts");
    ASSERT_TRUE(sun);
    EXPECT_FALSE(sun->Owner().ActiveSelf());
    game.RunScript("LuaHelper.SetSunLightEnable(true)");
    EXPECT_FALSE(sun->Owner().ActiveSelf());

    SetQuality(3);
    game.GetPilot().Frames(2);
    EXPECT_TRUE(sun->Owner().ActiveSelf());
    SavePicture(game, "city-perfect-sun");
    game.RunScript("LuaHelper.SetSunLightEnable(false) Driver.Frames(2)");
    EXPECT_FALSE(sun->Owner().ActiveSelf());
    SavePicture(game, "city-perfect-no-sun");
    SetQuality(2);
    game.RunScript("LuaHelper.SetSunLightEnable(true)");
    EXPECT_FALSE(sun->Owner().ActiveSelf());

    // A sun that arrives after the city has applied the quality is shown only at Perfect too.
    for (const int level : {2, 3}) {
        SetQuality(level);
        View().GetTransform().Find("sun_shafts")->Owner().DestroyNow();
        City().objectFactory->AddSunLight();
        Handle<Transform> late;
        for (int frame = 0; frame < 30 && !late; ++frame) {
            game.GetPilot().Frames(1);
            late = View().GetTransform().Find("sun_shafts");
        }
        ASSERT_TRUE(late);
        EXPECT_EQ(late->Owner().ActiveSelf(), level == 3) << "at quality " << level;
        const auto shafts = late->GetComponentInChildren<SunShaftBuffer>(true);
        ASSERT_TRUE(shafts);
        EXPECT_EQ(shafts->Initialized(), level == 3) << "its shafts blur only while it shows";
    }
}

// The sample's city has no textures for the higher qualities, so a material of the test's own is given one.
// The visit holds the bundle of a building's High texture from the first read on; a player trying the levels in turn
// must not add a hold at every change.
TEST_F(CityDetailsTest, LevelsChosenBackAndForthHoldTheHighTexturesBundleOnce) {
    using Hzn::Framework::Managers::ResourceLoader;
    using Hzn::Framework::Managers::ResourceMgr;
    const std::string detail = "Art/Badge/pattern_star";
    SetQuality(2);
    const auto [fixture, look] = HighTextured("fixture_look", detail);
    City().GetNormalMat(*fixture);
    ASSERT_TRUE(look->GetTexture("_DetailTex"));
    const auto bundle = ResourceMgr::Instance()->GetResItemByBundleName(
        nullptr, ResourceMgr::Instance()->DependentTool()->GetResBundleNameByAssetName(
                     ResourceLoader::GetBundleNameLowerCache(detail)));
    ASSERT_TRUE(bundle);
    const size_t holds = bundle->LifeRefCount();
    for (const int level : {3, 2, 1, 2, 3, 3, 0, 2}) SetQuality(level);
    EXPECT_TRUE(look->GetTexture("_DetailTex"));
    EXPECT_EQ(bundle->LifeRefCount(), holds);
    fixture->Destroy();
}

// Below High a snowfall on the camera stands in for the city's snow; the weather and the level ask for it again and
// again, and each must give its bundle back when it is taken down.
TEST_F(CityDetailsTest, SnowfallsAskedForAgainAndAgainHoldTheirBundleOnce) {
    using Hzn::Framework::Managers::ResourceLoader;
    using Hzn::Framework::Managers::ResourceMgr;
    const auto weather = [&](int choice) {
        game.RunScript(fmt::format(
            "Engine.Preferences.SetInt(City.WEATHER_KEY, {}) City.ApplyWeather() Driver.Frames(10)", choice));
    };
    SetQuality(1);
    weather(5);
    const std::string path = PathConverterManager::Instance()->GetResourceFullPath(9298);
    const auto bundle = ResourceMgr::Instance()->GetResItemByBundleName(
        nullptr, ResourceMgr::Instance()->DependentTool()->GetResBundleNameByAssetName(
                     ResourceLoader::GetBundleNameLowerCache(path)));
    ASSERT_TRUE(bundle) << path;
    const size_t holds = bundle->LifeRefCount();
    for (int round = 0; round < 3; ++round) {
        weather(2);
        weather(5);
        SetQuality(0);
        SetQuality(1);
        game.GetPilot().Frames(10);
    }
    EXPECT_TRUE(View().GetTransform().Find("sfx_world_snow"));
    EXPECT_EQ(bundle->LifeRefCount(), holds);
}

// A picked building glows through copies of its materials, made once a visit. They follow the level's textures as
// their materials do: a copy made at Low has the High texture once High is chosen, and loses it again below High.
TEST_F(CityDetailsTest, AGlowingBuildingShowsTheTexturesOfTheLevelChosen) {
    SetQuality(0);
    const auto [fixture, look] = HighTextured("fixture_glowing", "Art/Badge/pattern_star");
    const Handle<Renderer> renderer = fixture->GetComponent<Renderer>();
    const auto glowing = Building("keep/HM").GetComponent<Renderer>()->SharedMaterial()->Clone();
    glowing->SetName("fixture_glowing");
    renderer->SetSharedMaterial(glowing);
    City().GetNormalMat(*fixture);
    const auto pick = [&](bool on) {
        City().HightLightBuild(*fixture, on, 0.1f);
        game.GetPilot().Frames(10);
    };
    pick(true);
    const auto copy = renderer->SharedMaterial();
    ASSERT_NE(copy, glowing);
    pick(false);
    ASSERT_EQ(renderer->SharedMaterial(), glowing);

    SetQuality(2);
    ASSERT_TRUE(glowing->GetTexture("_DetailTex"));
    pick(true);
    ASSERT_EQ(renderer->SharedMaterial(), copy);
    EXPECT_EQ(copy->GetTexture("_DetailTex"), glowing->GetTexture("_DetailTex"));
    SetQuality(1);
    EXPECT_FALSE(copy->GetTexture("_DetailTex"));
    pick(false);
    fixture->Destroy();
}

// A building that the scripts make breathe, or give a texture of its own, draws with a copy of its material made for it
// alone: that copy takes the textures of the level chosen as the material does, as the glowing copy does.
TEST_F(CityDetailsTest, ABuildingWithAMaterialOfItsOwnShowsTheTexturesOfTheLevelChosen) {
    SetQuality(2);
    const auto [fixture, look] = HighTextured("fixture_own", "Art/Badge/pattern_star");
    const Handle<Renderer> renderer = fixture->GetComponent<Renderer>();
    City().GetNormalMat(*fixture);
    game.GetPilot().Frames(2);
    ASSERT_TRUE(look->GetTexture("_DetailTex"));
    BreathingColorManager::Instance()->AddTarget(fixture);
    const auto own = renderer->SharedMaterial();
    ASSERT_NE(own, look);
    SetQuality(1);
    EXPECT_FALSE(look->GetTexture("_DetailTex"));
    EXPECT_FALSE(own->GetTexture("_DetailTex"));
    SetQuality(3);
    game.GetPilot().Frames(2);
    EXPECT_TRUE(own->GetTexture("_DetailTex"));
    BreathingColorManager::Instance()->RemoveTargetByGO(fixture);
    fixture->Destroy();
}

// A material glows by "_GlowIntensity", from 0 to 3, when its shader has it, and else by "_ColorIntensity", from 1 to
// 5; one with neither is left as it is. Let go, the copy fades back.
TEST_F(CityDetailsTest, AMaterialGlowsByItsGlowElseByItsColourIntensity) {
    const auto shader = [](const std::string& properties) {
        return Shader::Create("#pragma shader \"Test/Glowing\"\n" + properties + R"(
#pragma pass
#include "engine/Common.glsl"
#ifdef VERTEX
void main() { gl_Position = vec4(a_Position, 1.0); }
#else
void main() { o_Color = vec4(1.0); }
#endif
)");
    };
    const struct {
        const char* properties;
        float glowLit, colourLit;
    } cases[] = {{"#pragma property _ColorIntensity float 1", 0, 5},
                 {"#pragma property _GlowIntensity float 0\n#pragma property _ColorIntensity float 1", 3, 1},
                 {"", 0, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.properties);
        const auto material = Material::Create(shader(each.properties));
        const auto building = SceneObject::Create("fixture_glow", City().cityBuildRoot->GetTransform());
        const Handle<MeshRenderer> renderer = building->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        City().HightLightBuild(*building, true, 0.1f);
        game.GetPilot().Frames(10);
        const auto copy = renderer->SharedMaterial();
        EXPECT_EQ(copy == material, each.colourLit == 0) << "only a material that can glow is copied";
        EXPECT_EQ(copy->GetFloat("_GlowIntensity"), each.glowLit);
        EXPECT_EQ(copy->GetFloat("_ColorIntensity"), each.colourLit);
        City().HightLightBuild(*building, false, 0.1f);
        game.GetPilot().Frames(10);
        EXPECT_EQ(renderer->SharedMaterial(), material);
        EXPECT_EQ(copy->GetFloat("_ColorIntensity"), each.colourLit == 0 ? 0 : 1);
        building->Destroy();
    }
}

TEST_F(CityDetailsTest, AHighTextureThatAnswersAfterTheQualityDroppedBelowHighStaysAway) {
    const std::string detail = "Art/Badge/pattern_star";
    SetQuality(2);
    const auto [fixture, look] = HighTextured("fixture_look", detail);
    // Another read is loading the texture's bundle, so that the city's own read answers frames later.
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<ImageTexture>(nullptr, detail, [](auto&&...) {});
    City().GetNormalMat(*fixture);
    ASSERT_FALSE(look->GetTexture("_DetailTex")) << "the texture is to come later";
    City().ChangeQuality(QualityEnum::Middle);
    game.GetPilot().Frames(30);
    EXPECT_FALSE(look->GetTexture("_DetailTex"));

    City().ChangeQuality(QualityEnum::High);
    game.GetPilot().Frames(2);
    EXPECT_TRUE(look->GetTexture("_DetailTex"));
    fixture->Destroy();
}

// A script that changes an object's material twice gets the one asked for last, though the first answers later, as
// it does while another read loads its bundle. Before, the late answer took the place of the later one.
TEST_F(CityDetailsTest, TheMaterialAskedForLastStaysThoughAnEarlierOneAnswersLater) {
    const std::string late = "Misc/Weather/Material/Sandstorm", now = "MainCity4/Look/Ground";
    const Handle<SceneObject> fixture = SceneObject::Create("fixture_material");
    const Handle<MeshRenderer> renderer = fixture->AddComponent<MeshRenderer>();
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<Material>(nullptr, late, [](auto&&...) {});
    Tool::LuaHelper::SetMaterial(fixture, late);
    ASSERT_FALSE(renderer->SharedMaterial()) << "the first is to come later";
    Tool::LuaHelper::SetMaterial(fixture, now);
    ASSERT_TRUE(renderer->SharedMaterial()) << "the second comes at once";
    const std::string asked = renderer->SharedMaterial()->Name();
    game.GetPilot().Frames(30);
    EXPECT_EQ(renderer->SharedMaterial()->Name(), asked);
    fixture->Destroy();
}

// A texture that the version lacks refuses its read, which never answers; the city says that it failed, as it does
// for one that fails to load, and the property keeps what it had.
TEST_F(CityDetailsTest, AHighTextureThatTheVersionLacksIsSaidToFail) {
    const std::string missing = "Art/NoSuchFolder/pattern_lost";
    game.Expect(missing + "  加载失败!");
    const Testing::LogCapture log;
    SetQuality(2);
    const auto [fixture, look] = HighTextured("fixture_lacking", missing);
    City().GetNormalMat(*fixture);
    game.GetPilot().Frames(2);
    EXPECT_EQ(log.Count(missing + "  加载失败!"), 1);
    EXPECT_FALSE(look->GetTexture("_DetailTex"));
    fixture->Destroy();
}

TEST_F(CityDetailsTest, TheTuningToolSetsTheCameraUpAndStartsOverOnControlD) {
    const Handle<SceneObject> bench = SceneObject::Create("CameraBench");
    const Handle<CityCamMoveTool> tool = bench->AddComponent<CityCamMoveTool>();
    EXPECT_EQ(CityCamMoveTool::Instance, tool);
    EXPECT_FALSE(tool->TouchCameraEnabled());
    EXPECT_EQ(Rig().CamZoomMin(), 60);
    EXPECT_NEAR(Rig().zoomInterval, 136.0f / 3, 1e-4f);
    // The focus zooms in from 87.237 by 16.069, overshooting on the way, and then gives the camera back.
    game.GetPilot().Seconds(0.3);
    EXPECT_LT(Rig().CamZoom(), 87.237f);
    EXPECT_GT(Rig().CamZoom(), 87.237f - 16.069f * 1.2f);
    game.GetPilot().Seconds(0.7);
    EXPECT_TRUE(tool->TouchCameraEnabled());
    SavePicture(game, "city-tuning-tool");

    tool->ChangeSlider(0.5f);
    EXPECT_EQ(Rig().zoomIntervalTime, 0.5f);
    Input::Inject::KeyDown(Key::D);
    game.GetPilot().Frames(2);
    EXPECT_TRUE(tool->TouchCameraEnabled());
    Input::Inject::KeyDown(Key::LeftControl);
    game.GetPilot().Frames(2);
    EXPECT_FALSE(tool->TouchCameraEnabled());
    EXPECT_EQ(Rig().zoomIntervalTime, 0.3f);
    Input::Inject::KeyUp(Key::D);
    Input::Inject::KeyUp(Key::LeftControl);
    game.GetPilot().Seconds(1);
    EXPECT_TRUE(tool->TouchCameraEnabled());
    // It reports the zoom after each set-up and each focus: three of each here.
    const std::string reports = game.TakeProblems();
    EXPECT_EQ(std::ranges::count(reports, '\n'), 6) << reports;
    EXPECT_TRUE(reports.starts_with("CamZoom->")) << reports;

    // Held, the keys start over in every frame; the camera comes back only once the last start has ended, with no zoom
    // still playing under the player's fingers.
    Input::Inject::KeyDown(Key::D);
    Input::Inject::KeyDown(Key::LeftControl);
    game.GetPilot().Seconds(0.4);
    Input::Inject::KeyUp(Key::D);
    Input::Inject::KeyUp(Key::LeftControl);
    game.WaitFor("the camera given back", [&] { return tool->TouchCameraEnabled(); });
    EXPECT_TRUE(Tweens::Of(bench).empty());
    game.TakeProblems();
}

// The bake samples a model's height at every whole-numbered point of its ground plan, from above.
TEST_F(CityDetailsTest, TheTuningToolBakesTheHeightsOfAModel) {
    const Handle<MeshRenderer> keep = Building("keep/HM").GetComponent<MeshRenderer>();
    ASSERT_TRUE(keep);
    const auto heights = CityCamMoveTool::GetTerrianData(*keep->SharedMesh(), keep->GetTransform());
    const int width = heights.xMax - heights.xMin + 1, depth = heights.zMax - heights.zMin + 1;
    ASSERT_EQ(heights.heightMap.size(), static_cast<size_t>(width * depth));
    EXPECT_GT(width, 10);
    EXPECT_GT(depth, 10);
    const auto [low, high] = std::ranges::minmax(heights.heightMap);
    EXPECT_GE(low, heights.floorValue);
    EXPECT_LE(high, heights.ceilingValue);
    // The keep stands on its hill: its top is well above its foot.
    EXPECT_GT(high - low, 10);

    const Handle<SceneObject> bench = SceneObject::Create("CameraBench");
    bench->AddComponent<CityCamMoveTool>()->ShowBalls = true;
    game.GetPilot().Seconds(1);
    // A mark over every fourth point each way, in the grid's own units from the origin.
    DebugLines::SetVisible(true);
    LookFrom({-14, 38, -14}, {45, 45, 0});
    SavePicture(game, "city-baked-heights");
    DebugLines::SetVisible(false);
    game.TakeProblems();
}

// A model whose triangles name vertices that it lacks, as a damaged one may, is baked from the triangles it has.
TEST_F(CityDetailsTest, TheTuningToolBakesAroundTrianglesThatNameMissingVertices) {
    MeshData slope;
    // A slope that rises one unit with every unit of x, over the triangle x + z <= 4.
    slope.positions = {{0, 0, 0}, {4, 4, 0}, {0, 0, 4}};
    slope.indices = {0, 1, 99, 0, 1, 2, 2, 1000000, 0};
    const Handle<SceneObject> ground = SceneObject::Create("ground");
    const auto heights = CityCamMoveTool::GetTerrianData(*Mesh::Create(slope), ground->GetTransform());
    ASSERT_EQ(heights.xMax - heights.xMin + 1, 5);
    ASSERT_EQ(heights.zMax - heights.zMin + 1, 5);
    ASSERT_EQ(heights.heightMap.size(), 25u);
    // (x, z) = (2, 1) and (3, 0) lie on the slope.
    EXPECT_FLOAT_EQ(heights.heightMap[2 * 5 + 1], 2);
    EXPECT_FLOAT_EQ(heights.heightMap[3 * 5 + 0], 3);
}

TEST_F(CityDetailsTest, ACityTimelineHoldsItsTracksLoopsPausesAndFiresItsTimedActions) {
    const Handle<SceneObject> banner = SceneObject::Create("ShowcaseBanner");
    const Handle<SceneObject> tower = SceneObject::Create("ShowcaseTower");
    const Handle<LodGroup> levels = tower->AddComponent<LodGroup>();
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    bool loaded = false, ended = false;
    int loops = 0;
    std::vector<int> fired;
    timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase", [&] { loaded = true; });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(levels->ForcedLevel(), 1);
    const Handle<Director> director = timelines.GetTimeLineObject("Keep")->Parent()->GetComponent<Director>();

    timelines.DoActionByTime({1, 1, 3}, [&](int index) { fired.push_back(index); });
    timelines.PlayTimeLine([&] { ended = true; }, true, true);
    timelines.SetLoopTime(2, 3.5, [&] { ++loops; });
    game.GetPilot().Seconds(0.5);
    EXPECT_FALSE(banner->ActiveSelf());
    EXPECT_FALSE(CameraController::Instance().TouchEnabled());
    ASSERT_TRUE(game.GetPilot().Until([&] { return !fired.empty(); }));
    EXPECT_EQ(fired, std::vector{0});
    game.GetPilot().Frames(1);
    EXPECT_EQ(fired, (std::vector{0, 1}));
    EXPECT_TRUE(banner->ActiveSelf());
    SavePicture(game, "city-showcase");

    ASSERT_TRUE(game.GetPilot().Until([&] { return loops == 1; }));
    EXPECT_EQ(fired, (std::vector{0, 1, 2}));
    EXPECT_NEAR(director->GetTime(), 2, 0.1);
    EXPECT_FALSE(ended);

    timelines.PauseTimeLine(true);
    const double held = director->GetTime();
    game.GetPilot().Seconds(0.5);
    EXPECT_EQ(director->GetTime(), held);
    EXPECT_FALSE(timelines.IsPlayIng());
    timelines.PauseTimeLine(false);
    game.GetPilot().Frames(2);
    EXPECT_GT(director->GetTime(), held);

    timelines.EndTimeLine(true);
    EXPECT_TRUE(ended);
    EXPECT_EQ(levels->ForcedLevel(), -1);
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
    EXPECT_FALSE(timelines.IsLoaded());
}

// An ahead completion comes only for an ahead-end time of 0 or more, at that time before the end, and never for one
// that is no number, which scripts can pass.
TEST_F(CityDetailsTest, AnAheadCompletionComesOnceAndNeverForATimeThatIsNoNumber) {
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    const std::pair<double, int> cases[] = {{std::numeric_limits<double>::quiet_NaN(), 0}, {-1, 0}, {0.5, 1}};
    for (const auto& [aheadEndTime, expected] : cases) {
        SCOPED_TRACE(aheadEndTime);
        int ended = 0, ahead = 0;
        timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
        timelines.PlayTimeLine([&] { ++ended; }, true, true, aheadEndTime, [&] { ++ahead; });
        game.GetPilot().Seconds(0.5);
        EXPECT_EQ(ahead, 0);
        timelines.SkipTimeline();
        ASSERT_TRUE(game.GetPilot().Until([&] { return ended > 0; }));
        game.GetPilot().Frames(2);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(ahead, expected);
    }
}

// A loop given no end of its own runs to the timeline's end, then jumps back to its start and goes on, unended.
TEST_F(CityDetailsTest, ALoopWithoutAnEndOfItsOwnRunsToTheTimelinesEndAndBack) {
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    int loops = 0;
    bool ended = false;
    timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
    const Handle<Director> director = timelines.GetTimeLineObject("Keep")->Parent()->GetComponent<Director>();
    timelines.PlayTimeLine([&] { ended = true; }, true, true);
    timelines.SetLoopTime(4, 0, [&] { ++loops; });
    game.GetPilot().Seconds(5);
    EXPECT_EQ(loops, 0);
    ASSERT_TRUE(game.GetPilot().Until([&] { return loops == 1; }));
    EXPECT_NEAR(director->GetTime(), 4, 0.1);
    EXPECT_FALSE(ended);
    timelines.EndTimeLine(true);
    EXPECT_TRUE(ended);
}

// A pause asked for before the play's clock has started is ignored, and the play runs to its end.
TEST_F(CityDetailsTest, APauseBeforeThePlaysClockStartsIsIgnored) {
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    bool ended = false;
    timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
    timelines.PlayTimeLine([&] { ended = true; }, true, true);
    timelines.PauseTimeLine(true);
    EXPECT_TRUE(timelines.IsPlayIng());
    EXPECT_TRUE(game.GetPilot().Until([&] { return ended; }));
}

// A play ended before its ahead time still calls its ahead completion, and before its completion, which may start the
// next play.
TEST_F(CityDetailsTest, APlayEndedBeforeItsAheadTimeCallsTheAheadCompletionFirst) {
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    std::string heard;
    timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
    timelines.PlayTimeLine([&] { heard += "end;"; }, true, true, 2, [&] { heard += "ahead;"; });
    game.GetPilot().Seconds(0.5);
    EXPECT_EQ(heard, "");
    timelines.EndTimeLine(true);
    EXPECT_EQ(heard, "ahead;end;");
}

// A play keeps to its times: a timed action fires in the frame whose clock reaches its whole second, the ahead
// completion so many seconds before the end, and a play that may not be skipped locks the UI until a second past its
// end, though it stands paused beyond it.
TEST_F(CityDetailsTest, ACityTimelineKeepsToItsTimesAndLocksTheUIUntilASecondPastItsEnd) {
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
    const Handle<Director> director = timelines.GetTimeLineObject("Keep")->Parent()->GetComponent<Director>();
    ASSERT_DOUBLE_EQ(director->Duration(), 6);
    std::vector<double> firedAt;
    double aheadAt = -1;
    bool ended = false;
    timelines.DoActionByTime({1, 3}, [&](int) { firedAt.push_back(director->GetTime()); });
    timelines.PlayTimeLine([&] { ended = true; }, true, true, 2, [&] { aheadAt = director->GetTime(); });
    ASSERT_TRUE(game.GetPilot().Until([&] { return ended; }));
    constexpr double kFrame = 1.0 / 30 + 1e-6;
    ASSERT_EQ(firedAt.size(), 2u);
    EXPECT_GE(firedAt[0], 1);
    EXPECT_LT(firedAt[0], 1 + kFrame);
    EXPECT_GE(firedAt[1], 3);
    EXPECT_LT(firedAt[1], 3 + kFrame);
    EXPECT_GE(aheadAt, 4);
    EXPECT_LT(aheadAt, 4 + kFrame);

    const auto touchable = [] { return Gui::Stage::Instance().GetRoot().Touchable(); };
    timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
    const double start = Time::Real();
    timelines.PlayTimeLine({}, true, false);
    game.GetPilot().Frames(2);
    timelines.PauseTimeLine(true);
    // The lock lasts its time, and the next click after it lets it go.
    const auto touchableAfterATapAt = [&](double seconds) {
        EXPECT_TRUE(game.GetPilot().Until([&] { return Time::Real() >= start + seconds; }));
        game.GetPilot().Tap({10, 10});
        game.GetPilot().Frames(1);
        return touchable();
    };
    EXPECT_FALSE(touchableAfterATapAt(6.7)) << "the play's six seconds and most of one more";
    EXPECT_TRUE(touchableAfterATapAt(7.3)) << "no longer";
    timelines.EndTimeLine(true);
}

// An ahead completion that fails (a script's error) costs the play neither its end in the same frame nor its
// completion, also when the scripts end the play before the ahead-end time came.
TEST_F(CityDetailsTest, AnAheadCompletionOrTimedActionThatFailsStillLetsThePlayEndAndCallBack) {
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    for (const bool endedByTheScripts : {false, true}) {
        SCOPED_TRACE(endedByTheScripts ? "ended by the scripts" : "skipped");
        game.Expect("the ahead completion fails");
        int ended = -1, ahead = -1;
        timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
        timelines.PlayTimeLine([&] { ended = Time::FrameCount(); }, true, true, endedByTheScripts ? 0.5 : 0,
                               [&] {
                                   ahead = Time::FrameCount();
                                   throw std::runtime_error("the ahead completion fails");
                               });
        game.GetPilot().Frames(3);
        endedByTheScripts ? timelines.EndTimeLine(true) : timelines.SkipTimeline();
        game.GetPilot().Frames(3);
        EXPECT_GE(ahead, 0);
        EXPECT_EQ(ended, ahead);
        EXPECT_FALSE(timelines.IsLoaded());
    }

    // Timed actions that fail, one a frame, hold the end up no longer than they would had they not failed.
    game.Expect("the timed action fails");
    int ended = -1, failed = 0;
    timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
    timelines.DoActionByTime({0, 0, 0, 0, 0, 0, 0, 0}, [&](int) {
        ++failed;
        throw std::runtime_error("the timed action fails");
    });
    timelines.PlayTimeLine([&] { ended = failed; }, true, true);
    timelines.SkipTimeline();
    game.GetPilot().Frames(8);
    EXPECT_GE(ended, 0);
    EXPECT_LT(ended, 8);
}

// Timed actions belong to the play they were set for. Those that a play ended too soon to reach, as the world map's
// herald does when the map is left, do not fire in the next play, which may be the city's.
TEST_F(CityDetailsTest, TimedActionsOfAPlayEndedEarlyDoNotFireInTheNext) {
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    std::vector<int> fired;
    timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
    timelines.DoActionByTime({1, 3}, [&](int index) { fired.push_back(index); });
    timelines.PlayTimeLine({}, true, true);
    ASSERT_TRUE(game.GetPilot().Until([&] { return !fired.empty(); }));
    timelines.EndTimeLine(true);

    bool ended = false;
    timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
    timelines.PlayTimeLine([&] { ended = true; }, true, true);
    game.GetPilot().Seconds(3.5);
    EXPECT_EQ(fired, std::vector{0});
    timelines.EndTimeLine(true);
    EXPECT_TRUE(ended);
}

// The city and the world map both step the one timeline player, and the scene manager steps the one hidden under the
// other too: a play's timed actions still fire one a frame, with the map laid over the city or the city over the map.
TEST_F(CityDetailsTest, APlayWithTheCityAndTheMapBothLoadedStepsOnceAFrame) {
    const std::pair<SceneType, SceneType> cases[] = {{SceneType::OuterCity, SceneType::MainCity},
                                                     {SceneType::MainCity, SceneType::OuterCity}};
    for (const auto& [above, below] : cases) {
        SCOPED_TRACE(static_cast<int>(above));
        game.Visit(below == SceneType::MainCity ? "city" : "world");
        game.RunScript(fmt::format("LuaHelper.SwitchScene({}, 1)", static_cast<int>(above)));
        WaitUntilCurrent(above);
        ASSERT_TRUE(SceneManager::Instance()->IsLoaded(below));
        MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
        std::vector<int> fired;
        timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
        timelines.DoActionByTime({1, 1, 1}, [&](int index) { fired.push_back(index); });
        timelines.PlayTimeLine({}, true, true);
        ASSERT_TRUE(game.GetPilot().Until([&] { return !fired.empty(); }));
        EXPECT_EQ(fired.size(), 1);
        game.GetPilot().Frames(1);
        EXPECT_EQ(fired.size(), 2);
        timelines.EndTimeLine(true);
    }
}

// A play belongs to the scene that shows it. Laid under a show or the map, the city holds its play where it stands, the
// map beneath it too, and the map's own story is refused meanwhile; shown again, the city plays the rest and the play
// ends there, once. Stepped on beneath, it ended inside the scene above and gave the touches and the HUD back there; or
// its director ran out unseen, and the city showed an empty cut-scene for what was left of its clock.
TEST_F(CityDetailsTest, APlayLaidUnderAnotherSceneStandsStillAndPlaysTheRestWhenTheCityShows) {
    const struct {
        const char* name;
        bool overTheMap;
        SceneType above;
    } cases[] = {{"a show over the city", false, SceneType::Character},
                 {"the map over the city", false, SceneType::OuterCity},
                 {"a show over the city over the map", true, SceneType::Character}};
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    const auto playedFor = [&] {
        const Handle<Transform> shot = timelines.GetTimeLineObject("Keep");
        return shot ? shot->Parent()->Owner().GetComponent<Director>()->GetTime() : -1;
    };
    for (const auto& [name, overTheMap, above] : cases) {
        SCOPED_TRACE(name);
        if (overTheMap) {
            game.Visit("world");
            game.RunScript("LuaHelper.SwitchScene(1, 1)");
            WaitUntilCurrent(SceneType::MainCity);
        }
        std::vector<SceneType> endedIn;
        timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
        timelines.PlayTimeLine([&] { endedIn.push_back(SceneManager::Instance()->curScene->sceneType); }, true, true);
        game.GetPilot().Frames(15);
        game.RunScript(fmt::format("LuaHelper.SwitchScene({}, 1)", static_cast<int>(above)));
        WaitUntilCurrent(above);
        const double held = playedFor();
        bool refused = true;
        if (above == SceneType::OuterCity) {
            OuterCityMgr::Instance()->LoadTimeLine("Prefabs/Timeline/CityArrival", [&] { refused = false; });
        }
        game.GetPilot().Frames(240);  // Longer than the whole play.
        EXPECT_TRUE(endedIn.empty()) << "ended beneath the scene above";
        EXPECT_TRUE(refused) << "a timeline is held";
        EXPECT_DOUBLE_EQ(playedFor(), held);

        game.RunScript("LuaHelper.UnloadCurScene()");
        WaitUntilCurrent(SceneType::MainCity);
        EXPECT_GT(playedFor(), held) << "the rest plays";
        ASSERT_TRUE(game.GetPilot().Until([&] { return !endedIn.empty(); }));
        game.GetPilot().Frames(10);
        EXPECT_EQ(endedIn, std::vector<SceneType>{SceneType::MainCity});
        EXPECT_TRUE(CameraController::Instance().TouchCameraEnabled());
    }
}

// A play that may not be skipped locks the UI, and with it the camera, for its length. Held under the map, it leaves
// the map its touches, and the map's scripts neither pause nor reset a play that is the city's; shown again, the city
// plays the rest locked and ends it there, once. Before, the map took no touch until the lock ran out and a click came,
// the map's reset called the city's completion on the map, and the rest of the play could be tapped through.
TEST_F(CityDetailsTest, APlayThatMayNotBeSkippedHeldUnderTheMapLeavesItItsTouchesAndLocksTheRest) {
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    const auto touchable = [] { return Gui::Stage::Instance().GetRoot().Touchable(); };
    for (const char* asked : {"", "LuaHelper.PauseOuterCityTimeLine(true)", "LuaHelper.ResetOuterCityTimeLine(true)"}) {
        SCOPED_TRACE(asked);
        std::vector<SceneType> endedIn;
        timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
        timelines.PlayTimeLine([&] { endedIn.push_back(SceneManager::Instance()->curScene->sceneType); }, true, false);
        game.GetPilot().Frames(15);
        ASSERT_FALSE(touchable());
        game.RunScript("LuaHelper.SwitchScene(2, 1)");
        WaitUntilCurrent(SceneType::OuterCity);
        game.RunScript(std::string(asked) + " Driver.Until(LuaHelper.CheckCameraMoveOver, 'the zoom')");
        EXPECT_TRUE(touchable()) << "the map's UI";
        EXPECT_TRUE(endedIn.empty()) << "ended on the map";

        game.RunScript("LuaHelper.UnloadCurScene()");
        WaitUntilCurrent(SceneType::MainCity);
        game.GetPilot().Frames(2);
        ASSERT_TRUE(timelines.IsPlayIng());
        EXPECT_FALSE(touchable()) << "the rest of the play";
        ASSERT_TRUE(game.GetPilot().Until([&] { return !endedIn.empty(); }));
        game.GetPilot().Frames(10);
        EXPECT_EQ(endedIn, std::vector<SceneType>{SceneType::MainCity});
        EXPECT_TRUE(touchable());
        EXPECT_TRUE(CameraController::Instance().TouchEnabled());
    }
}

// A play that the city holds under the map is the city's: the map's scripts, which find their own story refused while
// it is held, reach nothing of it. Before, the map's times were called back in the city, and the map moved the city's
// story, wrote its texts and put its own objects into it.
TEST_F(CityDetailsTest, TheMapsScriptsLeaveAPlayThatTheCityHoldsAsItIs) {
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    const char* asked[] = {
        "LuaHelper.DoOuterCityTimeLineByTime({0, 1}, function(index) heard = index end)",
        "LuaHelper.OuterCityTimeLinePosition(Vector3.New(5, 6, 7))",
        "LuaHelper.SetTimeLineTxt('title', 'From the map')",
        "LuaHelper.PutObjIntoNode('Keep', Engine.SceneObject.New('probe', LuaHelper.GetWorldNodeRoot()), "
        "'rebind_Keep')",
    };
    for (const char* call : asked) {
        SCOPED_TRACE(call);
        int ended = 0;
        timelines.LoadTimeLine("Prefabs/Timeline/CityShowcase");
        const Handle<Transform> story = timelines.GetTimeLineObject("Keep")->Parent();
        const Handle<Transform> canvas = SceneObject::Create("Canvas", story)->GetTransform();
        const Handle<Gui::TextControl> title = SceneObject::Create("title", canvas)->AddComponent<Gui::TextControl>();
        title->SetText("The keep");
        timelines.PlayTimeLine([&] { ++ended; }, true, true);
        game.GetPilot().Frames(15);
        game.RunScript("heard = nil LuaHelper.SwitchScene(2, 1)");
        WaitUntilCurrent(SceneType::OuterCity);
        game.RunScript(std::string(call) + " Driver.Until(LuaHelper.CheckCameraMoveOver, 'the zoom')");
        EXPECT_EQ(story->LocalPosition(), Vector3(0));
        EXPECT_EQ(title->Text(), "The keep");
        EXPECT_FALSE(story->Find("Keep/probe"));

        game.RunScript("LuaHelper.UnloadCurScene()");
        WaitUntilCurrent(SceneType::MainCity);
        ASSERT_TRUE(game.GetPilot().Until([&] { return ended > 0; }));
        game.GetPilot().Frames(10);
        EXPECT_EQ(ended, 1);
        EXPECT_NO_THROW(game.RunScript("assert(heard == nil, 'heard at ' .. tostring(heard))"));
    }
}

// A timeline that the city has loaded and not played yet is the city's too while the map lies over it: the map neither
// plays it nor takes it away as it leaves, and the city plays it once it shows. Before, the map's leaving dropped it,
// and the city's play of it never came, nor called back.
TEST_F(CityDetailsTest, ATimelineLoadedInTheCityAndNotPlayedYetOutlastsTheMapLaidOverIt) {
    game.RunScript(R"(LuaHelper.LoadMainCityTimeLine("Prefabs/Timeline/CityShowcase"))"
                   "\n" +
                   PlayTheStoryUnderAnotherSceneAndBack(2, "PlayOuterCityTimeLine", 1, "PlayMainCityTimeLine",
                                                        "Driver.Until(LuaHelper.CheckCameraMoveOver, 'the zoom')"));
}

// So is one still being read as the map is laid over the city, with a play asked for or not: when it comes under the
// map it waits for the city, which plays it once it shows. Before, it was nobody's, and the map's leaving dropped it;
// a play asked for before it came went on over the map.
TEST_F(CityDetailsTest, ATimelineStillReadWhenTheMapIsLaidOverTheCityWaitsForTheCity) {
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        game.RunScript(fmt::format(R"(
            ended = {{}}
            local asked = {}
            local function InTheCity() table.insert(ended, "in the city") end
            local showcase = "Prefabs/Timeline/CityShowcase"
            -- Another read loads the showcase's bundle, so that the city's own read answers frames later.
            Hzn.Framework.Managers.ResourceLoader.ReadPrefabForLua(nil, showcase, function(copy)
                Engine.SceneObject.Destroy(copy)
            end)
            LuaHelper.LoadMainCityTimeLine(showcase)
            if asked then LuaHelper.PlayMainCityTimeLine(InTheCity, true, true) end
            LuaHelper.SwitchScene(2, 1)
            Driver.Until(function() return Scenes.current.type == 2 and Driver.IsInGame() end, "the map")
            Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
            LuaHelper.PlayOuterCityTimeLine(function() table.insert(ended, "on the map") end, true, true)
            Driver.Frames(30)
            assert(#ended == 0, table.concat(ended, ", "))
            LuaHelper.UnloadCurScene()
            Driver.Until(function() return Scenes.current.type == 1 and Driver.IsInGame() end, "the city")
            if not asked then LuaHelper.PlayMainCityTimeLine(InTheCity, true, true) end
            Driver.Until(function() return #ended > 0 end, "the end of the play")
            Driver.Frames(10)
            assert(#ended == 1 and ended[1] == "in the city", table.concat(ended, ", ")))",
                                   asked));
        EXPECT_FALSE(MainCityTimelineMgr::Instance().IsLoaded());
    }
}

// The entry's first timeline that comes while a scene is laid over the city, its read having answered late, waits for
// the city: it plays once the city shows, and the zoom's end follows once, there. Before, it started beneath the scene
// above, took the camera and locked that scene's UI.
TEST_F(CityDetailsTest, AFirstTimelineThatComesUnderAnotherSceneWaitsForTheCity) {
    CountZoomEndsAndPlayTheFirstTimeline();
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    const auto touchable = [] { return Gui::Stage::Instance().GetRoot().Touchable(); };
    // Another read loads the timeline's bundle, so that the entry's own read answers frames later.
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<SceneObject>(
        nullptr, PathConverterManager::Instance()->GetResourceFullPath(400302),
        [](Handle<SceneObject> timeline, int) { Destroy(timeline); });
    City().PreLoadingEnd();
    ASSERT_FALSE(timelines.IsLoaded()) << "the timeline came at once";
    game.RunScript(fmt::format("LuaHelper.SwitchScene({}, 1)", static_cast<int>(SceneType::Character)));
    WaitUntilCurrent(SceneType::Character);
    game.GetPilot().Frames(30);
    EXPECT_TRUE(timelines.IsLoaded());
    EXPECT_FALSE(timelines.IsPlayIng()) << "plays beneath the scene above";
    EXPECT_TRUE(touchable()) << "the UI of the scene above";
    EXPECT_NO_THROW(game.RunScript("assert(zoomEnds == 0, zoomEnds)"));

    game.RunScript("LuaHelper.UnloadCurScene()");
    WaitUntilCurrent(SceneType::MainCity);
    EXPECT_TRUE(timelines.IsPlayIng());
    EXPECT_FALSE(touchable()) << "the first timeline may not be skipped";
    EXPECT_NO_THROW(game.RunScript(R"(
        Driver.Until(function() return zoomEnds > 0 end, "the first timeline")
        Driver.Frames(10)
        assert(zoomEnds == 1, zoomEnds))"));
    EXPECT_TRUE(touchable());
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
    EXPECT_FALSE(timelines.IsLoaded());
}

// A play that the scripts asked for while the first timeline was still being read gives way to the entry's own once
// the timeline comes under another scene, as it does when the timeline comes with the city shown: the entry's play
// follows when the city shows, and the zoom's end with it. Before, the scripts' play was kept in its place, and the
// zoom's end never came.
TEST_F(CityDetailsTest, AFirstTimelineThatComesUnderAnotherSceneIsTheEntrysToPlayWhateverTheScriptsAskedBefore) {
    CountZoomEndsAndPlayTheFirstTimeline();
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<SceneObject>(
        nullptr, PathConverterManager::Instance()->GetResourceFullPath(400302),
        [](Handle<SceneObject> timeline, int) { Destroy(timeline); });
    City().PreLoadingEnd();
    ASSERT_FALSE(timelines.IsLoaded()) << "the timeline came at once";
    game.RunScript("LuaHelper.PlayMainCityTimeLine(function() end, true, true)");
    game.RunScript(fmt::format("LuaHelper.SwitchScene({}, 1)", static_cast<int>(SceneType::Character)));
    WaitUntilCurrent(SceneType::Character);
    game.GetPilot().Frames(30);
    ASSERT_TRUE(timelines.IsLoaded());
    EXPECT_FALSE(timelines.IsPlayIng()) << "plays beneath the scene above";

    game.RunScript("LuaHelper.UnloadCurScene()");
    WaitUntilCurrent(SceneType::MainCity);
    EXPECT_TRUE(timelines.IsPlayIng());
    EXPECT_NO_THROW(game.RunScript(R"(
        Driver.Until(function() return zoomEnds > 0 end, "the first timeline")
        Driver.Frames(10)
        assert(zoomEnds == 1, zoomEnds))"));
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
    EXPECT_FALSE(timelines.IsLoaded());
}

// The shipped showcase names a banner that this city lacks. Its track then drives nothing, so the play ends and calls
// back, and the next load is not held up.
TEST_F(CityDetailsTest, AShowcaseWhoseBannerIsMissingEndsAndTheNextLoadCallsBack) {
    game.RunScript(R"(
        local ended, loaded = 0, 0
        LuaHelper.LoadMainCityTimeLineWithComplete("Prefabs/Timeline/CityShowcase", function()
            LuaHelper.PlayMainCityTimeLine(function() ended = ended + 1 end, true, false)
        end)
        Driver.Until(function() return ended > 0 end, "the end of the showcase")
        Driver.Frames(2)
        assert(ended == 1, ended)
        LuaHelper.LoadMainCityTimeLineWithComplete("Prefabs/Timeline/CityShowcase", function() loaded = loaded + 1 end)
        assert(loaded == 1, loaded))");
    EXPECT_TRUE(MainCityTimelineMgr::Instance().IsLoaded());
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
    MainCityTimelineMgr::Instance().Reset();
}

// A timeline's read is one that the scripts count as done when it returns, and play on at once; but it answers late
// while another read loads its bundle. The play asked for meanwhile follows once it comes: dropped, it never ended, and
// the timeline stood held for the visit, where every later load was refused.
TEST_F(CityDetailsTest, APlayAskedForWhileItsTimelineIsStillReadFollowsOnceItComes) {
    game.RunScript(R"(
        local Loader = Hzn.Framework.Managers.ResourceLoader
        local showcase = "Prefabs/Timeline/CityShowcase"
        Loader.ReadPrefabForLua(nil, showcase, function(copy) Engine.SceneObject.Destroy(copy) end)
        LuaHelper.LoadMainCityTimeLine(showcase)
        local ended, loaded = 0, 0
        LuaHelper.PlayMainCityTimeLine(function() ended = ended + 1 end, true, true)
        Driver.Until(function() return ended > 0 end, "the end of the showcase")
        Driver.Frames(2)
        assert(ended == 1, ended)
        LuaHelper.LoadMainCityTimeLineWithComplete(showcase, function() loaded = loaded + 1 end)
        assert(loaded == 1, loaded))");
    MainCityTimelineMgr::Instance().Reset();
}

// The same, with a load callback that fails once the late timeline has come: the play asked for still follows and ends.
TEST_F(CityDetailsTest, APlayAskedForWhileItsTimelineIsStillReadFollowsThoughTheLoadsCallbackFails) {
    game.RunScript(R"(
        local Loader = Hzn.Framework.Managers.ResourceLoader
        local showcase = "Prefabs/Timeline/CityShowcase"
        Loader.ReadPrefabForLua(nil, showcase, function(copy) Engine.SceneObject.Destroy(copy) end)
        LuaHelper.LoadMainCityTimeLineWithComplete(showcase, function() error("the scripts fail") end)
        local ended = 0
        LuaHelper.PlayMainCityTimeLine(function() ended = ended + 1 end, true, true)
        Driver.Until(function() return ended > 0 end, "the end of the showcase")
        assert(ended == 1, ended))");
    EXPECT_NE(game.TakeProblems().find("the scripts fail"), std::string::npos);
    MainCityTimelineMgr::Instance().Reset();
}

// The controller plays the city's cut-scenes: a skip runs the early completion and then the end, and an end takes the
// camera's blending away.
TEST_F(CityDetailsTest, TheCityLoadsPlaysSkipsAndEndsItsTimelines) {
    const auto brain = [] { return View().GetComponent<CameraBrain>(); };
    std::vector<std::string> heard;
    City().LoadTimeLine("Prefabs/Timeline/CityShowcase", [&] { heard.push_back("loaded"); });
    City().PlayTimeLine([&] { heard.push_back("ended"); }, true, true, 2, [&] { heard.push_back("ahead"); });
    game.GetPilot().Frames(3);
    EXPECT_TRUE(brain());
    City().SkipTimeline();
    game.GetPilot().Frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "ahead", "ended"}));
    EXPECT_FALSE(brain());

    City().LoadTimeLine("Prefabs/Timeline/CityShowcase");
    City().PlayTimeLine([&] { heard.push_back("ended again"); }, true, false);
    game.GetPilot().Frames(3);
    City().EndTimeLine();
    EXPECT_EQ(heard.back(), "ended again");
    EXPECT_FALSE(brain());
    EXPECT_FALSE(MainCityTimelineMgr::Instance().IsLoaded());
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
}

// A play's completion and its hold on the camera end with it. An end that comes after, as the world map's reset of its
// timeline makes, calls nothing again and leaves the camera as it now is; a reset in the middle of a play still lets
// the end that follows give the camera back and call back, once.
TEST_F(CityDetailsTest, AnEndAfterThePlayEndedCallsNothingAgainAndLeavesTheCamera) {
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    int ended = 0;
    City().LoadTimeLine("Prefabs/Timeline/CityShowcase");
    City().PlayTimeLine([&] { ++ended; }, true, true);
    game.GetPilot().Frames(3);
    City().EndTimeLine();
    ASSERT_EQ(ended, 1);
    const float fieldOfView = View().FieldOfView();
    View().SetFieldOfView(fieldOfView + 7);
    timelines.Reset();
    timelines.EndTimeLine(true);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(View().FieldOfView(), fieldOfView + 7);
    View().SetFieldOfView(fieldOfView);

    City().LoadTimeLine("Prefabs/Timeline/CityShowcase");
    City().PlayTimeLine([&] { ++ended; }, true, true);
    game.GetPilot().Frames(3);
    EXPECT_FALSE(CameraController::Instance().TouchEnabled());
    timelines.Reset();
    timelines.EndTimeLine(true);
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
    timelines.EndTimeLine(true);
    EXPECT_EQ(ended, 2);
}

// A mirror that arrives while the city shows mirrors the main camera at once; the city's own hand-out passes over
// those that are switched off, and its clearing reaches them all.
TEST_F(CityDetailsTest, MirrorsTakeTheMainCameraAtTheirStartAndOnlyWhileActive) {
    Transform& base = *City().cityRoot->GetTransform().Find("baseNode");
    const Handle<BakeMirror> late = SceneObject::Create("late mirror", base)->AddComponent<BakeMirror>();
    const Handle<SceneObject> off = SceneObject::Create("mirror off", base);
    const Handle<BakeMirror> idle = off->AddComponent<BakeMirror>();
    off->SetActive(false);
    game.GetPilot().Frames(2);
    EXPECT_EQ(late->sceneCam, CameraController::Instance().mainCamera());
    City().objectFactory->SetBakeMirrorCamera(CameraController::Instance().mainCamera());
    EXPECT_FALSE(idle->sceneCam);
    idle->sceneCam = CameraController::Instance().mainCamera();
    City().objectFactory->SetBakeMirrorCamera(nullptr);
    EXPECT_FALSE(late->sceneCam);
    EXPECT_FALSE(idle->sceneCam);
}

// The crowds are billboards: at every zoom, however far the camera tilts, each sprite lies square to it.
TEST_F(CityDetailsTest, TheCrowdsFaceTheCameraAtEveryTilt) {
    Transform& crowds = *City().cityRoot->GetTransform().Find("SpriteSystem/particleSystem_list");
    std::vector<Handle<ParticleRenderer>> drawn;
    for (const Handle<ParticleRenderer>& renderer : crowds.Owner().GetComponentsInChildren<ParticleRenderer>())
        if (renderer->GetComponent<ParticleSystem>()->ParticleCount() > 0) drawn.push_back(renderer);
    ASSERT_FALSE(drawn.empty());
    const Handle<Camera> looking = SceneObject::Create("Looking")->AddComponent<Camera>();
    looking->SetEnabled(false);
    looking->SetOrthographic(View().Orthographic());
    looking->SetOrthographicSize(View().OrthographicSize());
    looking->SetFieldOfView(View().FieldOfView());
    for (const float zoom : {Rig().CamZoomMin(), Rig().CamZoomMax()}) {
        Rig().SetCamZoom(zoom);
        Rig().ResetZoomTilt();
        game.GetPilot().Frames(2);
        const Vector3 view = View().GetTransform().Forward();
        for (const Handle<ParticleRenderer>& renderer : drawn) {
            // A camera sends only the sprites it can show: this one is turned as the view is, over the crowd.
            const Particle& first = renderer->GetComponent<ParticleSystem>()->PlacedParticles().front();
            looking->GetTransform().SetRotation(View().GetTransform().Rotation());
            looking->GetTransform().SetPosition(first.position - view * 30.0f);
            const Mesh* mesh = renderer->GeometryFor(*looking).mesh;
            ASSERT_TRUE(mesh) << renderer->Owner().Name();
            const auto quad = mesh->CompactVertices().first(4);
            const Vector3 facing =
                glm::normalize(glm::cross(quad[3].position - quad[0].position, quad[1].position - quad[0].position));
            EXPECT_GT(std::abs(glm::dot(facing, view)), 0.999f) << renderer->Owner().Name() << " at zoom " << zoom;
        }
    }
    // Low over the barracks' drill, as the nearest zoom tilts the camera.
    LookFrom({42, 15, 39}, {16, 78, 0});
    SavePicture(game, "city-crowds-near");
}

// A timeline that cannot be read, or has no director, is not held: held, it could never play, and the entry would play
// it in place of its own first timeline. The entry plays its own, and gives the camera and the touches back once.
TEST_F(CityDetailsTest, ATimelineThatCouldNeverPlayIsNotHeldSoTheEntryPlaysItsOwn) {
    CountZoomEndsAndPlayTheFirstTimeline();
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    bool failed = false;
    timelines.LoadTimeLine("Prefabs/Timeline/Nowhere", {}, [&] { failed = true; });
    EXPECT_TRUE(failed);
    EXPECT_FALSE(timelines.IsLoaded());
    EXPECT_EQ(game.TakeProblems(), "没有找到加载资源->Prefabs/Timeline/Nowhere\n");

    // Nor is one without a director, which could never play; the entry then plays its own first timeline, and gives
    // the camera back when that ends.
    failed = false;
    timelines.LoadTimeLine("MainCity4/ModelPrefab/Buildings/grid", {}, [&] { failed = true; });
    EXPECT_TRUE(failed);
    EXPECT_FALSE(timelines.IsLoaded());
    EXPECT_EQ(game.TakeProblems(),
              "The timeline \"MainCity4/ModelPrefab/Buildings/grid\" has no director, and cannot play\n");
    CameraController::Instance().SetTouchEnabled(false);
    City().PreLoadingEnd();
    game.RunScript("Driver.Frames(2) assert(zoomEnds == 0, zoomEnds)");
    EXPECT_TRUE(timelines.IsPlayIng());
    game.RunScript(
        "Driver.Until(function() return zoomEnds > 0 end, 'the first timeline') Driver.Frames(2) "
        "assert(zoomEnds == 1, zoomEnds)");
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
    EXPECT_LT(glm::distance(Rig().GetTransform().Position(), Vector3(-87, 44, 65.5f)), 1);
}

// The entry asks the scripts once whether its first timeline plays, and the camera's pose at the zoom's end follows
// that answer: after the first timeline, the city's default near pose, though a pose was kept and the scripts would
// answer otherwise now. Before, they were asked again at the end, and the pose kept from the last visit came back.
TEST_F(CityDetailsTest, TheEntryAsksOnceWhetherItsFirstTimelinePlaysAndTheZoomsEndFollowsThatAnswer) {
    Rig().GetTransform().SetPosition({-20, 40, 70});
    game.RunScript("LuaHelper.SwitchScene(2, 1)");
    WaitUntilCurrent(SceneType::OuterCity);
    game.RunScript("LuaHelper.UnloadCurScene()");
    WaitUntilCurrent(SceneType::MainCity);
    game.RunScript(R"(
        zoomEnds, asked = 0, 0
        GameEvent.On(26, function() zoomEnds = zoomEnds + 1 end)
        function GuideManager.GetPlayFirstTimeLine() asked = asked + 1 return asked == 1 end)");
    City().PreLoadingEnd();
    game.RunScript(R"(
        Driver.Frames(2)
        LuaHelper.SkipMainCityTimeLine()
        Driver.Until(function() return zoomEnds > 0 end, "the first timeline"))");
    EXPECT_LT(glm::distance(Rig().GetTransform().Position(), Vector3(-87, 44, 65.5f)), 1);
    EXPECT_NO_THROW(game.RunScript("assert(asked == 1, asked .. ' questions')"));
}

// The city laid over a map that holds a story of its own cannot play its first timeline: the one player holds the
// map's. The entry then gives the player the camera at once, and the map, shown again, plays its story. Before, the
// map's story was started as the city's first timeline, stood still as the map's, and the zoom's end never came.
TEST_F(CityDetailsTest, ACityLaidOverAMapThatHoldsAStoryGivesTheCameraThoughItsFirstTimelineCannotPlay) {
    game.Visit("world");
    game.RunScript(R"(
        Driver.Until(LuaHelper.CheckCameraMoveOver, "the zoom")
        zoomEnds = 0
        GameEvent.On(26, function() zoomEnds = zoomEnds + 1 end)
        local loaded = false
        LuaHelper.LoadOuterCityTimeLine("Prefabs/Timeline/CityShowcase", function() loaded = true end)
        Driver.Until(function() return loaded end, "the map's story")
        function GuideManager.GetPlayFirstTimeLine() return true end
        LuaHelper.SwitchScene(1, 1)
        Driver.Until(function() return Scenes.current.type == 1 and Driver.IsInGame() end, "the city")
        Driver.Until(function() return zoomEnds > 0 end, "the zoom's end"))");
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
    EXPECT_FALSE(MainCityTimelineMgr::Instance().IsPlayIng());
    EXPECT_TRUE(MainCityTimelineMgr::Instance().IsLoaded()) << "the map's story is the map's";
    EXPECT_LT(glm::distance(Rig().GetTransform().Position(), Vector3(-87, 44, 65.5f)), 1);

    game.RunScript(R"(
        LuaHelper.UnloadCurScene()
        Driver.Until(function() return Scenes.current.type == 2 and Driver.IsInGame() end, "the map")
        local ended = false
        LuaHelper.PlayOuterCityTimeLine(function() ended = true end, true, true)
        Driver.Until(function() return ended end, "the end of the map's story"))");
    EXPECT_FALSE(MainCityTimelineMgr::Instance().IsLoaded());
}

// A pose kept with angles of zero is no pose kept: the zoom's end then takes the city's default near pose.
TEST_F(CityDetailsTest, APoseKeptWithAnglesOfZeroGivesTheDefaultNearPose) {
    Rig().GetTransform().SetPosition({-20, 40, 70});
    Rig().GetTransform().SetEulerAngles(Vector3(0));
    game.RunScript("LuaHelper.SwitchScene(2, 1)");
    WaitUntilCurrent(SceneType::OuterCity);
    game.RunScript("LuaHelper.UnloadCurScene()");
    WaitUntilCurrent(SceneType::MainCity);
    game.RunScript("function GuideManager.GetPlayFirstTimeLine() return false end");
    City().PreLoadingEnd();
    game.GetPilot().Frames(2);
    EXPECT_LT(glm::distance(Rig().GetTransform().Position(), Vector3(-87, 44, 65.5f)), 1)
        << Rig().GetTransform().Position().x;
}

// Two loads asked for while another read is loading the template's bundle both answer in a later frame. The first
// holds its timeline; the second is refused as a load while one is held is, and says so: the city's entry, which
// loads its first timeline while the scripts' is on its way, then gives the player the camera.
TEST_F(CityDetailsTest, ALoadThatAnotherLoadOvertookIsRefusedAndTheEntryGivesTheCameraBack) {
    CountZoomEndsAndPlayTheFirstTimeline();
    const std::string first = PathConverterManager::Instance()->GetResourceFullPath(400302);
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<SceneObject>(
        nullptr, first, [](Handle<SceneObject> timeline, int) { Destroy(timeline); });
    int loaded = 0;
    City().LoadTimeLine(first, [&] { ++loaded; });
    ASSERT_EQ(loaded, 0) << "the load answered at once";
    CameraController::Instance().SetTouchEnabled(false);
    City().PreLoadingEnd();
    game.RunScript("Driver.Frames(2) assert(zoomEnds == 1, zoomEnds)");
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(MainCityTimelineMgr::Instance().IsLoaded());
    EXPECT_FALSE(MainCityTimelineMgr::Instance().IsPlayIng());
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
}

// Leaving before the scenery has arrived: what arrives later is dropped, and the next visit builds it whole.
TEST_F(CityDetailsTest, LeavingWhileTheCityLoadsDropsWhatArrivesLate) {
    Transform& city = City().cityRoot->GetTransform();
    const int templates = city.Find("instanceNode")->ChildCount();
    game.Visit("world");
    game.RunScript("Scenes.Go('city')");
    // A switch waits for the scene to have entered, which it has before its scenery has all arrived.
    game.WaitFor("the city", [&] { return MainCityMgr::IsCurrentScene() && !City().isLoading; });
    EXPECT_LT(city.Find("instanceNode")->ChildCount(), templates);
    game.RunScript(R"(
        Scenes.Go("world")
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "world" end, "the world map")
        Driver.Frames(30))");
    for (const char* node : {"baseNode", "instanceNode", "shadowNode"})
        EXPECT_EQ(city.Find(node)->ChildCount(), 0) << node;
    EXPECT_FALSE(city.Find("CityDataManager"));
    EXPECT_FALSE(City().objectFactory->SpriteManager());

    game.Visit("city");
    EXPECT_EQ(city.Find("instanceNode")->ChildCount(), templates);
    EXPECT_TRUE(City().objectFactory->SpriteManager());
}

bool HudLayerShows() {
    const auto hud = Gui::Root::Instance().GetChild("UI_HUD");
    return hud && hud->GetSceneObject()->ActiveSelf();
}

// A play that the city's leaving cuts short gives back what it took, the HUD layer above all, and calls nothing back.
TEST_F(CityDetailsTest, APlayCutShortByLeavingTheCityGivesTheHudAndTheTouchesBack) {
    // The scripts make the layer when they first lay a plate out: a tap on a building shows one.
    game.GetPilot().Tap(Vector2(View().WorldToScreenPoint(Building("keep/appoint/anchor").Position())));
    game.GetPilot().Frames(12);
    ASSERT_TRUE(HudLayerShows());
    game.RunScript(R"(
        ended = 0
        LuaHelper.LoadMainCityTimeLineWithComplete("Prefabs/Timeline/CityShowcase", function()
            LuaHelper.PlayMainCityTimeLineWithAheadEndTime(function() ended = ended + 1 end, true, false, 0.5,
                function() ended = ended + 1 end)
        end)
        Driver.Frames(5))");
    ASSERT_FALSE(HudLayerShows()) << "the play holds the HUD layer";
    ASSERT_FALSE(Gui::Stage::Instance().GetRoot().Touchable()) << "and the UI's touches";

    game.Visit("world");
    EXPECT_TRUE(HudLayerShows());
    EXPECT_TRUE(Gui::Stage::Instance().GetRoot().Touchable());
    EXPECT_FALSE(View().GetComponent<CameraBrain>());
    game.Visit("city");
    EXPECT_TRUE(HudLayerShows());
    game.RunScript("Driver.Frames(5) assert(ended == 0, ended)");
}

// A timeline holds the levels of detail that it names only while it is held: one that is dropped unplayed, as leaving
// the city drops it, lets them go, or they would stay at their second level in every scene after.
TEST_F(CityDetailsTest, ATimelineDroppedUnplayedLetsItsLevelsOfDetailGo) {
    const Handle<LodGroup> levels = SceneObject::Create("ShowcaseTower")->AddComponent<LodGroup>();
    bool loaded = false;
    game.RunScript(R"(
        LuaHelper.LoadMainCityTimeLineWithComplete("Prefabs/Timeline/CityShowcase", function() loaded = true end)
        assert(loaded))");
    ASSERT_EQ(levels->ForcedLevel(), 1);
    game.Visit("world");
    EXPECT_EQ(levels->ForcedLevel(), -1);
    EXPECT_FALSE(MainCityTimelineMgr::Instance().IsLoaded());

    game.Visit("city");
    MainCityTimelineMgr::Instance().LoadTimeLine("Prefabs/Timeline/CityShowcase", [&] { loaded = true; });
    ASSERT_EQ(levels->ForcedLevel(), 1);
    MainCityTimelineMgr::Instance().Reset();
    EXPECT_EQ(levels->ForcedLevel(), -1);
}

// The world map pauses its stories, and a story that is paused when the map is left gives back what its play took, as
// one that plays does, and calls nothing back: kept, the HUD layer stayed hidden in the city and the camera kept its
// blending.
TEST_F(CityDetailsTest, AStoryPausedOnTheWorldMapGivesTheHudBackWhenTheMapIsLeft) {
    game.GetPilot().Tap(Vector2(View().WorldToScreenPoint(Building("keep/appoint/anchor").Position())));
    game.GetPilot().Frames(12);
    ASSERT_TRUE(HudLayerShows());
    game.Visit("world");
    game.RunScript(R"(
        ended = 0
        World.PlayHerald(function() ended = ended + 1 end)
        Driver.Frames(10)
        LuaHelper.PauseOuterCityTimeLine(true))");
    ASSERT_FALSE(MainCityTimelineMgr::Instance().IsPlayIng());
    ASSERT_FALSE(HudLayerShows()) << "the play holds the HUD layer";

    game.Visit("city");
    game.GetPilot().Frames(5);
    EXPECT_TRUE(HudLayerShows());
    EXPECT_FALSE(View().GetComponent<CameraBrain>());
    EXPECT_FALSE(MainCityTimelineMgr::Instance().IsLoaded());
    game.RunScript("assert(ended == 0, ended)");
}

// The templates' own decorations: smoke that plays its sheet facing the camera, the clouds' values, a pedestal's
// lightmap places.
TEST_F(CityDetailsTest, TheDecorationsOfTheTemplatesPlayAndPublishTheirValues) {
    Transform& smoke = *City().cityRoot->GetTransform().Find("baseNode/city_build_base/smithy_smoke");
    const auto look = smoke.GetComponent<MeshRenderer>()->SharedMaterial();
    std::vector<Vector4> cells;
    for (int frame = 0; frame < 30; ++frame) {
        game.GetPilot().Frames(1);
        const Vector4 cell = look->GetVector("_MainTex_ST");
        if (cells.empty() || cells.back() != cell) cells.push_back(cell);
    }
    ASSERT_GE(cells.size(), 5u);
    for (const Vector4& cell : cells) {
        EXPECT_EQ(Vector2(cell), Vector2(0.25f));
        EXPECT_EQ(cell.z * 4, std::round(cell.z * 4));
    }
    EXPECT_EQ(look->GetColor("_TintColor"), Color(1, 1, 1, 0.95f));
    // It turns about the vertical only, to look at the camera.
    const Vector3 toCamera = View().GetTransform().Position() - smoke.Position();
    EXPECT_NEAR(smoke.Forward().y, 0, 1e-4f);
    EXPECT_GT(glm::dot(smoke.Forward(), glm::normalize(Vector3(toCamera.x, 0, toCamera.z))), 0.999f);
    // From below, against the sky.
    LookFrom(smoke.Position() + Vector3(-24, -3, 6), {0, 0, 0});
    Rig().GetTransform().LookAt(smoke.Position());
    game.GetPilot().Frames(2);
    SavePicture(game, "city-smoke");

    EXPECT_EQ(Shader::Globals().GetFloat("_VYScale"), 0.5f);
    EXPECT_EQ(Shader::Globals().GetFloat("_CloudStr"), 1000);
    EXPECT_EQ(Shader::Globals().GetVector("_CloudXZScale"), Vector4(0.0005f, 0.0005f, 0.001f, 0.001f));

    const Handle<MeshRenderer> keep = Building("keep/HM").GetComponent<MeshRenderer>();
    const Handle<City4BuildingPedestal> pedestal = Building("keep").Owner().AddComponent<City4BuildingPedestal>();
    pedestal->SaveBuildingTilingOffset({{keep, {0.5f, 0.5f, 0.25f, 0}}, {nullptr, {1, 1, 0, 0}}});
    pedestal->SetLitMapUv();
    EXPECT_EQ(keep->LightmapScaleOffset(), Vector4(0.5f, 0.5f, 0.25f, 0));
}

// The screen takes the size of a new level at the next frame, so the sun's shafts must take theirs from what the
// camera draws then, not from the screen that the level was chosen on.
TEST(CityScreen, TheSunsShaftsTakeTheSizeOfTheScreenThatANewLevelGives) {
    Driver::Game game{SampleGame(1920, 1080)};
    game.LogIn();
    game.Visit("city");
    const auto setQuality = [&](int level) {
        game.RunScript(fmt::format(
            "LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0}) Driver.Frames(3)", level));
    };
    Camera& view = *CameraController::Instance().mainCamera();
    for (const int level : {0, 3, 1, 3}) {
        setQuality(level);
        const Handle<Transform> sun = view.GetTransform().Find("sun_shafts");
        ASSERT_TRUE(sun);
        const auto shafts = sun->GetComponentInChildren<SunShaftBuffer>(true);
        ASSERT_TRUE(shafts);
        if (level != 3) continue;
        ASSERT_TRUE(shafts->Initialized());
        EXPECT_EQ(Screen::Width(), 1920);
        EXPECT_EQ(shafts->BufferWidth(), static_cast<int>(view.PixelRect().width) >> 1) << "at " << level;
        EXPECT_EQ(shafts->BufferHeight(), static_cast<int>(view.PixelRect().height) >> 1);
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

// A colour is applied every frame, and a template without its quad would otherwise report so to the crash reporter
// every frame.
TEST_F(CityDetailsTest, ADecorationWithoutItsQuadIsReportedOnce) {
    SceneObject::Create("bare_smoke", City().cityRoot->GetTransform())->AddComponent<CityParticleAnimation>();
    game.GetPilot().Frames(30);
    const std::string problems = game.TakeProblems();
    EXPECT_EQ(Occurrences(problems, "_meshRender is null"), 1u) << problems;
}

}  // namespace
