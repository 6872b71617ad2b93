#include <cmath>
#include <functional>
#include <limits>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/camera/CameraController.h"
#include "client/data/records/CityRecords.h"
#include "client/data/records/Formatter.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/maincity/MainCityMgr.h"
#include "client/platform/device/ScreenOrientationTool.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/AfterEffectControl.h"
#include "client/render/posteffects/CameraFilterBase.h"
#include "client/render/posteffects/EffectSwitch.h"
#include "client/render/posteffects/RapidBlurEffect.h"
#include "client/render/posteffects/RzPostEffects.h"
#include "client/render/posteffects/SceneCameraRTMode.h"
#include "client/render/scenery/BakeMirror.h"
#include "client/render/scenery/RzInstancePainter.h"
#include "client/render/scenery/RzInstancePrefabs.h"
#include "client/ui/shell/UIManager.h"
#include "engine/assets/AssetWriter.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/gui/widgets/Root.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Image.h"
#include "engine/system/Screen.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/graphics/DrawingTest.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"

namespace GameFramework {
namespace {

using namespace Engine;
using ImageEffects::RzPostEffects;
using Testing::Looks;

class EffectSwitchTest : public testing::Test {
protected:
    explicit EffectSwitchTest(bool graphics = false) : client({.graphics = graphics}) {
        client.EnterGame();
        client.Lua().DoString("Helper = GameFramework.Tool.LuaHelper");
    }

    static Camera& Main() { return *CameraController::Instance().mainCamera(); }
    static RzPostEffects& Uber() { return *Main().GetComponent<RzPostEffects>(); }
    static AfterEffectControl& After() { return *Main().GetComponent<AfterEffectControl>(); }
    static EffectSwitch& Switch() { return *EffectSwitch::Instance(); }
    static void Quality(QualityEnum quality) { DeviceQuality::Instance().ChangeQuality(quality); }
    /// This game's scripts ask to go back to the login screen, the client goes there, and the next game starts, with
    /// scripts of its own that have not yet named `Helper`.
    void PlayTheNextGame() {
        client.Lua().DoString("Helper.ReturnLogin()");
        EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
        client.Frames(3);
        client.EnterGame();
    }

