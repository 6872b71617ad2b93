#include <array>
#include <limits>
#include <typeinfo>

#include <gtest/gtest.h>

#include "client/audio/AudioInitSettings.h"
#include "client/audio/AudioManager.h"
#include "client/audio/SoundHost.h"
#include "client/camera/CameraController.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/weather/BrightnessManager.h"
#include "client/render/weather/BrightnessQuad.h"
#include "client/render/weather/BrightnessSaturationAndContrast.h"
#include "client/render/weather/ScreenSpaceCloudShadow.h"
#include "client/render/weather/TextureLerpColor.h"
#include "client/render/weather/WeatherKinds.h"
#include "client/render/weather/WeatherSystem.h"
#include "client/render/weather/WorldLand.h"
#include "engine/base/Curve.h"
#include "engine/base/File.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/gui/display/StageCamera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/sound/SoundBank.h"
#include "engine/system/Device.h"
#include "engine/system/Settings.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/GameClock.h"
#include "tests/support/sound/Tones.h"

namespace GameFramework::Werther {
namespace {

using namespace Engine;

class WorldWeather : public testing::Test {
protected:
    WorldWeather() { DeviceQuality::Instance().SetCurrentQuality(QualityEnum::High); }
    ~WorldWeather() override {
        Scene::Reset();
        DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None);
        WorldLand::ChangeWorldLand(LandType::Grass);
    }

    static void Seconds(double seconds) {
        for (double done = 0; done < seconds - 1e-6; done += 0.1) Scene::Step(0.1);
    }

    /// A quad drawn with a material, as the weather's overlays and the ground are.
    static Handle<MeshRenderer> Drawn(const std::string& name) {
        const auto renderer = SceneObject::Create(name)->AddComponent<MeshRenderer>();
        renderer->SetSharedMesh(Mesh::Quad());
        renderer->SetSharedMaterial(Material::Create("Engine/Unlit"));
        return renderer;
    }

    /// The camera that the camera controller takes for the main one.
    static Handle<Camera> MainCamera() {
        const auto eye = SceneObject::Create("eye")->AddComponent<Camera>();
        eye->Owner().SetTag(std::string(Camera::kMainTag));
        CameraController::Instance().InitController();
        return eye;
    }
};

TEST_F(WorldWeather, KindsFollowTheTypeAndRepeatsWaitForLeave) {
    const Handle<WeatherSystem> system = WeatherSystem::CreateForGame();
    ASSERT_EQ(WeatherSystem::Instance(), system);
    EXPECT_EQ(typeid(*system->CurWeather()), typeid(Sunny)) << "made but not started";
    const std::pair<WeatherType, const std::type_info&> cases[] = {
        {WeatherType::WT_CLOUDY, typeid(Cloudy)},
        {WeatherType::WT_OVERCAST, typeid(OverCast)},
        {WeatherType::WT_RAIN, typeid(Rain)},
        {WeatherType::WT_SNOW, typeid(Snow)},
        {WeatherType::WT_BLIZAARD, typeid(Blizaard)},
        {WeatherType::WT_SANDSTORM, typeid(SandStorm)},
        {WeatherType::WT_THUNDER, typeid(Storm)},
        {WeatherType::WT_MAX, typeid(Sunny)},
        {static_cast<WeatherType>(7), typeid(Sunny)},
        // A kind from a script that lies far outside the table, whose distance from the first kind is no int.
        {static_cast<WeatherType>(std::numeric_limits<int>::min()), typeid(Sunny)},
    };
    for (const auto& [type, kind] : cases) {
        system->ChangeWeather(type, false);
        EXPECT_EQ(typeid(*system->CurWeather()), kind) << static_cast<int>(type);
    }
    system->ChangeWeather(WeatherType::WT_RAIN, false);
    BaseWeather* const rain = system->CurWeather();
    system->ChangeWeather(WeatherType::WT_RAIN, false);
    EXPECT_EQ(system->CurWeather(), rain) << "the same type again changes nothing";
    system->ChangeWeather(WeatherType::WT_RAIN, true);
    EXPECT_NE(system->CurWeather(), rain) << "unless repeats are allowed";
    system->LeaveOutCity();
    EXPECT_EQ(system->CurWeatherType(), WeatherType::WT_NULL);
}

TEST_F(WorldWeather, LowQualityDropsTheWeatherAndARiseRebuildsIt) {
    const Handle<WeatherSystem> system = WeatherSystem::CreateForGame();
    system->ChangeWeather(WeatherType::WT_SNOW, false);
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
    EXPECT_EQ(system->CurWeather(), nullptr);
    system->ChangeWeather(WeatherType::WT_RAIN, false);
    EXPECT_EQ(system->CurWeather(), nullptr) << "only the sound changes at Low";
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    ASSERT_NE(system->CurWeather(), nullptr);
    EXPECT_EQ(typeid(*system->CurWeather()), typeid(Rain));
}

// A device graded Low before the game began: the weather that the scripts chose there shows once the player raises the
// quality, as it does where the quality fell to Low during the game. Asking for the same weather again cannot do it.
TEST_F(WorldWeather, AGameBegunAtLowShowsItsWeatherOnceTheQualityRises) {
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::Low);
    const Handle<WeatherSystem> system = WeatherSystem::CreateForGame();
    system->ChangeWeather(WeatherType::WT_RAIN, false);
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    ASSERT_NE(system->CurWeather(), nullptr);
    EXPECT_EQ(typeid(*system->CurWeather()), typeid(Rain));
    system->ChangeWeather(WeatherType::WT_RAIN, false);
    EXPECT_EQ(typeid(*system->CurWeather()), typeid(Rain));
}