    Testing::TestClient client;
};

TEST_F(EffectSwitchTest, TheMainCameraStartsWithItsEffectsOff) {
    ASSERT_TRUE(EffectSwitch::Instance());
    EXPECT_EQ(EffectSwitch::Instance()->Owner().Name(), "PostEffects");
    EXPECT_FALSE(Uber().Enabled());
    EXPECT_FALSE(After().Enabled());
    EXPECT_TRUE(Uber().m_UberShader);
}

TEST_F(EffectSwitchTest, TheCityEffectIsOnOnlyAtPerfect) {
    Quality(QualityEnum::High);
    Switch().SetMainCityPostEffects(true);
    EXPECT_FALSE(Uber().Enabled());
    EXPECT_FALSE(Switch().m_postEffectActive);

    Quality(QualityEnum::Perfect);
    Switch().SetMainCityPostEffects(true);
    EXPECT_TRUE(Uber().Enabled());
    Uber().SetEnabled(false);
    Switch().SetMainCityPostEffects(true);
    EXPECT_FALSE(Uber().Enabled()) << "the same wish again does nothing, whoever changed the flag";
    Switch().SetMainCityPostEffects(false);
    EXPECT_FALSE(Switch().m_postEffectActive);
}

// A main camera without the effect leaves the switch as it was, so that the effect put back later is turned on.
TEST_F(EffectSwitchTest, AMainCameraWithoutTheEffectLeavesTheSwitchAsItWas) {
    Quality(QualityEnum::Perfect);
    DestroyNow(Main().GetComponent<RzPostEffects>());
    Switch().SetMainCityPostEffects(true);
    EXPECT_FALSE(Switch().m_postEffectActive);
    const Handle<RzPostEffects> effects = Main().Owner().AddComponent<RzPostEffects>();
    effects->SetEnabled(false);
    Switch().SetMainCityPostEffects(true);
    EXPECT_TRUE(effects->Enabled());
    Quality(QualityEnum::None);
}

TEST_F(EffectSwitchTest, TheScriptsSwitchRemembersWhatTheFirstOffFound) {
    Uber().SetEnabled(true);
    client.Lua().DoString("Helper.SetMainCameraPostEffectsAndAfterEffect(true)");
    EXPECT_TRUE(Uber().Enabled()) << "on before any off does nothing";

    client.Lua().DoString("Helper.SetMainCameraPostEffectsAndAfterEffect(false)");
    EXPECT_FALSE(Uber().Enabled());
    client.Lua().DoString("Helper.SetMainCameraPostEffectsAndAfterEffect(true)");
    EXPECT_TRUE(Uber().Enabled());
    EXPECT_FALSE(After().Enabled());

    client.Lua().DoString("Helper.SetMainCameraPostEffectsAndAfterEffect(false)");
    client.Lua().DoString("Helper.SetMainCameraPostEffectsAndAfterEffect(false)");
    client.Lua().DoString("Helper.SetMainCameraPostEffectsAndAfterEffect(true)");
    EXPECT_FALSE(Uber().Enabled()) << "the second off found it off";

    // A main camera without its grading is left as it is.
    Uber().SetEnabled(true);
    DestroyNow(Main().GetComponent<AfterEffectControl>());
    client.Lua().DoString("Helper.SetMainCameraPostEffectsAndAfterEffect(false)");
    EXPECT_TRUE(Uber().Enabled());
}

TEST_F(EffectSwitchTest, AfterEffectSettingsFromScripts) {
    Quality(QualityEnum::High);
    client.Lua().DoString(R"(Helper.SetAfterEffect('{"enabled": true, "colorR": 1, "colorA": 1, "gradualStart": 0.3, )"
                          R"("enableWhiteBalance": true, "temperature": 0.5}'))");
    EXPECT_TRUE(After().Enabled());
    EXPECT_FLOAT_EQ(After()._fGradualStart(), 0.3f);
    EXPECT_FLOAT_EQ(Shader::Globals().GetFloat("_Temperature"), 0.5f) << "pushed again by the enable";

    client.Lua().DoString(R"(Helper.SetAfterEffect('{"enabled": false, "gradualStart": 0.9}'))");
    EXPECT_FALSE(After().Enabled());
    EXPECT_FLOAT_EQ(After()._fGradualStart(), 0.3f) << "the gradient stays";
}

// A number that JSON carries but a float cannot would reach the grading as infinite, and the shader's products of it
// with 0 come out as no number: one such temperature turned the whole city green. The call fails, and nothing changes.
TEST_F(EffectSwitchTest, AfterEffectSettingsBeyondAFloatAreRefused) {
    Quality(QualityEnum::High);
    client.Lua().DoString(R"(Helper.SetAfterEffect('{"enabled": true, "gradualStart": 0.3, )"
                          R"("enableWhiteBalance": true, "temperature": 0.5}'))");
    for (const char* member : {"temperature", "tint", "colorG", "gradualExp", "gradualStart"}) {
        for (const char* number : {"1e39", "-1e39", "1e400"}) {
            const std::string call = fmt::format(R"(return pcall(Helper.SetAfterEffect, '{{"enabled": false, )"
                                                 R"("enableWhiteBalance": true, "{}": {}}}'))",
                                                 member, number);
            const Script::LuaValues answer = client.Lua().DoString(call);
            EXPECT_FALSE(answer[0].ToBool()) << member << " " << number;
            EXPECT_TRUE(After().Enabled()) << member << " " << number;
        }
    }
    EXPECT_FLOAT_EQ(After()._fGradualStart(), 0.3f);
    EXPECT_FLOAT_EQ(After().Temperature(), 0.5f);
    EXPECT_FLOAT_EQ(Shader::Globals().GetFloat("_Temperature"), 0.5f);
    EXPECT_TRUE(std::isfinite(After()._fGradualExp()) && std::isfinite(After().Tint()));

    const Script::LuaValues answer = client.Lua().DoString(
        R"(return pcall(Helper.SetAfterEffect, '{"enabled": true, "gradualExp": 3.4e38, "tint": 1e-50}'))");
    EXPECT_TRUE(answer[0].ToBool()) << "within a float, or too small to be told from 0";
    EXPECT_FLOAT_EQ(After()._fGradualExp(), 3.4e38f);
}

// A dialog that holds the effects off may let the player choose another quality: the city switches the effects for it
// at once, and what the dialog's end puts back is what the city chose, not what it found before.
TEST_F(EffectSwitchTest, AQualityChosenWhileTheScriptsHoldTheEffectsOffIsWhatTheirOnPutsBack) {
    const Handle<SceneManager> scenes = SceneManager::Instance();
    Quality(QualityEnum::Middle);
    scenes->SwitchScene(SceneType::MainCity);
    ASSERT_TRUE(client.RunUntil([&] { return !scenes->curScene->isLoading; }));
    ASSERT_FALSE(Uber().Enabled());
    ASSERT_FALSE(After().Enabled());

    for (const QualityEnum chosen : {QualityEnum::Perfect, QualityEnum::Middle, QualityEnum::High}) {
        client.Lua().DoString("Helper.SetMainCameraPostEffectsAndAfterEffect(false)");
        Quality(chosen);
        client.Lua().DoString("Helper.SetMainCameraPostEffectsAndAfterEffect(true)");
        EXPECT_EQ(Uber().Enabled(), chosen == QualityEnum::Perfect) << static_cast<int>(chosen);
        EXPECT_EQ(After().Enabled(), chosen != QualityEnum::Middle) << static_cast<int>(chosen);
        EXPECT_EQ(Switch().m_postEffectActive, Uber().Enabled()) << "the city's switch knows what it shows";
    }
    Quality(QualityEnum::None);
}

// A scene entered while the scripts hold the effects off switches them for itself: an on in the world map does not
// bring back the uber effect that the off found in the city, and the city shows it again when it comes back.
TEST_F(EffectSwitchTest, TheScriptsOnPutsBackWhatTheSceneEnteredMeanwhileChose) {
    Quality(QualityEnum::Perfect);
    Switch().SetMainCityPostEffects(true);
    client.Lua().DoString("Helper.SetMainCameraPostEffectsAndAfterEffect(false)");
    Switch().SetMainCityPostEffects(false);  // as the world map does on entering
    client.Lua().DoString("Helper.SetMainCameraPostEffectsAndAfterEffect(true)");
    EXPECT_FALSE(Uber().Enabled());
    Switch().SetMainCityPostEffects(false);  // a battle entered next
    EXPECT_FALSE(Uber().Enabled());
    Switch().SetMainCityPostEffects(true);  // the city shows again
    EXPECT_TRUE(Uber().Enabled());
    Switch().SetMainCityPostEffects(false);
    EXPECT_FALSE(Uber().Enabled());
    Quality(QualityEnum::None);
}

// The main camera outlives a login, and its grading with it: what the scripts of one game set is theirs, and the next
// game grades as the first one did until its own scripts say otherwise.
TEST_F(EffectSwitchTest, AGameThatEndsTakesItsScriptsGradingAlong) {
    Quality(QualityEnum::High);
    const float start = After()._fGradualStart();
    const Color color = After().GradualColor();
    client.Lua().DoString(R"(Helper.SetAfterEffect('{"enabled": true, "colorR": 1, "colorA": 1, "gradualStart": 0.3, )"
                          R"("enableWhiteBalance": true, "temperature": 0.5, "tint": 0.2}'))");
    ASSERT_TRUE(After().Enabled());
    PlayTheNextGame();
    EXPECT_FALSE(After().Enabled()) << "off, as at the first game's start, until the city or a script turns it on";
    const Handle<SceneManager> scenes = SceneManager::Instance();
    scenes->SwitchScene(SceneType::MainCity);
    ASSERT_TRUE(client.RunUntil([&] { return !scenes->curScene->isLoading; }));
    EXPECT_TRUE(After().Enabled()) << "the city turns it on at High";
    EXPECT_FLOAT_EQ(After()._fGradualStart(), start);
    EXPECT_TRUE(After().GradualColor().Near(color));
    EXPECT_FLOAT_EQ(Shader::Globals().GetFloat("_fGradualStart"), start);
    EXPECT_FLOAT_EQ(Shader::Globals().GetFloat("_Temperature"), 0) << "no white balance";
    EXPECT_FLOAT_EQ(Shader::Globals().GetFloat("_Tint"), 0);
    Quality(QualityEnum::None);
}

// Nor is the next game drawn through the tilt-shift blur that a script of the last one opened and could not close.
TEST_F(EffectSwitchTest, AGameThatEndsClosesTheTiltShiftItsScriptsOpened) {
    Quality(QualityEnum::Perfect);
    client.Lua().DoString("Helper.OpenBlureEffect(true, Vector2.New(0, 0.2), 0.3)");
    const Handle<TiltShift> blur = Main().GetComponent<TiltShift>();
    ASSERT_TRUE(blur && blur->Enabled());
    PlayTheNextGame();
    client.Frames(2);
    EXPECT_FALSE(blur->Enabled());
    client.Lua().DoString("GameFramework.Tool.LuaHelper.OpenBlureEffect(true, Vector2.New(0, 0.2), 0.3)");
    EXPECT_TRUE(blur->Enabled()) << "the next game's scripts open it as before";
    Quality(QualityEnum::None);
}

// Nor through the motion blur that its scripts opened, though the next game may start away from the city, which
// would close it.
TEST_F(EffectSwitchTest, AGameThatEndsClosesTheMotionBlurItsScriptsOpened) {
    client.Lua().DoString("Helper.OpenMotionBlur()");
    ASSERT_TRUE(CameraController::Instance().MotionBlurEnabled());
    PlayTheNextGame();
    EXPECT_FALSE(CameraController::Instance().MotionBlurEnabled());
    client.Lua().DoString("GameFramework.Tool.LuaHelper.OpenMotionBlur()");
    EXPECT_TRUE(CameraController::Instance().MotionBlurEnabled()) << "the next game's scripts open it as before";
}

// What the last game's scripts switched off is not put back by a true from the next game, which switched nothing off.
TEST_F(EffectSwitchTest, AGameThatEndsTakesItsScriptsEffectsMemoryAlong) {
    Uber().SetEnabled(true);
    client.Lua().DoString("Helper.SetMainCameraPostEffectsAndAfterEffect(false)");
    ASSERT_FALSE(Uber().Enabled());
    PlayTheNextGame();
    Uber().SetEnabled(false);
    client.Lua().DoString("GameFramework.Tool.LuaHelper.SetMainCameraPostEffectsAndAfterEffect(true)");
    EXPECT_FALSE(Uber().Enabled()) << "a true before any off of this game does nothing";
    client.Lua().DoString("GameFramework.Tool.LuaHelper.SetMainCameraPostEffectsAndAfterEffect(false)");
    Uber().SetEnabled(true);
    client.Lua().DoString("GameFramework.Tool.LuaHelper.SetMainCameraPostEffectsAndAfterEffect(true)");
    EXPECT_FALSE(Uber().Enabled()) << "this game's own pair works as before";
}

class DialogBlurTest : public EffectSwitchTest {
protected:
    DialogBlurTest() : EffectSwitchTest(true) {}