// Under a scene laid over the map the quality falls to Low, a weather is chosen there, and the quality rises again: the
// map shows the weather chosen last, as it does where it heard each level. The rain from before the fall stayed, with
// the state "None" that the choice at Low had set, and the clouds never came.
TEST_F(WorldWeather, AWeatherChosenAtLowUnderAnotherSceneShowsWithTheMap) {
    const Handle<SceneObject> map = SceneObject::Create("map");
    const Handle<WeatherSystem> system = WeatherSystem::CreateForGame(map->GetTransform());
    system->ChangeWeather(WeatherType::WT_RAIN, false);
    map->SetActive(false);
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
    system->ChangeWeather(WeatherType::WT_CLOUDY, false);
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    EXPECT_EQ(system->CurWeather(), nullptr) << "the rain stopped at Low, and nothing starts under the scene laid over";
    map->SetActive(true);
    ASSERT_NE(system->CurWeather(), nullptr);
    EXPECT_EQ(typeid(*system->CurWeather()), typeid(Cloudy));

    map->SetActive(false);
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
    map->SetActive(true);
    EXPECT_EQ(system->CurWeather(), nullptr) << "a map shown at Low shows no weather";
}

TEST_F(WorldWeather, ASecondLoginKeepsOneWeatherSystem) {
    const Handle<WeatherSystem> first = WeatherSystem::CreateForGame();
    first->ChangeWeather(WeatherType::WT_CLOUDY, false);
    const Handle<WeatherSystem> second = WeatherSystem::CreateForGame();
    EXPECT_FALSE(first) << "the first is stopped and gone";
    EXPECT_EQ(WeatherSystem::Instance(), second);
    int nodes = 0;
    for (const Handle<SceneObject>& root : Scene::Roots()) nodes += root->Name() == "Weather";
    EXPECT_EQ(nodes, 1);
}

TEST_F(WorldWeather, TheTintFadesInFiveSecondsAndHidesOnWhite) {
    const Handle<WeatherSystem> system = WeatherSystem::CreateForGame();
    BrightnessManager& brightness = *system->Brightness();
    const Color grey(Color32{200, 200, 200, 255});
    brightness.SetBrightness(grey);
    EXPECT_TRUE(brightness.Quad()->ActiveSelf());
    Seconds(2);
    const Color reached = brightness.Component()->CurrentColor();
    EXPECT_NEAR(reached.r, 1 - (1 - grey.r) * 0.4f, 0.03f);
    brightness.SetBrightness(grey);  // restarts a whole fade from there
    Seconds(4.5);
    EXPECT_TRUE(brightness.Component()->IsChanging());
    Seconds(1);
    EXPECT_EQ(brightness.Component()->CurrentColor(), grey);
    brightness.SetBrightness(Color::White());
    Seconds(5.2);
    EXPECT_FALSE(brightness.Quad()->ActiveSelf()) << "white hides the quad";
    brightness.SetBrightness(Color(1, 1, 1, 0));
    EXPECT_FALSE(brightness.Quad()->ActiveSelf()) << "no alpha, no showing";
}