    /// The city shown, behind a dialog whose capture has stopped the scene camera: the engine has no main camera.
    void CityBehindADialog() {
        scenes->SwitchScene(SceneType::MainCity);
        ASSERT_TRUE(client.RunUntil([&] { return !scenes->curScene->isLoading; }));
        client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
        client.Frames(3);
        ASSERT_FALSE(Camera::Main());
    }

    /// A stone of the instanced scenery, which is drawn only for a live main camera, in the middle of the view.
    void StoneOfTheInstancedSceneryAhead() {
        const Transform& eye = Main().GetTransform();
        const Handle<SceneObject> prototype = SceneObject::CreatePrototype("stone");
        const auto stone = prototype->AddComponent<MeshRenderer>();
        stone->SetSharedMesh(Mesh::Cube());
        stone->SetSharedMaterial(Material::Create("Scenery/Instanced"));
        const auto prefabs = std::make_shared<RzInstancePrefabs>();
        prefabs->m_prefabs.push_back(std::make_shared<ObjectTemplate>(*prototype));
        const Handle<Transform> root = SceneObject::Create("scenery")->GetTransform();
        SceneObject::Create("stone (1)", root)
            ->GetTransform()
            .SetLocalPose(eye.Position() + eye.Forward() * 4.0f, eye.Rotation(), Vector3(3));
        const auto painter = SceneObject::Create("painter")->AddComponent<RzInstancePainter>();
        painter->rootNode = root;
        painter->prefabs = prefabs;
        client.Frames(2);
    }
    /// The brightness of the middle of the picture that the main camera draws into.
    static int CentreOfTheCapture() {
        const Image picture = Main().TargetTexture()->ReadPixels();
        const auto pixel = picture.At(picture.width / 2, picture.height / 2);
        return pixel[0] + pixel[1] + pixel[2];
    }
    /// A stone ahead and a dialog over it: the brightness of the middle of the dialog's picture, where the stone shows.
    int ADialogBeforeTheStone() {
        StoneOfTheInstancedSceneryAhead();
        client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
        client.Frames(3);
        return CentreOfTheCapture();
    }
    /// Some frames after a later dialog was asked for: its capture has stopped the camera, its picture has the stone as
    /// the first dialog's had (`whole`), and the dialog is closed.
    void TheLaterDialogHasTheStoneToo(int whole) {
        client.Frames(3);
        EXPECT_FALSE(Main().Enabled()) << "stopped after its capture";
        EXPECT_NEAR(CentreOfTheCapture(), whole, 12) << "the later dialog's picture has the stone too";
        client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
    }

    /// Whether the UI shows a dialog's picture of the scene.
    static bool Frozen() {
        return Gui::Root::Instance().GetChild<Gui::Component>("UI_LAYER_RT")->GetChildAt(0)->Visible();
    }
    static const SceneCameraRTMode& Mode() { return *CameraController::Instance().sceneCameraRTMode; }
    /// The colour in the middle of a dialog's picture, and how many pixels across its middle row are neither the
    /// background nor the square's white: the square's blurred edges.
    static std::pair<Color, int> MiddleOfThePicture() {
        const Image picture = Mode().renderTexture()->ReadPixels();
        const auto middle = picture.At(picture.width / 2, picture.height / 2);
        int softened = 0;
        for (int x = 0; x < picture.width; ++x) {
            const int blue = picture.At(x, picture.height / 2)[2];
            softened += blue > 25 && blue < 230;
        }
        return {Color(middle[0] / 255.0f, middle[1] / 255.0f, middle[2] / 255.0f), softened};
    }
    /// The colour near the bottom left corner of a dialog's picture.
    static Color Corner() {
        const auto pixel = Mode().renderTexture()->ReadPixels().At(4, 4);
        return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f};
    }