// The sunny weather fades from white to white: for those five seconds the quad would multiply every pixel by one.
TEST_F(WorldWeather, TheTintQuadDrawsOnlyWhileItsColourIsATint) {
    const Handle<WeatherSystem> system = WeatherSystem::CreateForGame();
    BrightnessManager& brightness = *system->Brightness();
    const Handle<MeshRenderer> renderer = brightness.Quad()->GetComponent<MeshRenderer>();
    const auto draws = [&] { return brightness.Quad()->ActiveInHierarchy() && renderer->Enabled(); };
    brightness.SetBrightness(Color::White());
    Seconds(1);
    EXPECT_TRUE(brightness.Quad()->ActiveSelf()) << "the fade runs";
    EXPECT_FALSE(draws()) << "but a white tint is not drawn";

    brightness.SetBrightness(Color(Color32{200, 200, 200, 255}));
    Seconds(0.1);
    EXPECT_TRUE(draws());
    Seconds(5);
    brightness.SetBrightness(Color::White());
    Seconds(4.8);
    EXPECT_TRUE(draws()) << "still on its way back to white";
    Seconds(0.4);
    EXPECT_FALSE(brightness.Quad()->ActiveSelf());
}

TEST_F(WorldWeather, LandTypesTintSpritesEvenWhenUnchanged) {
    const auto renderer = Drawn("ground");
    SceneObject& object = renderer->Owner();
    const auto lerp = object.AddComponent<TextureLerpColor>();
    object.AddComponent<BrightnessSprite>();
    Scene::Step(0.1);
    EXPECT_EQ(lerp->TargetColor(), Color(0, 0, 0, 1)) << "grass at start";
    int heard = 0;
    WorldLand::WorldLandTypeChange().Add(&object, [&heard](LandType) { ++heard; });
    WorldLand::ChangeWorldLand(LandType::Ice);
    WorldLand::ChangeWorldLand(LandType::Ice);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(lerp->TargetColor(), Color(1, 0, 0, 1)) << "ice looks like sand";
    Seconds(5.1);
    EXPECT_EQ(renderer->OwnMaterial()->MainColor(), Color(1, 0, 0, 1));
}

// A float of a week's game time steps by 60 ms, longer than a frame: fades would stand still every other frame.
TEST_F(WorldWeather, FadesAndCurvesMoveInEveryFrameOfAGameLeftOpenForAWeek) {
    Testing::RunGameClockTo(7 * 86'400);
    const Handle<WeatherSystem> system = WeatherSystem::CreateForGame();
    BrightnessManager& brightness = *system->Brightness();
    const auto renderer = Drawn("ground");
    const auto lerp = renderer->Owner().AddComponent<TextureLerpColor>();
    const auto rain = renderer->Owner().AddComponent<RainController>();
    rain->rainCurve = Curve::Linear(0, 0, 10, 1);
    MainCamera();
    const auto cloud = SceneObject::Create("cloud");
    cloud->AddComponent<MeshRenderer>()->SetSharedMesh(Mesh::Quad());
    const auto shadow = cloud->AddComponent<ScreenSpaceCloudShadow>();
    Scene::Step(1.0 / 60);
    brightness.SetBrightness(Color(0, 0, 0));
    lerp->ChangeColor(Color(0, 0, 0));
    const auto values = [&] {
        return std::array{brightness.Component()->CurrentColor().r, lerp->CurrentColor().r,
                          renderer->OwnMaterial()->GetFloat("_RainIntensity"), shadow->shadowColor.a};
    };
    const char* names[] = {"the tint", "the land colour", "the rain", "the cloud shadow"};
    std::array<int, 4> still{};
    for (int frame = 0; frame < 30; ++frame) {
        const auto before = values();
        Scene::Step(1.0 / 60);
        const auto after = values();
        for (size_t each = 0; each < still.size(); ++each) still[each] += after[each] == before[each];
    }
    for (size_t each = 0; each < still.size(); ++each) EXPECT_EQ(still[each], 0) << names[each];
    Time::Reset();
}

TEST_F(WorldWeather, ACloudShadowWaitsForACameraBeforeFadingOut) {
    const auto quad = SceneObject::Create("cloud");
    quad->AddComponent<MeshRenderer>()->SetSharedMesh(Mesh::Quad());
    const auto shadow = quad->AddComponent<ScreenSpaceCloudShadow>();
    shadow->shadowColor.a = 0.2f;
    shadow->FadeDestroyCloud();
    EXPECT_TRUE(shadow->IsDestroying());
    shadow->RenderObject();  // without a main camera it waits
    Seconds(1.2);
    EXPECT_TRUE(quad) << "nothing runs before there is a camera";
}

// A template's fade-in of no time, or of none that a number says, is done at once: 0 / 0 wrote NaN into the material,
// and a negative length held the shadow unseen for good.
TEST_F(WorldWeather, ACloudShadowWhoseFadeInTakesNoTimeShowsAtOnce) {
    MainCamera();
    for (const float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const auto renderer = Drawn("cloud");
        SceneObject& quad = renderer->Owner();
        const auto shadow = quad.AddComponent<ScreenSpaceCloudShadow>();
        shadow->duration = duration;
        shadow->RenderObject();
        EXPECT_EQ(renderer->SharedMaterial()->GetColor("_Color").a, shadow->shadowColorAlphaMax) << duration;
        Seconds(0.5);
        EXPECT_EQ(renderer->SharedMaterial()->GetColor("_Color").a, shadow->shadowColorAlphaMax) << duration;
        quad.Destroy();
    }
}

// The cloud's material may come after its weather has stopped, when another read holds its bundle. On a device that
// can't draw it the shadow then switched itself off for good: the stop that enables it again had been, and the object
// stayed behind, unseen, for the rest of the game.
TEST_F(WorldWeather, ACloudShadowWhoseMaterialArrivesAfterItsStopStillGoes) {
    MainCamera();
    Device::Overrides().supportsImageEffects = false;
    const auto quad = SceneObject::Create("cloud");
    const auto renderer = quad->AddComponent<MeshRenderer>();
    renderer->SetSharedMesh(Mesh::Quad());
    const auto shadow = quad->AddComponent<ScreenSpaceCloudShadow>();
    shadow->FadeDestroyCloud();
    renderer->SetSharedMaterial(Material::Create("Engine/Unlit"));
    shadow->SetShader();
    EXPECT_FALSE(renderer->Enabled()) << "nothing of it is drawn";
    Seconds(1.2);
    Device::Overrides().supportsImageEffects.reset();
    EXPECT_FALSE(quad);
}

// The quad stands 16 short of the far plane, ahead of the camera and at the height of the clouds, whatever the
// camera's own height; its shadow factor darkens by what the shadow's colour lacks of white.
TEST_F(WorldWeather, ACloudShadowLiesAtItsHeightAheadOfTheCameraAndDarkensByWhatItsColourLacks) {
    const auto eye = MainCamera();
    eye->SetFarClip(100);
    eye->GetTransform().SetPosition({5, 40, 0});
    const auto renderer = Drawn("cloud");
    SceneObject& quad = renderer->Owner();
    quad.SetActive(false);
    const auto shadow = quad.AddComponent<ScreenSpaceCloudShadow>();
    shadow->shadowColor = Color(0.2f, 0.4f, 0.6f, 0);
    shadow->shadowIntensity = 0.5f;
    quad.SetActive(true);
    const Vector4 factor = renderer->SharedMaterial()->GetVector("_ShadowFactor");
    EXPECT_NEAR(factor.x, 0.4f, 1e-6f);
    EXPECT_NEAR(factor.y, 0.3f, 1e-6f);
    EXPECT_NEAR(factor.z, 0.2f, 1e-6f);
    EXPECT_EQ(factor.w, 1);
    shadow->RenderObject();
    const Vector3 at = quad.GetTransform().Position();
    EXPECT_NEAR(at.x, 5, 1e-4f);
    EXPECT_NEAR(at.y, shadow->posY, 1e-4f);
    EXPECT_NEAR(at.z, 100 - shadow->dis, 1e-4f);
}

// A rain's curves run from the moment that its object shows, each time it does; the thunder's flash is its colour
// scaled by its curve, every channel alike.
TEST_F(WorldWeather, RainCurvesStartAgainWhenTheirObjectShowsAndThunderTakesItsColour) {
    const auto renderer = Drawn("ground");
    SceneObject& ground = renderer->Owner();
    const auto rain = ground.AddComponent<RainController>();
    rain->rainCurve = Curve::Linear(0, 0, 10, 1);
    rain->thunderCurve = Curve::Linear(0, 0.5f, 10, 0.5f);
    rain->lightingColor = Color(1, 0.5f, 0, 1);
    Seconds(2);
    const auto material = renderer->OwnMaterial();
    EXPECT_NEAR(material->GetFloat("_RainIntensity"), 0.2f, 0.02f);
    const Color flash = material->GetColor("_ThunderLighting");
    EXPECT_NEAR(flash.r, 0.5f, 1e-6f);
    EXPECT_NEAR(flash.g, 0.25f, 1e-6f);
    EXPECT_NEAR(flash.b, 0, 1e-6f);
    EXPECT_NEAR(flash.a, 0.5f, 1e-6f);
    ground.SetActive(false);
    ground.SetActive(true);
    Seconds(0.5);
    EXPECT_NEAR(material->GetFloat("_RainIntensity"), 0.05f, 0.02f) << "from the start again";
}

TEST_F(WorldWeather, ATintLiesOnStepsOfAByte) {
    const Handle<WeatherSystem> system = WeatherSystem::CreateForGame();
    BrightnessManager& brightness = *system->Brightness();
    const Color asked(0.5f, 0.3f, 0.7f, 1);
    brightness.SetBrightness(asked);
    Seconds(5.1);
    const Color reached = brightness.Component()->CurrentColor();
    EXPECT_EQ(reached, Color(asked.ToColor32()));
    EXPECT_NE(reached.r, asked.r);
}

TEST(WorldWeatherInTheGame, ItShowsOnlyWhileTheWorldMapDoes) {
    Testing::TestClient client;
    client.EnterGame();
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::High);
    const Handle<WeatherSystem> system = WeatherSystem::Instance();
    ASSERT_TRUE(system);
    // A storm on the map, which is then left: the weather stops, and its tint stays for the next one to fade from.
    system->ChangeWeather(WeatherType::WT_THUNDER, false);
    system->LeaveOutCity();
    client.Frames(2);
    const Handle<SceneObject> tint = system->Brightness()->Quad();
    ASSERT_TRUE(tint);
    EXPECT_TRUE(tint->ActiveSelf());
    EXPECT_FALSE(tint->ActiveInHierarchy()) << "it tints no picture of the city, a show or a battle";
    const auto world = SceneManager::Instance()->GetSceneByType(SceneType::OuterCity);
    EXPECT_EQ(system->GetTransform().Parent(), world->rootTrn) << "it hangs under the map's root, which comes and goes";
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None);
}