    const Handle<SceneManager> scenes = SceneManager::Instance();
};

/// What a show, a display or a battle brings: a camera of its own over the main one, which clears to green and sees a
/// white square ahead of it, far below anything that the main camera sees.
class OwnCameraBlurTest : public DialogBlurTest {
protected:
    OwnCameraBlurTest() {
        const Handle<SceneObject> object = SceneObject::Create("ShowCamera");
        object->GetTransform().SetPosition({0, -200, 0});
        own = object->AddComponent<Camera>();
        own->SetDepth(5);
        own->SetClearMode(ClearMode::Color);
        own->SetBackgroundColor(kGreen);
        own->SetCullingMask(~Layers::Bit(Layers::kUi));
        const auto square = SceneObject::Create("square")->AddComponent<MeshRenderer>();
        square->GetTransform().SetPosition({0, -200, 5});
        square->GetTransform().SetLocalScale(Vector3(2));
        square->SetSharedMesh(Mesh::Quad());
        square->SetSharedMaterial(Material::Create("Engine/Unlit"));
        client.Frames(2);
    }

    static constexpr Color kGreen{0, 0.6f, 0};
    Handle<Camera> own;
};

TEST_F(DialogBlurTest, TheFirstCaptureIsAlreadyBlurred) {
    // A white square in front of the main camera; with a long frame the capture is the only picture taken.
    const Transform& eye = Main().GetTransform();
    const auto square = SceneObject::Create("square")->AddComponent<MeshRenderer>();
    square->GetTransform().SetPosition(eye.Position() + eye.Forward() * 5.0f);
    square->GetTransform().SetRotation(eye.Rotation());
    square->SetSharedMesh(Mesh::Quad());
    square->SetSharedMaterial(Material::Create("Engine/Unlit"));
    client.Frames(2);
    client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
    const Image capture = Main().TargetTexture()->ReadPixels();
    int softened = 0;
    for (int x = 0; x < capture.width; ++x) {
        const int red = capture.At(x, capture.height / 2)[0];
        softened += red > 25 && red < 230;
    }
    EXPECT_GT(softened, 10) << "the square's edges are spread over many pixels";
    client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
}

TEST_F(DialogBlurTest, ADialogFreezesTheSceneUntilItCloses) {
    const auto background = &Frozen;
    client.Frames(2);
    const int live = Graphics::LastFrame().cameras;
    client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
    const auto blur = RapidBlurEffect::Instance();
    ASSERT_TRUE(blur);
    EXPECT_TRUE(blur->Enabled());
    EXPECT_EQ(blur->BlurIterations, 4);
    EXPECT_TRUE(Main().TargetTexture());
    client.Frames(3);
    EXPECT_FALSE(Main().Enabled()) << "stopped after the capture";
    EXPECT_EQ(Graphics::LastFrame().cameras, live - 1) << "the frozen scene is not drawn at all";
    EXPECT_EQ(CameraController::Instance().sceneCameraRTMode->renderTexture(), Main().TargetTexture());
    EXPECT_TRUE(background()) << "the UI shows the frozen scene";

    client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
    EXPECT_FALSE(background()) << "and no longer";
    EXPECT_TRUE(Main().Enabled());
    EXPECT_FALSE(blur->Enabled());
    EXPECT_FALSE(Main().TargetTexture());
    EXPECT_EQ(blur->BlurIterations, 0);
}

// A scene that draws through a camera of its own has that camera's picture behind a dialog, blurred, whether the main
// camera is painted over (the hero), taken away (the unlock) or closed by the scripts (a display): the main camera's
// own would be black. A dialog over it keeps that picture, and closing gives the scene's camera back as it was.
TEST_F(OwnCameraBlurTest, ADialogOverASceneWithACameraOfItsOwnFreezesThatCamerasPicture) {
    CameraController& cameras = CameraController::Instance();
    const struct {
        const char* name;
        std::function<void()> take, giveBack;
    } cases[] = {
        {"painted over", [] {}, [] {}},
        {"taken away", [&] { cameras.SetMainCamera(false); }, [&] { cameras.SetMainCamera(true); }},
        {"closed", [&] { client.Lua().DoString("Helper.CloseMainCamera()"); },
         [&] { client.Lua().DoString("Helper.OpenMainCamera()"); }},
    };
    for (const auto& c : cases) {
        c.take();
        client.Frames(2);
        for (const int dialog : {1, 2}) {
            client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
            client.Frames(3);
            ASSERT_TRUE(Mode().renderTexture()) << c.name;
            const auto [middle, softened] = MiddleOfThePicture();
            EXPECT_TRUE(Looks(middle, Color(1, 1, 1), 0.1f)) << c.name << " " << dialog << ": the square";
            EXPECT_GT(softened, 10) << c.name << " " << dialog << ": its edges blurred";
            EXPECT_TRUE(Looks(Corner(), kGreen, 0.05f)) << c.name << " " << dialog << ": the scene's background";
            EXPECT_FALSE(own->Enabled()) << c.name << ": stopped after the capture";
        }
        client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
        client.Frames(1);
        EXPECT_FALSE(Frozen()) << c.name;
        EXPECT_TRUE(own->Enabled()) << c.name;
        EXPECT_FALSE(own->TargetTexture()) << c.name << ": it draws to the screen again";
        EXPECT_FALSE(own->Owner().GetComponent<RapidBlurEffect>()) << c.name << ": and without the blur";
        c.giveBack();
    }
}

// The picture behind a dialog covers the screen to its edges with the scene: its first and last rows and columns are
// the scene's, not the black of a picture placed or sized a row off. Under the opaque picture no camera draws the scene
// to the screen any longer, the main camera that the scene's own camera paints over included.
TEST_F(OwnCameraBlurTest, ADialogsPictureCoversTheScreenAndNothingDrawsUnderIt) {
    client.Frames(2);
    client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
    client.Frames(3);
    // A screen of 16:9 on which the root stands a fraction of a pixel low, one of the design's own shape, and a 4:3
    // one with bars.
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1334, 750}, std::pair{1024, 768}}) {
        Screen::SetResolution(width, height);
        client.Frames(3);
        const Image screen = Screen::ReadPixels();
        ASSERT_EQ(screen.width, width);
        const auto scene = [&](int x, int y) {
            const auto pixel = screen.At(x, y);
            return Looks(Color(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f), kGreen, 0.05f);
        };
        for (const int x : {0, screen.width / 3, screen.width - 1}) {
            EXPECT_TRUE(scene(x, 0)) << width << ": the bottom row at " << x;
            EXPECT_TRUE(scene(x, screen.height - 1)) << width << ": the top row at " << x;
        }
        for (const int y : {0, screen.height / 3, screen.height - 1}) {
            EXPECT_TRUE(scene(0, y)) << width << ": the first column at " << y;
            EXPECT_TRUE(scene(screen.width - 1, y)) << width << ": the last column at " << y;
        }
    }
    Screen::SetResolution(1280, 720);
    client.Frames(3);
    EXPECT_FALSE(Main().Enabled()) << "the main camera, no longer painted over, stops under the picture";
    int drawing = 0;
    for (const Handle<Camera>& camera : Camera::All()) {
        const uint32_t interface = Layers::Mask({"UI", "VUI", "Video"});
        drawing +=
            camera->IsActiveAndEnabled() && !camera->TargetTexture() && (camera->CullingMask() & ~interface) != 0;
    }
    EXPECT_EQ(drawing, 0) << "no camera draws the scene to the screen under the picture";
    client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
    client.Frames(1);
    EXPECT_TRUE(Main().Enabled()) << "the main camera comes back with the scene's own";
    EXPECT_TRUE(own->Enabled());
}