// Each kind sets the weather's sound state, Low quality the state "None", a kind the table lacks leaves the state as
// it was; and the effects ride two units above the main camera.
TEST(WorldWeatherInTheGame, EachKindSoundsItsStateAndTheEffectsRideAboveTheCamera) {
    Testing::TestClient client;
    Settings::Set("sound.output", "capture");
    SoundBank init;
    init.groups = {{"World_Weather", false, {"Sunny", "Cloudy", "Rain", "Snow", "SnowStorm", "Hot", "Storm"}}};
    File::Write(client.Package() / "assets/Patches/Init.bnk", init.Write());
    for (const char* empty : {"Setting.bnk", "Login.bnk", "Outer.bnk"})
        File::Write(client.Package() / "assets/Patches" / empty, SoundBank().Write());
    client.EnterGame();
    Melvane::AudioInitSettings::Instance()->Initialize();
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::High);
    const Handle<WeatherSystem> system = WeatherSystem::Instance();
    ASSERT_TRUE(system);
    const std::tuple<WeatherType, QualityEnum, const char*> cases[] = {
        {WeatherType::WT_SUNNY, QualityEnum::High, "Sunny"},
        {WeatherType::WT_OVERCAST, QualityEnum::High, "Cloudy"},
        {WeatherType::WT_RAIN, QualityEnum::High, "Rain"},
        {WeatherType::WT_SNOW, QualityEnum::High, "Snow"},
        {WeatherType::WT_BLIZAARD, QualityEnum::High, "SnowStorm"},
        {WeatherType::WT_SANDSTORM, QualityEnum::High, "Hot"},
        {WeatherType::WT_THUNDER, QualityEnum::High, "Storm"},
        {WeatherType::WT_MAX, QualityEnum::High, "Storm"},
        {WeatherType::WT_RAIN, QualityEnum::Low, "None"},
    };
    for (const auto& [type, quality, state] : cases) {
        DeviceQuality::Instance().SetCurrentQuality(quality);
        system->ChangeWeather(type, true);
        EXPECT_EQ(Melvane::AudioManager::GetState("World_Weather"), state) << static_cast<int>(type);
    }
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::High);

    const Handle<Camera> camera = CameraController::Instance().mainCamera();
    ASSERT_TRUE(camera);
    camera->GetTransform().SetPosition({30, 40, -50});
    system->FollowCamera();
    EXPECT_EQ(system->follow3DCameraTransform->Position(), Vector3(30, 42, -50));
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None);
    Settings::Clear();
}