// Blur settings that the scripts give while a dialog stands over a scene with a camera of its own leave that camera's
// picture behind the dialog, and closing gives the scene's camera back: the main camera, handed the picture instead,
// would come back alone, and the hero's stage would stay black.
TEST_F(OwnCameraBlurTest, BlurSettingsGivenBehindADialogLeaveTheScenesCameraToComeBack) {
    client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
    client.Frames(3);
    ASSERT_EQ(Mode().renderCamera(), own);
    client.Lua().DoString("Helper.SetRapidBlurEffect(1, 2, 2)");
    client.Frames(2);
    EXPECT_EQ(Mode().renderCamera(), own) << "the camera whose picture stands";
    EXPECT_FALSE(Main().TargetTexture());
    client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
    client.Frames(1);
    EXPECT_FALSE(Frozen());
    EXPECT_TRUE(own->Enabled()) << "the scene's camera draws again";
    EXPECT_FALSE(own->TargetTexture());
    EXPECT_FALSE(Main().TargetTexture());
    EXPECT_TRUE(Main().Enabled());
}

// A scene entered behind a dialog brings a camera of its own, which would draw the whole scene every frame under the
// opaque picture, seen by nobody. It stops as the cameras under the picture stopped when the dialog opened, and draws
// once the dialog closes.
TEST_F(DialogBlurTest, ASceneCameraThatComesBehindADialogStopsUntilItCloses) {
    client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
    client.Frames(3);
    const Handle<Camera> late = SceneObject::Create("ShowCamera")->AddComponent<Camera>();
    late->SetDepth(5);
    late->SetCullingMask(~Layers::Bit(Layers::kUi));
    client.Frames(2);
    EXPECT_FALSE(late->Enabled()) << "stopped under the picture";
    EXPECT_EQ(Mode().renderCamera(), CameraController::Instance().mainCamera()) << "the picture stays the city's";
    client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
    client.Frames(1);
    EXPECT_TRUE(late->Enabled());
    EXPECT_TRUE(Main().Enabled());
}

// A scene left behind a dialog takes its camera along; the dialog's picture still goes when the dialog closes.
TEST_F(OwnCameraBlurTest, ADialogsPictureGoesWhenItClosesThoughItsCameraWentBefore) {
    client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
    client.Frames(3);
    ASSERT_EQ(Mode().renderCamera(), own);
    own->Owner().Destroy();
    client.Frames(2);
    client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
    EXPECT_FALSE(Mode().renderTexture());
    EXPECT_FALSE(Frozen());
    EXPECT_TRUE(Main().Enabled());
    EXPECT_FALSE(Main().TargetTexture());
}

// In the city and on the world map the main camera draws the scene itself, and a dialog's picture is its own.
TEST_F(DialogBlurTest, InTheCityAndOnTheMapTheDialogsPictureIsTheMainCameras) {
    for (const SceneType type : {SceneType::MainCity, SceneType::OuterCity}) {
        scenes->SwitchScene(type);
        ASSERT_TRUE(
            client.RunUntil([&] { return scenes->curScene->sceneType == type && !scenes->curScene->isLoading; }));
        client.Frames(2);
        client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
        EXPECT_EQ(Mode().renderCamera(), CameraController::Instance().mainCamera());
        EXPECT_EQ(Main().TargetTexture(), Mode().renderTexture());
        EXPECT_EQ(Main().GetComponents<RapidBlurEffect>().size(), 1u);
        client.Frames(3);
        client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
    }
}