// The sandstorm's glass sits on the main camera, which draws whatever scene is laid over the hidden map as well.
TEST(WorldWeatherInTheGame, TheSandstormsGlassHidesWithTheMap) {
    Testing::TestClient client({.graphics = true});
    client.EnterGame();
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::High);
    const auto world = SceneManager::Instance()->GetSceneByType(SceneType::OuterCity);
    world->rootObj->SetActive(true);
    const Handle<WeatherSystem> system = WeatherSystem::Instance();
    system->ChangeWeather(WeatherType::WT_SANDSTORM, false);
    const auto glass = CameraController::Instance().mainCamera()->GetComponent<BrightnessSaturationAndContrast>();
    ASSERT_TRUE(glass);
    client.Frames(1);
    EXPECT_TRUE(glass->IsActiveAndEnabled());

    world->rootObj->SetActive(false);  // as a scene laid over the map hides it
    client.Frames(1);
    EXPECT_FALSE(glass->IsActiveAndEnabled()) << "a show or a battle over the map is not seen through the storm";
    world->rootObj->SetActive(true);
    client.Frames(1);
    EXPECT_TRUE(glass->IsActiveAndEnabled()) << "the map shown again has its storm";

    system->LeaveOutCity();
    EXPECT_FALSE(glass) << "leaving ends the storm";
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None);
}

Color Of255(int r, int g, int b, int a) {
    return Color(
        Color32{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)});
}

// Each kind tints the map, shows or hides the light shafts and the top plane of the overlay under the stage camera, and
// fades the top plane to its grey; the plain sun follows the land, and cloud shadows drift as the clouds are set.
TEST_F(WorldWeather, EachKindTintsAndSetsTheOverlay) {
    Gui::StageCamera::Frame({1280, 720});
    const Handle<Transform> overlay =
        SceneObject::Create("Overlay", Gui::StageCamera::Main()->GetTransform())->GetTransform();
    const Handle<SceneObject> shafts = SceneObject::Create("Lightshafts", overlay);
    const Handle<Transform> planes = SceneObject::Create("Lightplane", overlay)->GetTransform();
    const Handle<SceneObject> top = SceneObject::Create("top", planes);
    const auto topColor = top->AddComponent<TextureLerpColor>();
    SceneObject::Create("down", planes)->AddComponent<TextureLerpColor>();
    const Handle<WeatherSystem> system = WeatherSystem::CreateForGame();
    ASSERT_EQ(system->fogPlane1, top);

    const struct {
        WeatherType type;
        LandType land;
        Color tint;
        bool shaftsShown, topShown;
        int topAlpha;
    } cases[] = {
        {WeatherType::WT_SUNNY, LandType::Grass, Color::White(), true, true, 128},
        {WeatherType::WT_SUNNY, LandType::Ice, Color::White(), true, true, 30},
        {WeatherType::WT_CLOUDY, LandType::Grass, Color::White(), false, true, 50},
        {WeatherType::WT_OVERCAST, LandType::Grass, Of255(200, 200, 200, 255), true, true, 50},
        {WeatherType::WT_RAIN, LandType::Grass, Color::White(), false, true, 0},
        {WeatherType::WT_SNOW, LandType::Grass, Of255(231, 231, 231, 50), false, true, 0},
        {WeatherType::WT_THUNDER, LandType::Grass, Of255(189, 192, 199, 50), false, true, 0},
        {WeatherType::WT_BLIZAARD, LandType::Grass, Of255(220, 220, 220, 40), false, false, 40},
        {WeatherType::WT_SANDSTORM, LandType::Sand, Color::White(), true, true, 128},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.type));
        WorldLand::ChangeWorldLand(each.land);
        system->ChangeWeather(each.type, true);
        EXPECT_EQ(system->CurWeather()->TinyCol(), each.tint);
        EXPECT_EQ(shafts->ActiveSelf(), each.shaftsShown);
        EXPECT_EQ(top->ActiveSelf(), each.topShown);
        EXPECT_EQ(topColor->TargetColor(), Of255(128, 128, 128, each.topAlpha));
        if (each.type != WeatherType::WT_CLOUDY) continue;
        const Handle<Transform> quad = system->follow3DCameraTransform->Find("CloudShadow");
        ASSERT_TRUE(quad);
        const auto& clouds = *quad->Owner().GetComponent<ScreenSpaceCloudShadow>();
        EXPECT_EQ(std::tuple(clouds.cloudTiling, clouds.cloudWindSpeed, clouds.shadowColor, clouds.shadowIntensity),
                  std::tuple(Vector2(1, 1), Vector2(0.5f, 0.1f), Color(0, 0, 0, 0), 0.4f));
    }
    system->ChangeWeather(WeatherType::WT_SUNNY, false);
    WorldLand::ChangeWorldLand(LandType::Sand);
    EXPECT_EQ(topColor->TargetColor(), Of255(128, 128, 128, 30)) << "the sun follows the land";
}

// An overlay without its top plane is left as its content has it, light shafts and all: the weathers that hide the
// shafts hid them for good, as the sun that shows them again does so only along with the top plane.
TEST_F(WorldWeather, AnOverlayWithoutItsTopPlaneKeepsItsLightShafts) {
    Gui::StageCamera::Frame({1280, 720});
    const Handle<Transform> overlay =
        SceneObject::Create("Overlay", Gui::StageCamera::Main()->GetTransform())->GetTransform();
    const Handle<SceneObject> shafts = SceneObject::Create("Lightshafts", overlay);
    const Handle<WeatherSystem> system = WeatherSystem::CreateForGame();
    ASSERT_EQ(system->lightshafts, &shafts->GetTransform());
    ASSERT_FALSE(system->fogPlane1);
    for (const WeatherType type : {WeatherType::WT_CLOUDY, WeatherType::WT_RAIN, WeatherType::WT_SUNNY,
                                   WeatherType::WT_SNOW, WeatherType::WT_BLIZAARD, WeatherType::WT_THUNDER}) {
        system->ChangeWeather(type, false);
        EXPECT_TRUE(shafts->ActiveSelf()) << static_cast<int>(type);
    }
}

// The weather of no kind, which a leave or a script asks for, starts no ambience: only the kinds sound.
TEST(WorldWeatherInTheGame, TheWeatherOfNoKindPostsNoSound) {
    Testing::TestClient client;
    Settings::Set("sound.output", "capture");
    SoundBank outer;
    for (const char* event : {"Outer_Weather_Stop", "Outer_Weather_Play"}) Testing::AddTone(outer, event, 400, 1, true);
    File::Write(client.Package() / "assets/Patches/Outer.bnk", outer.Write());
    for (const char* empty : {"Init.bnk", "Setting.bnk", "Login.bnk"})
        File::Write(client.Package() / "assets/Patches" / empty, SoundBank().Write());
    client.EnterGame();
    Melvane::AudioInitSettings::Instance()->Initialize();
    Melvane::AudioManager::LoadBank("Outer");
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::High);
    const Handle<WeatherSystem> system = WeatherSystem::Instance();
    ASSERT_TRUE(system);
    system->ChangeWeather(WeatherType::WT_RAIN, false);
    ASSERT_EQ(Melvane::Sound().PlayingCount("Outer_Weather_Play"), 1);
    system->ChangeWeather(WeatherType::WT_NULL, false);
    EXPECT_EQ(Melvane::Sound().PlayingCount("Outer_Weather_Stop"), 1);
    EXPECT_EQ(Melvane::Sound().PlayingCount("Outer_Weather_Play"), 1);
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None);
    Settings::Clear();
}

}  // namespace
}  // namespace GameFramework::Werther