// A dialog's picture is of the screen it was taken on: on a screen turned or resized behind the dialog, the old one
// would sit in a corner of the new shape over black. It is taken again for the new screen, and the scene stops again.
TEST_F(DialogBlurTest, ADialogsPictureIsTakenAgainWhenTheScreenTurns) {
    const SceneCameraRTMode& mode = *CameraController::Instance().sceneCameraRTMode;
    client.Frames(2);
    client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
    client.Frames(3);
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        Screen::SetResolution(width, height);
        client.Frames(3);
        ASSERT_TRUE(mode.renderTexture()) << width;
        EXPECT_EQ(mode.renderTexture()->Width(), width);
        EXPECT_EQ(mode.renderTexture()->Height(), height);
        EXPECT_EQ(Main().TargetTexture(), mode.renderTexture());
        EXPECT_FALSE(Main().Enabled()) << "stopped again after the new picture";
    }
    // Turned to portrait, as the scripts may turn it, the picture covers the tall screen as it covers a wide one.
    ScreenOrientationTool::ScreenOrientationChange(ScreenOrientation::Portrait, {});
    client.Frames(3);
    ScreenOrientationTool::CheckScreenOrientationChange(ScreenOrientation::Portrait);
    client.Frames(1);
    const std::shared_ptr<Gui::Widget> layer = Gui::Root::Instance().GetChild("UI_LAYER_RT");
    ASSERT_TRUE(layer);
    EXPECT_EQ(mode.renderTexture()->Height(), 1280);
    EXPECT_LE(layer->LocalToGlobal({0, 0}).y, 0.5f);
    EXPECT_GE(layer->LocalToGlobal(layer->Size()).x, 720 - 0.5f);
    EXPECT_GE(layer->LocalToGlobal(layer->Size()).y, 1280 - 0.5f);
    ScreenOrientationTool::ScreenOrientationChange(ScreenOrientation::LandscapeLeft, {});
    client.Frames(3);
    ScreenOrientationTool::CheckScreenOrientationChange(ScreenOrientation::LandscapeLeft);

    client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
    Screen::SetResolution(720, 1280);
    client.Frames(3);
    EXPECT_FALSE(mode.renderTexture()) << "no picture once the dialog has closed";
    EXPECT_TRUE(Main().Enabled());
    Screen::SetResolution(1280, 720);
    client.Frames(1);
}

// A game that the scripts hold still, as behind a pause dialog, stops drawing its scene behind the dialog all the same.
TEST_F(DialogBlurTest, ADialogOverAGameHeldStillFreezesTheSceneToo) {
    client.Frames(2);
    const int live = Graphics::LastFrame().cameras;
    Time::SetScale(0);
    client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
    client.Frames(3);
    const bool drawing = Main().Enabled();
    const int cameras = Graphics::LastFrame().cameras;
    Time::SetScale(1);
    EXPECT_FALSE(drawing) << "stopped after the capture";
    EXPECT_EQ(cameras, live - 1) << "the frozen scene is not drawn at all";
    client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
    EXPECT_TRUE(Main().Enabled());
}

// A dialog opened over another, whose capture has already stopped the camera, is given a picture of the scene whole:
// the instanced scenery, which is drawn only for a live main camera, is in it as it is behind the first.
TEST_F(DialogBlurTest, ADialogOpenedOverAnotherHasTheInstancedSceneryBehindIt) {
    const int first = ADialogBeforeTheStone();
    ASSERT_FALSE(Main().Enabled());
    ASSERT_GT(first, 30) << "the stone shows behind the first dialog";
    client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
    TheLaterDialogHasTheStoneToo(first);
}

// A dialog that replaces one opened a moment before has a whole picture behind it too: the first capture's stop, due
// as the second begins, is not the second's.
TEST_F(DialogBlurTest, ADialogThatReplacesOneJustOpenedHasTheInstancedSceneryBehindIt) {
    const int whole = ADialogBeforeTheStone();
    ASSERT_GT(whole, 30) << "the stone shows behind a dialog";
    client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
    client.Frames(2);

    client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
    client.Frames(1);
    client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue() Helper.OpenBlurWhenOpenDialogue()");
    TheLaterDialogHasTheStoneToo(whole);
}

// While a dialog's background stands, the main camera is stopped, and the engine has no main camera: a scene that a
// script switches to meanwhile still enters, rather than holding the player on its loading screen.
TEST_F(DialogBlurTest, ASceneSwitchedToBehindADialogStillEnters) {
    CityBehindADialog();
    if (HasFatalFailure()) return;
    scenes->SwitchScene(SceneType::OuterCity);
    EXPECT_TRUE(client.RunUntil(
        [&] { return scenes->curScene->sceneType == SceneType::OuterCity && !scenes->curScene->isLoading; }));
    client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
}

// A river mirror that comes while the city shows behind a dialog, as when a quality chosen in a blurred settings window
// shows it, takes the scene camera, stopped as it is, and reflects once the dialog closes.
TEST_F(DialogBlurTest, AMirrorThatComesBehindADialogTakesTheSceneCamera) {
    CityBehindADialog();
    if (HasFatalFailure()) return;
    const auto mirror = SceneObject::Create("river")->AddComponent<BakeMirror>();
    client.Frames(1);
    EXPECT_EQ(mirror->sceneCam, CameraController::Instance().mainCamera());
    client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
}

TEST_F(DialogBlurTest, ADialogClosedAtOnceLeavesTheSceneLiveWhenTheBlurIsSetAgain) {
    client.Frames(2);
    client.Lua().DoString(R"(
        Helper.OpenBlurWhenOpenDialogue()
        Helper.CloseBlurWhenCloseDialogue()
        Helper.SetRapidBlurEffect(2, 1, 3)
    )");
    client.Frames(3);
    EXPECT_TRUE(Main().Enabled()) << "the stop of a capture that has ended is not carried out";
    EXPECT_FALSE(Main().TargetTexture());
}

// The capture draws at full size and then gives the scene its smaller size back; but a quality chosen behind the
// dialog, as in a settings window, has set a size of its own meanwhile, and that one stands.
TEST_F(DialogBlurTest, AQualityChosenBehindADialogKeepsTheSizeItDrawsAt) {
    client.Frames(2);
    for (const QualityEnum chosen : {QualityEnum::High, QualityEnum::Low}) {
        Quality(QualityEnum::Middle);
        After().SetScale(0.67f);  // what Middle gives a wide screen
        client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
        EXPECT_EQ(After().Scale(), 1);
        Quality(chosen);
        client.Lua().DoString("Helper.CloseBlurWhenCloseDialogue()");
        EXPECT_EQ(After().Scale(), 1) << ToString(chosen) << " draws the scene at full size";
    }

    Quality(QualityEnum::Middle);
    After().SetScale(0.67f);
    client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue() Helper.CloseBlurWhenCloseDialogue()");
    EXPECT_FLOAT_EQ(After().Scale(), 0.67f) << "a dialog that changed nothing gives the size back";
}

TEST_F(DialogBlurTest, AGameThatEndsWithADialogOpenLeavesNoBlurToTheNext) {
    client.Frames(2);
    client.Lua().DoString("Helper.OpenBlurWhenOpenDialogue()");
    client.Frames(3);
    ASSERT_FALSE(Main().Enabled());
    // Its scripts, which would have closed the dialog, are gone with the game. The login scene says so as it opens.
    PlayTheNextGame();
    client.Frames(2);
    EXPECT_TRUE(Main().Enabled());
    EXPECT_FALSE(Main().TargetTexture()) << "the next game draws to the screen, not into the old dialog's picture";
    EXPECT_FALSE(CameraController::Instance().sceneCameraRTMode->renderTexture());
    EXPECT_FALSE(RapidBlurEffect::Instance()->Enabled()) << "nor through the dialog's blur";
}

/// A game whose city's settings record gives the city a bloom of its own.
class CityBloomTest : public testing::Test {
protected:
    static constexpr Data::scene_imageeffects_parameter kBloom{.bloomThreshold = 0.4f,
                                                               .bloomIntensity = 1.7f,
                                                               .bloomOffset = 2.5f,
                                                               .bloomColorR = 0.9f,
                                                               .bloomColorG = 0.8f,
                                                               .bloomColorB = 0.7f,
                                                               .bloomColorA = 0.6f,
                                                               .overLayerIntensity = 0.45f,
                                                               .enableOverLayer = true};

    explicit CityBloomTest(const Data::scene_imageeffects_parameter& bloom = kBloom) {
        Data::Maincity_Settings settings;
        settings.imageeffectsData = bloom;
        const Bytes record = Data::Serialize(settings);
        content.Text("Config/Config_Pack/mainSceneSettings", std::string(record.begin(), record.end())).Publish("1.0");
        client.Boot();
        served.emplace(content.Release());
        client.EnterGame();
    }
    ~CityBloomTest() override { DeviceQuality::Instance().ChangeQuality(QualityEnum::None); }

    Testing::TestContent content;
    Testing::TestClient client;
    std::optional<Testing::ServedResources> served;
};

// The city's own bloom is what its settings record gives, field by field, once the city shows the effect at Perfect;
// what the record does not hold stays as the camera had it, and a scene other than the city copies nothing.
TEST_F(CityBloomTest, TheCityShowsTheBloomOfItsSettingsRecord) {
    const Handle<SceneManager> scenes = SceneManager::Instance();
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Perfect);
    scenes->SwitchScene(SceneType::MainCity);
    ASSERT_TRUE(client.RunUntilLoaded([&] { return !scenes->curScene->isLoading; }));
    ASSERT_TRUE(MainCityMgr::Instance()->SceneSettings());
    EffectSwitch& effects = *EffectSwitch::Instance();
    effects.SetMainCityPostEffects(false);
    RzPostEffects& uber = *CameraController::Instance().mainCamera()->GetComponent<RzPostEffects>();
    uber.m_EnableBloom = false;
    uber.m_BloomStep = 3;
    uber.m_EnableDOF = true;
    uber.m_FocalDistance = 7;
    effects.SetMainCityPostEffects(true);
    ASSERT_TRUE(effects.m_postEffectActive);
    for (const auto& [field, got, wanted] : {std::tuple{"threshold", uber.m_BloomThreshold, kBloom.bloomThreshold},
                                             {"intensity", uber.m_BloomIntensity, kBloom.bloomIntensity},
                                             {"offset", uber.m_BloomOffset, kBloom.bloomOffset},
                                             {"red", uber.m_BloomColor.r, kBloom.bloomColorR},
                                             {"green", uber.m_BloomColor.g, kBloom.bloomColorG},
                                             {"blue", uber.m_BloomColor.b, kBloom.bloomColorB},
                                             {"alpha", uber.m_BloomColor.a, kBloom.bloomColorA},
                                             {"overlay", uber.overLayerIntensity, kBloom.overLayerIntensity},
                                             {"step, not in the record", uber.m_BloomStep, 3.0f},
                                             {"focus, not in the record", uber.m_FocalDistance, 7.0f}})
        EXPECT_FLOAT_EQ(got, wanted) << field;
    EXPECT_TRUE(uber.m_EnableBloom);
    EXPECT_TRUE(uber.m_EnableOverLayer);
    EXPECT_TRUE(uber.m_EnableDOF);

    effects.SetMainCityPostEffects(false);
    scenes->SwitchScene(SceneType::Character);
    ASSERT_TRUE(client.RunUntilLoaded([&] { return !scenes->curScene->isLoading; }));
    uber.m_BloomThreshold = 0.1f;
    effects.SetMainCityPostEffects(true);
    EXPECT_FLOAT_EQ(uber.m_BloomThreshold, 0.1f) << "only the city's scene takes the city's bloom";
    effects.SetMainCityPostEffects(false);
}

/// A city whose settings record gives its bloom a value that is no number.
class DamagedCityBloomTest : public CityBloomTest {
protected:
    static constexpr Data::scene_imageeffects_parameter Damaged(float Data::scene_imageeffects_parameter::*field,
                                                                float value) {
        Data::scene_imageeffects_parameter bloom = kBloom;
        bloom.*field = value;
        return bloom;
    }
    DamagedCityBloomTest()
        : CityBloomTest(
              Damaged(&Data::scene_imageeffects_parameter::bloomIntensity, std::numeric_limits<float>::quiet_NaN())) {}
};

// The composite adds the bloom times its intensity to every pixel, and one that is no number makes every pixel none:
// the whole city drew black at Perfect. The record is not taken, and the camera keeps the bloom that it had.
TEST_F(DamagedCityBloomTest, ABloomRecordWithAValueThatIsNoNumberIsNotTaken) {
    Testing::LogCapture log;
    const Handle<SceneManager> scenes = SceneManager::Instance();
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Perfect);
    scenes->SwitchScene(SceneType::MainCity);
    ASSERT_TRUE(client.RunUntilLoaded([&] { return !scenes->curScene->isLoading; }));
    EffectSwitch& effects = *EffectSwitch::Instance();
    effects.SetMainCityPostEffects(false);
    RzPostEffects& uber = *CameraController::Instance().mainCamera()->GetComponent<RzPostEffects>();
    uber.m_BloomThreshold = 0.3f;
    uber.m_BloomIntensity = 0.9f;
    uber.m_EnableOverLayer = false;
    effects.SetMainCityPostEffects(true);
    EXPECT_TRUE(uber.Enabled()) << "the effect is still the city's";
    EXPECT_FLOAT_EQ(uber.m_BloomIntensity, 0.9f);
    EXPECT_FLOAT_EQ(uber.m_BloomThreshold, 0.3f) << "nothing of the record";
    EXPECT_FALSE(uber.m_EnableOverLayer);
    EXPECT_TRUE(log.Contains("bloom")) << "the record is said to be damaged";
    effects.SetMainCityPostEffects(false);
}

/// The switch in a client that draws: where nothing does, the uber effect switches itself off at its start.
class DrawnEffectSwitchTest : public EffectSwitchTest {
protected:
    DrawnEffectSwitchTest() : EffectSwitchTest(true) {}
};

// The main camera outlives every scene, and the other scenes draw through it too; but only the city asks for the uber
// effect, and only the world map and the battle switch it off again on their way in.
TEST_F(DrawnEffectSwitchTest, TheCitysUberEffectEndsWithTheCity) {
    Quality(QualityEnum::Perfect);
    const Handle<SceneManager> scenes = SceneManager::Instance();
    for (const SceneType next : {SceneType::Character, SceneType::Login}) {
        scenes->SwitchScene(SceneType::MainCity);
        client.Frames(20);
        Switch().SetMainCityPostEffects(true);  // as the city does when it shows at Perfect
        ASSERT_TRUE(Uber().Enabled());
        scenes->SwitchScene(next);
        client.Frames(20);
        ASSERT_EQ(scenes->curScene->sceneType, next);
        EXPECT_FALSE(Uber().Enabled()) << ToString(next) << " is not drawn through the city's bloom";
        EXPECT_FALSE(Switch().m_postEffectActive);
        if (next == SceneType::Login) client.EnterGame();
    }
    Quality(QualityEnum::None);
}

/// The viewport that its camera draws the scene into, as the camera's image effects find it.
struct DrawnViewport : Behaviour, CameraHooks {
    void OnPostRender() override { seen = Owner().GetComponent<Camera>()->Viewport(); }
    std::optional<Rect> seen;
};

// The city is drawn at the screen's full size, whatever scale the resolution setting gave the grading and the uber
// effect for the other scenes.
TEST_F(DrawnEffectSwitchTest, TheCityDrawsAtFullSizeWhateverTheEffectsScale) {
    Quality(QualityEnum::Perfect);
    const Handle<SceneManager> scenes = SceneManager::Instance();
    scenes->SwitchScene(SceneType::MainCity);
    ASSERT_TRUE(client.RunUntil([&] { return !scenes->curScene->isLoading; }));
    client.Frames(2);
    ASSERT_TRUE(After().Enabled());
    const Rect whole = Main().Viewport();
    const Handle<DrawnViewport> drawn = Main().Owner().AddComponent<DrawnViewport>();
    for (const bool uber : {false, true}) {
        Uber().SetEnabled(uber);
        After().SetScale(0.5f);
        Uber().SetScale(0.5f);
        drawn->seen.reset();
        client.Frames(2);
        ASSERT_TRUE(drawn->seen) << uber;
        EXPECT_EQ(*drawn->seen, whole) << (uber ? "with the uber effect" : "graded alone");
        EXPECT_EQ(Main().Viewport(), whole);
    }
    After().SetScale(1);
    Uber().SetScale(1);
    DestroyNow(drawn);
    Quality(QualityEnum::None);
}

// No level below the top one draws through the tilt-shift blur, though a level change tells its opener nothing and the
// scripts may never close it: the first frame at the lower level closes it, and a return leaves it closed.
TEST_F(DrawnEffectSwitchTest, ATiltShiftOpenedAtPerfectBlursAtNoLowerLevel) {
    Quality(QualityEnum::Perfect);
    const Handle<SceneManager> scenes = SceneManager::Instance();
    scenes->SwitchScene(SceneType::MainCity);
    client.Frames(20);
    const auto open = [&] { client.Lua().DoString("Helper.OpenBlureEffect(true, Vector2.New(0, 0.2), 0.3)"); };
    open();
    client.Frames(3);
    const Handle<TiltShift> blur = Main().GetComponent<TiltShift>();
    ASSERT_TRUE(blur && blur->Enabled()) << "it blurs at Perfect";
    for (const QualityEnum lower : {QualityEnum::Middle, QualityEnum::Low, QualityEnum::High}) {
        Quality(lower);
        client.Frames(1);
        EXPECT_FALSE(blur->Enabled()) << ToString(lower);
        Quality(QualityEnum::Perfect);
        client.Frames(2);
        EXPECT_FALSE(blur->Enabled()) << "until the scripts open it again";
        open();
        client.Frames(2);
        EXPECT_TRUE(blur->Enabled());
    }
    Quality(QualityEnum::None);
}

// Once its material has come, the filter takes its one layer, by the low five bits of its index, off the main camera.
TEST(GaussianFilterInTheGame, HidesItsLayerFromTheMainCameraOnceItsMaterialComes) {
    const std::string path = "assets/resourcesassets/misc/material/gaussian.mat";
    AssetWriter stored;
    MaterialData{.shaderName = "Misc/Gaussian"}.Write(stored);
    Testing::TestContent content;
    content.Bundle("misc/material/gaussian", BundleWriter().Add(path, Material::kKind, stored), {path}).Publish("1.0");
    Testing::TestClient client;
    client.Boot();
    const Testing::ServedResources served(content.Release());
    client.EnterGame();
    Camera& main = *CameraController::Instance().mainCamera();
    main.SetCullingMask(~0u);
    const auto filter = main.Owner().AddComponent<GaussianFilter>();
    filter->SetlayerWithoutBlur(32 + 5);
    filter->Init();
    ASSERT_TRUE(client.RunUntilLoaded([&] { return main.CullingMask() != ~0u; }));
    EXPECT_EQ(main.CullingMask(), ~(1u << 5));
}

}  // namespace
}  // namespace GameFramework
