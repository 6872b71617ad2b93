#include <cmath>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "client/audio/AudioInitSettings.h"
#include "client/audio/SoundHost.h"
#include "client/camera/CamInfo.h"
#include "client/camera/CameraController.h"
#include "client/camera/CameraListenerPosition.h"
#include "client/camera/MomentumSamples.h"
#include "client/camera/RootTouchHelper.h"
#include "client/camera/ShakeCamera.h"
#include "client/camera/TouchCameraRig.h"
#include "client/camera/TouchInputController.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/maincity/CityCamMoveTool.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/platform/quality/ResolutionSetMode.h"
#include "client/render/posteffects/CameraFilterBase.h"
#include "client/world/WorldTool.h"
#include "engine/base/File.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "engine/gui/controls/Controls.h"
#include "engine/gui/display/StageCamera.h"
#include "engine/gui/widgets/Root.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/sound/SoundBank.h"
#include "engine/sound/SoundEngine.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/GameClock.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/Near.h"

namespace GameFramework {
namespace {

using namespace Engine;
using Testing::Near;

/// A scene that notes the names of the objects tapped in it.
struct TappedScene : SceneBase {
    void OnSceneTap(Handle<SceneObject> object) override { names += object->Name(); }
    std::string names;
};

class CameraTest : public testing::Test {
protected:
    CameraTest() {
        client.EnterGame();
        DataManager::Instance()->m_playerData->isInGuide = false;
        client.Lua().DoString("Helper = GameFramework.Tool.LuaHelper");
    }

    static CameraController& Controller() { return CameraController::Instance(); }
    static Pannix::TouchCameraRig& Rig() { return *Controller().TouchCamera; }
    static Transform& Node() { return Rig().GetTransform(); }
    static Vector2 At(float x, float y) { return {x * Screen::Width(), y * Screen::Height()}; }
    static Vector3 GroundAt(Vector2 point) { return Rig().GetIntersectionPoint(Rig().Cam()->ScreenPointToRay(point)); }

    void EnterWorld(const Vector3& lookedAt = {300, 0, -300}) {
        Controller().EnterOpenCountry(0, 0, 0, 0);
        Node().SetPosition(lookedAt);
        Rig().SetCamZoom(12);
        Ready();
    }

    void EnterCity() {
        Controller().EnterMainCity();
        Rig().ResetZoomTilt();
        Ready();
    }

    void Ready() {
        client.Lua().DoString("Helper.OpenMainCameraTouch()");
        client.Frames(3);
        client.TakeEvents();
    }

    /// Puts a finger down and moves it, one step a frame.
    void Slide(Vector2 from, Vector2 to, int frames) {
        Input::Inject::TouchDown(0, from);
        client.Frames(1);
        for (int frame = 1; frame <= frames; ++frame) {
            Input::Inject::TouchMove(0, Math::Lerp(from, to, static_cast<float>(frame) / frames));
            client.Frames(1);
        }
    }

    void Lift(int finger = 0) {
        Input::Inject::TouchUp(finger);
        client.Frames(2);
    }

    /// Two fingers down, the second moving away across a tenth of the screen in ten frames; then both lift.
    void Pinch(Vector2 first, Vector2 second) {
        Input::Inject::TouchDown(0, first);
        Input::Inject::TouchDown(1, second);
        client.Frames(2);
        for (int frame = 1; frame <= 10; ++frame) {
            Input::Inject::TouchMove(1, second + Vector2(0.01f * static_cast<float>(frame) * Screen::Width(), 0));
            client.Frames(1);
        }
        Lift(1);
        Lift(0);
    }

    void Wheel(float notches) {
        Input::Inject::MouseMove(At(0.5f, 0.5f));
        Input::Inject::Wheel(notches);
        client.Frames(25);
    }

    /// Starts a move of the city's camera that notes its end in `ends`, and lets it run for five frames.
    void StartCityMove(float duration, std::string& ends) {
        EnterCity();
        CamInfo move;
        move.camPos = {0, 50, 60};
        move.camRot = {30, 90, 0};
        move.duration = duration;
        move.callback = [&ends] { ends += "arrived;"; };
        move.errCallBack = [&ends] { ends += "failed;"; };
        Controller().CityCameraMoveAndRotate(move);
        client.Frames(5);
    }

    bool Heard(const std::string& event) { return (" " + client.TakeEvents()).find(" " + event) != std::string::npos; }

    Testing::TestClient client;
};

// Every preset fits the main camera to the screen as it is now, a battle's too, and gives a screen that has grown wide
// the whole of it again.
// A drag's final momentum is the mean of its last five moves of a frame, however many it made.
TEST(MomentumSamples, AreTheMeanOfTheLastFiveMoves) {
    const std::pair<int, float> cases[] = {{0, 0}, {3, 2}, {5, 3}, {7, 5}};
    for (const auto& [moves, mean] : cases) {
        Pannix::MomentumSamples samples;
        for (int move = 1; move <= moves; ++move) samples.Add(Vector3(static_cast<float>(move), 0, 0));
        EXPECT_EQ(samples.Mean(), Vector3(mean, 0, 0)) << moves;
        samples.Clear();
        EXPECT_EQ(samples.Mean(), Vector3(0)) << moves;
    }
}

TEST_F(CameraTest, EveryPresetLetterboxesTheMainCameraForTheScreenOfTheMoment) {
    Camera& camera = *Controller().mainCamera();
    const auto enters = std::vector<std::pair<const char*, std::function<void()>>>{
        {"city", [] { Controller().EnterMainCity(); }},
        {"world", [] { Controller().EnterOpenCountry(0, 0, 0, 0); }},
        {"battle", [] { Controller().EnterBattle(); }}};
    for (const auto& [name, enter] : enters) {
        camera.SetViewport({0, 0, 1, 1});
        Screen::SetResolution(1000, 1000);
        client.Frames(1);
        enter();
        // A square screen keeps a band of 1334:750 across its middle.
        EXPECT_NEAR(camera.Viewport().height, 0.5622189f, 1e-4f) << name;
        EXPECT_NEAR(camera.Viewport().y, (1 - 0.5622189f) / 2, 1e-4f) << name;
        Screen::SetResolution(1600, 720);
        client.Frames(1);
        enter();
        EXPECT_EQ(camera.Viewport().y, 0) << name;
        EXPECT_EQ(camera.Viewport().height, 1) << name;
    }
}

// A camera fitted to the screen stays fitted when the screen turns or changes its shape, as the city's main camera and
// a show's camera are: kept in the band of the screen it was fitted to, the city would stand as a strip across a screen
// turned wide, or leave the band of the shape a tall screen needs. A camera that nobody fitted keeps what it has.
TEST_F(CameraTest, ACameraFittedToTheScreenStaysFittedWhenTheScreenTurns) {
    EnterCity();
    Camera& main = *Controller().mainCamera();
    const auto show = SceneObject::Create("ShowCamera")->AddComponent<Camera>();
    ResolutionSetMode::SetCameraViewPortRect(show);
    const auto other = SceneObject::Create("Other")->AddComponent<Camera>();
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1000, 1000}, std::pair{1600, 720},
                                        std::pair{720, 1280}, std::pair{1280, 720}}) {
        Screen::SetResolution(width, height);
        client.Frames(1);
        const float tall = static_cast<float>(height) / static_cast<float>(width);
        const float bars = tall > 750.0f / 1334 ? (height - width * (750.0f / 1334)) / height : 0;
        for (const Camera* camera : {&main, show.Get()}) {
            EXPECT_NEAR(camera->Viewport().y, bars / 2, 1e-4f) << camera->Owner().Name() << " " << width;
            EXPECT_NEAR(camera->Viewport().height, 1 - bars, 1e-4f) << camera->Owner().Name() << " " << width;
        }
        EXPECT_EQ(other->Viewport().height, 1) << width;
    }
}

// The limits keep what the camera shows inside the map's rectangle for the screen of the moment: a screen that turns
// back from portrait shows more on each side, and the camera that stood at the narrow view's edge must come in.
TEST_F(CameraTest, TheMapsCameraKeepsItsViewInsideTheMapWhenTheScreenTurnsWide) {
    EnterWorld();
    Rig().SetBoundaryMin({250, -400});
    Rig().SetBoundaryMax({350, -200});
    const auto rightEdge = [] { return GroundAt(At(1, 0.5f)).x; };
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        Screen::SetResolution(width, height);
        client.Frames(1);
        // A zoom on this screen first, which reckons the limits for it.
        Rig().SetCamZoom(12);
        Node().SetPosition(Node().Position() + Vector3(500, 0, 0));
        client.Frames(3);
        EXPECT_LE(rightEdge(), 350 + 1e-2f) << width << " x " << height;
        Screen::SetResolution(height, width);
        client.Frames(3);
        EXPECT_LE(rightEdge(), 350 + 1e-2f) << height << " x " << width << " after " << width << " x " << height;
    }
    // A view far wider than the rectangle still has limits to stand in.
    for (const auto& [width, height] : {std::pair{1, 4000}, std::pair{4000, 1}}) {
        Screen::SetResolution(width, height);
        client.Frames(3);
        EXPECT_TRUE(std::isfinite(Node().Position().x) && std::isfinite(Node().Position().z)) << width;
    }
    Screen::SetResolution(1280, 720);
    client.Frames(1);
}

TEST_F(CameraTest, ShortTravelClicksAndLongTravelOrRestingDrags) {
    const std::tuple<float, int, const char*> cases[] = {{0.04f, 3, "15()"}, {0.051f, 3, "1()"}, {0, 24, "1()"}};
    for (const auto& [travel, frames, event] : cases) {
        EnterWorld();
        Slide(At(0.5f, 0.5f), At(0.5f + travel, 0.5f), frames);
        Lift();
        const std::string events = client.TakeEvents();
        EXPECT_TRUE(events.starts_with(event)) << events;
        EXPECT_EQ(events.find("15()", 1), std::string::npos) << events;
    }
}

// A second tap within half a second of the first is a double click; a drag that the finger's travel starts is no long
// tap, one that resting starts is; and the travel made before the drag began is made up over its first tenth of a
// second.
TEST_F(CameraTest, GesturesTellDoubleClicksLongTapsAndMakeUpTheTravelBeforeADrag) {
    EnterWorld();
    Lifetime listening;
    std::string heard;
    std::vector<Vector3> madeUp;
    Pannix::TouchInputController& input = *Controller().InputController;
    input.OnInputClick.Add(
        {&listening, [&](Vector3, bool isDouble, bool) { heard += isDouble ? "double " : "click "; }});
    input.OnDragStart.Add({&listening, [&](Vector3, bool isLongTap) { heard += isLongTap ? "rest " : "travel "; }});
    input.OnDragUpdate.Add({&listening, [&](Vector3, Vector3, Vector3 correction) { madeUp.push_back(correction); }});
    const auto tap = [&] {
        Input::Inject::TouchDown(0, At(0.5f, 0.5f));
        client.Frames(1);
        Lift();
    };
    client.Frames(20);
    tap();
    tap();
    client.Frames(20);
    tap();
    EXPECT_EQ(heard, "click double click ");

    heard.clear();
    Slide(At(0.5f, 0.5f), At(0.7f, 0.5f), 8);
    Lift();
    EXPECT_EQ(heard, "travel ");
    ASSERT_GE(madeUp.size(), 4u);
    EXPECT_GT(glm::length(madeUp[3]), 1);
    EXPECT_TRUE(Near(madeUp[0], madeUp[3] / 3.0f, 1e-3f)) << madeUp[0].x << " " << madeUp[3].x;
    EXPECT_EQ(madeUp[2], madeUp[3]);

    heard.clear();
    Slide(At(0.5f, 0.5f), At(0.5f, 0.5f), 24);
    Lift();
    EXPECT_EQ(heard, "rest ");
}

// The idle time stands at 0 while a finger is down and counts the seconds since; it is told in every 30th frame.
TEST_F(CameraTest, TheIdleTimeCountsFromTheLastFingerAndIsToldEveryThirtiethFrame) {
    EnterWorld();
    Lifetime listening;
    std::vector<int> toldIn;
    Pannix::TouchInputController& input = *Controller().InputController;
    input.OnIdleEvent.Add({&listening, [&](float) { toldIn.push_back(Time::FrameCount()); }});
    Input::Inject::TouchDown(0, At(0.5f, 0.5f));
    client.Frames(10);
    EXPECT_EQ(input.IdleTime(), 0);
    Input::Inject::TouchUp(0);
    client.Frames(1);
    const float liftedAt = input.IdleTime();
    client.Frames(30);
    EXPECT_NEAR(input.IdleTime() - liftedAt, 1, 1e-3);
    client.Frames(49);
    ASSERT_EQ(toldIn.size(), 3u) << "in 90 frames";
    for (const int frame : toldIn) EXPECT_EQ(frame % 30, 0) << frame;
}

TEST_F(CameraTest, ATapReachesTheSceneWithTheObjectThatWasHit) {
    const auto scene = std::make_shared<TappedScene>();
    const auto previous = std::exchange(SceneManager::Instance()->curScene, scene);
    EnterWorld();
    SceneObject::Create("castle")->AddComponent<BoxCollider>()->SetCenter({301, 0, -300});
    client.Lua().DoString("Helper.TapWorldPosition(Vector3.New(301, 0, -300))");
    client.Lua().DoString("Helper.TapWorldPosition(Vector3.New(298, 0, -300))");
    EXPECT_EQ(scene->names, "castle");
    // The point may come as its three coordinates too.
    client.Lua().DoString("assert(Helper.TapWorldPosition(301, 0, -300) == true)");
    EXPECT_EQ(scene->names, "castlecastle");
    EXPECT_EQ(client.TakeEvents(), "15() 15() 15()");

    // While a show scene's camera holds the main camera's tag, the tap is still seen by the controller's camera.
    Camera& shared = *CameraController::Instance().mainCamera();
    shared.Owner().SetTag("Untagged");
    const auto lent = SceneObject::Create("ShowCamera")->AddComponent<Camera>();
    lent->Owner().SetTag(std::string(Camera::kMainTag));
    lent->GetTransform().SetPosition({0, 50, 0});
    client.Lua().DoString("Helper.TapWorldPosition(Vector3.New(301, 0, -300))");
    EXPECT_EQ(scene->names, "castlecastlecastle");
    shared.Owner().SetTag(std::string(Camera::kMainTag));
    SceneManager::Instance()->curScene = previous;
}

TEST_F(CameraTest, TheGroundFollowsTheFingerAndAFlingComesToRestInBounds) {
    EnterWorld();
    const Vector3 grabbed = GroundAt(At(0.3f, 0.3f));
    Slide(At(0.3f, 0.3f), At(0.7f, 0.6f), 10);
    client.Frames(30);
    EXPECT_TRUE(Near(GroundAt(At(0.7f, 0.6f)), grabbed, 0.05f));
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    Lift();
    client.Frames(31);
    EXPECT_EQ(Time::TargetFrameRate(), 30);

    EnterWorld({28, 0, -300});
    Rig().SetCamFollowFactor(30);
    Slide(At(0.02f, 0.9f), At(0.98f, 0.9f), 1);
    Input::Inject::TouchUp(0);
    client.Frames(2);
    EXPECT_NEAR(glm::length(Rig().CameraScrollVelocity()), 60, 0.5);
    client.Frames(90);
    EXPECT_FALSE(Rig().IsAutoScrolling());
    EXPECT_NEAR(Node().Position().x, Rig().CamPosMin().x + 1, 0.05);
}

// The glide brakes from the moment the finger lifts: read from a float of seven weeks' game seconds, which steps by
// half a second, it braked late or at once.
TEST_F(CameraTest, AFlingInAGameLeftOpenForWeeksGlidesAsFarAsInAFreshOne) {
    const auto fling = [this] {
        EnterWorld();
        Slide(At(0.3f, 0.5f), At(0.5f, 0.5f), 3);
        Input::Inject::TouchUp(0);
        client.Frames(1);
        const Vector3 lifted = Node().Position();
        client.Frames(60);
        EXPECT_FALSE(Rig().IsAutoScrolling());
        return glm::distance(Node().Position(), lifted);
    };
    const float fresh = fling();
    Testing::RunGameClockTo(49 * 86'400 + 0.3);
    // Until the smoothed frame time is a frame's again.
    client.Frames(60);
    const float late = fling();
    EXPECT_GT(fresh, 1);
    EXPECT_NEAR(late, fresh, 0.02f * fresh);
}

TEST_F(CameraTest, TheWheelZoomsToTheLimitsAndTiltsInTheCity) {
    EnterCity();
    for (int i = 0; i < 4; ++i) Wheel(-1);
    EXPECT_NEAR(Rig().CamZoom(), 196, 0.1);
    EXPECT_NEAR(Node().EulerAngles().x, 13, 0.1);
    Wheel(1);
    EXPECT_LT(Rig().ZoomProgress(), 0.75f);

    EnterWorld();
    Wheel(1);
    EXPECT_NEAR(Rig().CamZoom(), 5, 0.01);
    const Vector3 before = Node().Position();
    Slide(At(0.3f, 0.5f), At(0.7f, 0.5f), 10);
    EXPECT_LT(Node().Position().x, before.x - 1);
    Lift();
    client.Lua().DoString("Helper.SetCameraControllerCur(20)");
    client.Frames(20);
    EXPECT_NEAR(Rig().CamZoom(), 14, 0.01);
}

// A zoom step that is answered by placing the camera, as a script's jump to a building does on hearing the zoom, leaves
// it where it was placed: the rest of the touch camera's frame, which turns it off, is no longer its own.
TEST_F(CameraTest, ACameraPlacedWhileTheZoomIsToldStaysWhereItWasPut) {
    EnterCity();
    Lifetime handler;
    CamInfo jump;
    jump.isSoon = jump.isInBuild = true;
    jump.camPos = {20, 60, 70};
    jump.camRot = {30, 90, 0};
    Rig().OnCameraZoom.Add({&handler, [&](float) {
                                handler.End();
                                Controller().CityCameraMoveAndRotate(jump);
                            }});
    Wheel(-1);
    EXPECT_FALSE(Controller().TouchCameraEnabled());
    EXPECT_TRUE(Near(Node().Position(), jump.camPos, 0.01f)) << glm::distance(Node().Position(), jump.camPos);
}

// A turn of the wheel zooms the city by one whole step of 52 over 0.3 s, also when the frames don't divide the step's
// time; a drag of the ground while the step runs stops it where it is. The range moves with the peak under the camera,
// so the step shows in the zoom's progress through the range.
TEST_F(CameraTest, TheCitysZoomStepIsWholeAtAnyFrameTimeAndADragStopsIt) {
    for (const float scale : {1.0f, 2.1f}) {
        EnterCity();
        for (int i = 0; i < 4; ++i) Wheel(-1);
        ASSERT_EQ(Rig().ZoomProgress(), 1);
        Time::SetScale(scale);
        Wheel(1);
        Time::SetScale(1);
        EXPECT_NEAR(Rig().ZoomProgress(), 1 - 52 / (Rig().CamZoomMax() - Rig().CamZoomMin()), 1e-4f) << scale;
    }
    EnterCity();
    for (int i = 0; i < 4; ++i) Wheel(-1);
    Input::Inject::MouseMove(At(0.5f, 0.5f));
    Input::Inject::Wheel(1);
    client.Frames(2);
    Slide(At(0.5f, 0.5f), At(0.7f, 0.5f), 5);
    const float stopped = Rig().ZoomProgress();
    client.Frames(20);
    Lift();
    client.Frames(20);
    EXPECT_LT(stopped, 0.99f);
    EXPECT_GT(stopped, 0.7f);
    EXPECT_NEAR(Rig().ZoomProgress(), stopped, 1e-4f);
}

// A zoom set beyond the range springs back over some frames, and tells nobody of a zoom as it does; not while a finger
// holds the ground.
TEST_F(CameraTest, AZoomBeyondTheRangeSpringsBackUntoldOnceNoFingerHoldsIt) {
    EnterWorld();
    Lifetime listening;
    int told = 0;
    Rig().OnCameraZoom.Add({&listening, [&](float) { ++told; }});
    Rig().SetCamZoom(30);
    client.Frames(1);
    EXPECT_GT(Rig().CamZoom(), 14.5f) << "not at once";
    client.Frames(20);
    EXPECT_NEAR(Rig().CamZoom(), 14, 0.01);
    EXPECT_EQ(told, 0);

    // Under a finger the camera follows the drag alone, by its follow factor in a thirtieth down to the height where
    // the drag holds it.
    Slide(At(0.4f, 0.5f), At(0.6f, 0.5f), 5);
    client.Frames(30);
    const Vector3 held = Node().Position();
    Rig().SetCamZoom(30);
    const Vector3 out = Node().Position();
    client.Frames(1);
    EXPECT_NEAR(Node().Position().y, Math::Lerp(out.y, held.y, Rig().CamFollowFactor() / 30), 1e-3f);
    Lift();
}

// A camera that looks level never meets the ground: its touch camera does nothing in that frame, nor tells of a move.
TEST_F(CameraTest, ALevelCameraIsLeftAsItIsAndToldOfNoMove) {
    EnterWorld();
    Lifetime listening;
    int moved = 0;
    Rig().OnCamMoved.Add({&listening, [&] { ++moved; }});
    client.Frames(1);
    EXPECT_EQ(moved, 1);
    Node().SetEulerAngles({0, 0, 0});
    ASSERT_EQ(Node().EulerAngles().x, 0);
    const Vector3 level = Node().Position();
    Rig().SetCameraScrollVelocity({10, 0, 10});
    client.Frames(5);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(Node().Position(), level);
}

// A frame longer than a tenth of a second moves the camera as a tenth does, so a slow frame doesn't fling it far.
TEST_F(CameraTest, AFrameLongerThanATenthMovesTheCameraAsATenthDoes) {
    EnterWorld();
    Slide(At(0.3f, 0.5f), At(0.5f, 0.5f), 3);
    Input::Inject::TouchUp(0);
    client.Frames(2);
    ASSERT_TRUE(Rig().IsAutoScrolling());
    const Vector3 before = Node().Position();
    Time::SetScale(4);
    client.Frames(1);
    Time::SetScale(1);
    const Vector3 velocity = Rig().CameraScrollVelocity();
    EXPECT_GT(glm::length(velocity), 1);
    EXPECT_TRUE(Near(Node().Position(), before - Vector3(velocity.x, 0, velocity.z) * 0.1f, 1e-3f))
        << glm::distance(Node().Position(), before) << " " << glm::length(velocity);
}

// A glide brakes by the weight that the curve gives at one less its share of the greatest speed: at that speed the
// whole brake of the map's 250 a second, and near none a small part of it, so that it still glides.
TEST_F(CameraTest, AGlideBrakesByTheCurvesWeightAtOneLessItsShareOfTheGreatestSpeed) {
    EnterWorld();
    Slide(At(0.3f, 0.5f), At(0.5f, 0.5f), 3);
    Lift();
    ASSERT_TRUE(client.RunUntil([] { return !Rig().IsAutoScrolling(); }, 120));
    client.Frames(20);
    ASSERT_EQ(Rig().AutoScrollDamp(), 250);
    Rig().SetCameraScrollVelocity({60, 0, 0});
    client.Frames(1);
    EXPECT_NEAR(glm::length(Rig().CameraScrollVelocity()), 60 - 250 / 30.0f, 0.01f);
    Rig().SetCameraScrollVelocity({0.6f, 0, 0});
    client.Frames(1);
    EXPECT_GT(glm::length(Rig().CameraScrollVelocity()), 0.3f) << "a fiftieth of the brake or so";
    EXPECT_LT(glm::length(Rig().CameraScrollVelocity()), 0.59f);
}

// The drag state is told a second after each change, each change in its turn: a drag begun, ended and begun again
// within a second is told as begun, ended and begun.
TEST_F(CameraTest, TheDragStateIsToldASecondAfterEachChangeEachInItsTurn) {
    EnterWorld();
    client.Frames(40);
    Lifetime listening;
    std::vector<std::pair<bool, double>> changed, told;
    Pannix::TouchInputController& input = *Controller().InputController;
    input.OnDragStart.Add({&listening, [&](Vector3, bool) { changed.emplace_back(true, Time::PreciseNow()); }});
    input.OnDragStop.Add({&listening, [&](Vector3, Vector3) { changed.emplace_back(false, Time::PreciseNow()); }});
    Rig().OnRefreshDragStateHandler.Add(
        {&listening, [&](bool dragging) { told.emplace_back(dragging, Time::PreciseNow()); }});
    Slide(At(0.3f, 0.5f), At(0.5f, 0.5f), 3);
    Lift();
    Slide(At(0.3f, 0.5f), At(0.5f, 0.5f), 3);
    Lift();
    client.Frames(45);
    ASSERT_EQ(changed.size(), 4u);
    ASSERT_EQ(told.size(), 4u);
    for (size_t change = 0; change < 4; ++change) {
        EXPECT_EQ(told[change].first, changed[change].first) << change;
        EXPECT_NEAR(told[change].second - changed[change].second, 1, 1.5 / 30) << change;
    }
}

// The city tells its idle time only while its camera draws.
TEST_F(CameraTest, TheCityTellsItsIdleTimeOnlyWhileItsCameraDraws) {
    EnterCity();
    Camera& camera = *Controller().mainCamera();
    camera.SetEnabled(false);
    client.Frames(31);
    EXPECT_FALSE(Heard("67("));
    camera.SetEnabled(true);
    client.Frames(31);
    EXPECT_TRUE(Heard("67("));
}

// A glide that reaches the margin of a limit loses its speed across that limit and keeps the rest.
TEST_F(CameraTest, AGlideIntoTheMarginOfALimitLosesItsSpeedAcrossItOnly) {
    EnterWorld({28, 0, -300});
    Rig().SetCamFollowFactor(30);
    Slide(At(0.02f, 0.5f), At(0.98f, 0.8f), 1);
    Input::Inject::TouchUp(0);
    client.Frames(2);
    const Vector3 flung = Rig().CameraScrollVelocity();
    ASSERT_GT(std::abs(flung.x), 10);
    ASSERT_GT(std::abs(flung.z), 10);
    ASSERT_TRUE(
        client.RunUntil([&] { return Node().Position().x < Rig().CamPosMin().x + Rig().CamOverdragMargin(); }, 60));
    client.Frames(1);
    EXPECT_EQ(Rig().CameraScrollVelocity().x, 0);
    EXPECT_NE(Rig().CameraScrollVelocity().z, 0);
}

// In the city a camera put beyond its limits is pulled back by the spring, not set inside them at once.
TEST_F(CameraTest, TheCitysCameraBeyondItsLimitsSpringsBack) {
    EnterCity();
    const float margin = Rig().CamOverdragMargin(), beyond = Rig().CamPosMax().x + 20;
    Node().SetPosition({beyond, Node().Position().y, Node().Position().z});
    client.Frames(1);
    EXPECT_GT(Node().Position().x, Rig().CamPosMax().x + 10) << "about a third of the way back in a thirtieth";
    EXPECT_LT(Node().Position().x, beyond - 5);
    client.Frames(60);
    EXPECT_NEAR(Node().Position().x, Rig().CamPosMax().x - margin, 0.05f);
}

// A zoom, a zoom limit or a move that a script works out as NaN or infinity is refused: taken, it would put the
// camera nowhere for good, since every later step reckons from where it stands.
TEST_F(CameraTest, AZoomThatIsNoNumberLeavesTheCameraWhereItWas) {
    for (const char* call :
         {"SetCameraControllerCur(0/0)", "SetCameraControllerCur(1/0)", "SetCameraControllerMin(0/0)",
          "SetCameraControllerMax(0/0)", "SetCameraControllerMax(-1/0)", "SetCameraPos(0/0, 0, 0)",
          "SetCameraRot(0, 1/0, 0)", "SetCameraFov(0/0)", "SetCameraControllerX(0/0)", "SetCameraControlleY(-1/0)",
          "SetCameraControllerFollowFactor(0/0)", "SetCameraControllerAutoScrollDamp(0/0)",
          "SetCameraControllerOverdragMargin(0/0)"}) {
        SCOPED_TRACE(call);
        EnterWorld();
        const Vector3 before = Node().Position();
        client.Lua().DoString(std::string("Helper.") + call);
        client.Frames(20);
        const Vector3 after = Node().Position();
        EXPECT_TRUE(Engine::Math::IsFinite(after));
        EXPECT_NEAR(Rig().CamZoom(), 12, 0.01);
        Slide(At(0.3f, 0.5f), At(0.7f, 0.5f), 10);
        Lift();
        EXPECT_LT(Node().Position().x, before.x - 1);
    }
}

// A camera that a script puts some 1e19 or more off, up, down or beyond, is a number whose distance from the ground it
// looks at squares past the float range: read endless, the zoom spring took endless from it and put the camera nowhere,
// where touch could not reach it. It springs back, and a pinch brings it into its zoom range.
TEST_F(CameraTest, ACameraPutFarOffSpringsBackAndAPinchBringsItIntoRange) {
    for (const char* call : {"SetCameraPos(0, 1.5e19, 0)", "SetCameraPos(0, -3e19, 0)", "SetCameraPos(0, 1e30, 0)"}) {
        SCOPED_TRACE(call);
        EnterWorld();
        client.Lua().DoString(std::string("Helper.") + call);
        client.Frames(20);
        const Vector3 sprung = Node().Position();
        EXPECT_TRUE(Engine::Math::IsFinite(sprung));
        EXPECT_TRUE(std::isfinite(Rig().CamZoom()));
        Pinch(At(0.4f, 0.5f), At(0.6f, 0.5f));
        client.Frames(20);
        EXPECT_NEAR(Rig().CamZoom(), 5, 0.01);
        EXPECT_LT(std::abs(Node().Position().y), 100);
    }
}

// At the edge of the float range the camera's ground point and every sum with it run past the range, and endless less
// endless put the camera at no number, where no touch reached it again. In the city and on the map it comes back.
TEST_F(CameraTest, ACameraPutAtTheEdgeOfTheFloatRangeComesBackWhereverItStands) {
    for (const bool city : {false, true}) {
        for (const char* call : {"SetCameraPos(0, 3e38, 0)", "SetCameraPos(0, -3e38, 0)", "SetCameraPos(3.4e38, 10, 0)",
                                 "SetCameraPos(0, 10, -3.4e38)"}) {
            SCOPED_TRACE(testing::Message() << call << (city ? " in the city" : " on the map"));
            city ? EnterCity() : EnterWorld();
            client.Lua().DoString(std::string("Helper.") + call);
            client.Frames(90);  // the spring takes two thirds of the excess a frame
            const Vector3 sprung = Node().Position();
            EXPECT_TRUE(Engine::Math::IsFinite(sprung));
            EXPECT_TRUE(std::isfinite(Rig().CamZoom()));
            Pinch(At(0.4f, 0.5f), At(0.6f, 0.5f));
            client.Frames(20);
            EXPECT_GE(Rig().CamZoom(), Rig().CamZoomMin() - 0.01f);
            EXPECT_LE(Rig().CamZoom(), Rig().CamZoomMax());
            EXPECT_LT(std::abs(Node().Position().y), 200);
        }
    }
}

// An angle of view of none, a negative one or a half turn shows nothing through the camera: a script's is refused, and
// the camera keeps the one it had.
TEST_F(CameraTest, AnAngleOfViewThatShowsNothingIsRefused) {
    EnterCity();
    const Camera& camera = *Controller().mainCamera();
    const float before = camera.FieldOfView();
    for (const char* call : {"SetCameraFov(0)", "SetCameraFov(-30)", "SetCameraFov(180)", "SetCameraFov(1/0)"}) {
        const Testing::LogCapture log;
        client.Lua().DoString(std::string("Helper.") + call);
        client.Frames(2);
        EXPECT_EQ(camera.FieldOfView(), before) << call;
        EXPECT_TRUE(log.Contains("left as it was")) << call;
    }
    client.Lua().DoString("Helper.SetCameraFov(41)");
    EXPECT_EQ(camera.FieldOfView(), 41);
}

// A brake below 0 would speed a glide up, past its limit of 60, until the camera met the edge of the map.
TEST_F(CameraTest, ABrakeBelowZeroIsRefusedAndAGlideStillComesToRest) {
    EnterWorld();
    const Testing::LogCapture log;
    client.Lua().DoString("Helper.SetCameraControllerAutoScrollDamp(-250)");
    EXPECT_TRUE(log.Contains("left as it was"));
    EXPECT_EQ(Rig().AutoScrollDamp(), 250);
    Slide(At(0.3f, 0.5f), At(0.5f, 0.5f), 3);
    Input::Inject::TouchUp(0);
    client.Frames(1);
    const Vector3 lifted = Node().Position();
    float fastest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        client.Frames(1);
        fastest = std::max(fastest, glm::length(Rig().CameraScrollVelocity()));
    }
    EXPECT_FALSE(Rig().IsAutoScrolling());
    EXPECT_LE(fastest, 60);
    EXPECT_LT(glm::distance(Node().Position(), lifted), 20);

    client.Lua().DoString("Helper.SetCameraControllerAutoScrollDamp(0)");
    EXPECT_EQ(Rig().AutoScrollDamp(), 0);
}

// On the map and in the city the finger left after a pinch moves nothing: a drag takes again only once every finger has
// lifted.
TEST_F(CameraTest, TheFingerLeftAfterAPinchMovesNothing) {
    for (const bool city : {false, true}) {
        SCOPED_TRACE(city ? "city" : "map");
        city ? EnterCity() : EnterWorld();
        Slide(At(0.4f, 0.5f), At(0.4f, 0.5f), 1);
        Input::Inject::TouchDown(1, At(0.6f, 0.5f));
        client.Frames(2);
        Lift(1);
        const Vector3 before = Node().Position();
        Input::Inject::TouchMove(0, At(0.9f, 0.9f));
        client.Frames(10);
        EXPECT_EQ(Node().Position(), before);
        if (!city) {
            EXPECT_EQ(client.TakeEvents(), "27() 28() 1()");
        }
        Lift();
        Slide(At(0.4f, 0.5f), At(0.6f, 0.5f), 10);
        EXPECT_GT(glm::distance(Node().Position(), before), 1) << "the next drag moves the camera";
        Lift();
    }
}

TEST_F(CameraTest, TheDragAfterAPinchWorksEvenWhenBothFingersLandedTogether) {
    EnterWorld();
    Input::Inject::TouchDown(0, At(0.4f, 0.5f));
    Input::Inject::TouchDown(1, At(0.6f, 0.5f));
    client.Frames(2);
    Lift(1);
    Lift(0);
    const Vector3 before = Node().Position();
    Slide(At(0.3f, 0.5f), At(0.7f, 0.5f), 10);
    EXPECT_LT(Node().Position().x, before.x - 1);
}

// A touch that ends without the player lifting it on the scene is no click: one lifted while touch was off, or one
// that the system takes back, as when the window loses the focus with the finger, or the button, still down. The next
// tap is.
TEST_F(CameraTest, ATouchThatEndsUnseenOrTakenBackIsNoClickButTheNextTapIs) {
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"lifted while off",
         [&] {
             Controller().SetTouchEnabled(false);
             Lift();
             Controller().SetTouchEnabled(true);
             client.Frames(2);
         }},
        {"taken back",
         [&] {
             client.Frames(2);
             Input::Inject::ReleaseAll();
             client.Frames(3);
         }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        EnterWorld();
        Slide(At(0.5f, 0.5f), {}, 0);
        end();
        EXPECT_FALSE(Heard("15()"));
        Slide(At(0.5f, 0.5f), {}, 0);
        Lift();
        EXPECT_TRUE(Heard("15()"));
    }
}

// A finger that came down while touch was off, as on the loading screen of a scene switch, or that was down already
// when it went off, began on no scene that touch saw: lifted soon after touch comes back it is no tap of the new scene,
// which would select what lies under it or send a march, and moved it drags nothing, as a touch that began on the UI.
// The next touch works.
TEST_F(CameraTest, AFingerDownBeforeTouchCameBackIsNoTapOrDragUntilItLifts) {
    for (const bool downBefore : {false, true}) {
        for (const bool moves : {false, true}) {
            SCOPED_TRACE(std::string(downBefore ? "down before touch went off" : "down while touch was off") +
                         (moves ? ", then moved" : ", then lifted"));
            EnterWorld();
            if (downBefore) Slide(At(0.5f, 0.5f), {}, 0);
            Controller().SetTouchEnabled(false);
            if (!downBefore) Slide(At(0.5f, 0.5f), {}, 0);
            client.Frames(3);
            Controller().SetTouchEnabled(true);
            client.Frames(2);
            const Vector3 placed = Node().Position();
            if (moves) {
                Input::Inject::TouchMove(0, At(0.8f, 0.5f));
                client.Frames(3);
            }
            Lift();
            client.Frames(10);
            EXPECT_FALSE(Heard("15()"));
            EXPECT_TRUE(Near(Node().Position(), placed, 0.01f)) << glm::distance(Node().Position(), placed);
            Slide(At(0.5f, 0.5f), {}, 0);
            Lift();
            EXPECT_TRUE(Heard("15()"));
        }
    }
}

TEST_F(CameraTest, ADragCutShortByTouchGoingOffFlingsNothingWhenItComesBack) {
    EnterWorld();
    Slide(At(0.3f, 0.5f), At(0.7f, 0.5f), 10);
    client.TakeEvents();
    client.Lua().DoString("Helper.CloseMainCameraTouch()");
    // Where a script's move puts the camera meanwhile.
    Node().SetPosition({300, Node().Position().y, -300});
    Lift();
    const Vector3 placed = Node().Position();
    client.Lua().DoString("Helper.OpenMainCameraTouch()");
    client.Frames(60);
    EXPECT_TRUE(Heard("2(")) << "the scripts still hear that the drag ended";
    EXPECT_TRUE(Near(Node().Position(), placed, 0.01f)) << glm::distance(Node().Position(), placed);
}

// A drag that touch going off cut short is over, also for a finger that is down again when touch comes back: that
// finger moves nothing from where the camera was put meanwhile, and the scripts hear the first drag end once.
TEST_F(CameraTest, ADragCutShortByTouchGoingOffIsOverForAFingerDownWhenItComesBack) {
    for (const bool lifted : {false, true}) {
        EnterWorld();
        const Vector3 placed = Node().Position();
        Slide(At(0.3f, 0.5f), At(0.7f, 0.5f), 10);
        client.TakeEvents();
        client.Lua().DoString("Helper.CloseMainCameraTouch()");
        // Where a script's move puts the camera meanwhile.
        Node().SetPosition(placed);
        if (lifted) {
            Lift();
            Input::Inject::TouchDown(0, At(0.6f, 0.5f));
        }
        client.Frames(2);
        client.Lua().DoString("Helper.OpenMainCameraTouch()");
        client.Frames(30);
        EXPECT_TRUE(Near(Node().Position(), placed, 0.01f))
            << lifted << " " << glm::distance(Node().Position(), placed);
        const std::string events = " " + client.TakeEvents();
        size_t stops = 0;
        for (size_t at = events.find(" 2("); at != std::string::npos; at = events.find(" 2(", at + 1)) ++stops;
        EXPECT_EQ(stops, 1u) << lifted << events;
        Lift();
    }
}

// So is a drag or a pinch whose start is answered by turning touch off, as a script may, or by taking the main camera
// away, as a scene that brings its own does: the finger that goes on moving meanwhile, and is still down when touch
// comes back, moves nothing there, and the camera stays where it was.
TEST_F(CameraTest, AGestureEndedByTouchGoingOffAsItBeginsIsOverForTheFingerStillDownWhenItComesBack) {
    struct Case {
        const char* what;
        bool pinch;
        bool cameraTakenAway;
    };
    client.Lua().DoString("HeardBefore = GameEvent.OnEvent");
    for (const Case& c : {Case{"a drag", false, false}, Case{"a pinch", true, false},
                          Case{"a drag, the camera taken away", false, true}}) {
        EnterWorld();
        Lifetime handler;
        if (c.cameraTakenAway) {
            Controller().InputController->OnDragStart.Add(
                {&handler, [](Vector3, bool) { Controller().SetMainCamera(false); }});
        } else {
            client.Lua().DoString(std::string("local start = ") + (c.pinch ? "27" : "1") +
                                  "\n"
                                  "GameEvent.OnEvent = function(id, ...)\n"
                                  "    HeardBefore(id, ...)\n"
                                  "    if id == start then Helper.SetMainCameraInputTouch(false) end\n"
                                  "end");
        }
        Input::Inject::TouchDown(0, At(0.4f, 0.5f));
        if (c.pinch) Input::Inject::TouchDown(1, At(0.5f, 0.5f));
        client.Frames(1);
        Input::Inject::TouchMove(0, At(0.5f, 0.5f));
        client.Frames(2);
        ASSERT_FALSE(Controller().InputController->IsActiveAndEnabled()) << c.what;
        EXPECT_FALSE(Rig().IsDragging() || Rig().IsPinching()) << c.what;
        handler.End();
        client.Lua().DoString("GameEvent.OnEvent = HeardBefore");
        if (c.pinch) Input::Inject::TouchUp(1);
        Input::Inject::TouchMove(0, At(0.8f, 0.5f));
        client.Frames(2);
        const Vector3 placed = Node().Position();
        c.cameraTakenAway ? Controller().SetMainCamera(true) : Controller().SetTouchEnabled(true);
        client.Frames(30);
        EXPECT_TRUE(Near(Node().Position(), placed, 0.01f))
            << c.what << " " << glm::distance(Node().Position(), placed);
        Lift();
        client.Frames(31);
        EXPECT_EQ(Time::TargetFrameRate(), 30) << c.what;
    }
}

// A script whose handler of a drag's start or stop raises an error has its error reported, and the drag is the
// camera's all the same: it follows the finger from where the camera stands, not from where the last drag began, and
// once the finger lifts it flings and is over.
TEST_F(CameraTest, ADragWhoseStartOrStopAScriptFailsToHearMovesTheCameraAsAnyOther) {
    client.Lua().DoString("HeardBefore = GameEvent.OnEvent");
    // From now on the scripts' handler of that event raises an error (of none, for 0).
    const auto FailOn = [this](int failing) {
        client.Lua().DoString("local failing = " + std::to_string(failing) +
                              "\n"
                              "GameEvent.OnEvent = function(id, ...)\n"
                              "    HeardBefore(id, ...)\n"
                              "    if id == failing then error('the handler fails') end\n"
                              "end");
    };
    const auto drag = [&](int failing) {
        EnterWorld();
        Slide(At(0.3f, 0.5f), At(0.4f, 0.5f), 3);
        Lift();
        client.Frames(60);
        Node().SetPosition({300, Node().Position().y, -300});
        FailOn(failing);
        Slide(At(0.6f, 0.5f), At(0.5f, 0.5f), 5);
        const Vector3 dragged = Node().Position();
        Lift();
        client.Frames(60);
        client.Lua().DoString("GameEvent.OnEvent = HeardBefore");
        EXPECT_FALSE(Rig().IsDragging()) << failing;
        EXPECT_EQ(Time::TargetFrameRate(), 30) << failing;
        return std::pair(dragged, Node().Position());
    };
    const auto [dragged, flung] = drag(0);
    for (const int failing : {1, 2}) {
        Testing::LogCapture log;
        const auto [draggedNow, flungNow] = drag(failing);
        EXPECT_TRUE(log.Contains("the handler fails")) << failing;
        EXPECT_TRUE(Near(draggedNow, dragged, 0.01f)) << failing << " " << glm::distance(draggedNow, dragged);
        EXPECT_TRUE(Near(flungNow, flung, 0.01f)) << failing << " " << glm::distance(flungNow, flung);
    }

    // So is a pinch: it zooms, and is over once the fingers lift.
    const auto pinch = [&](int failing) {
        EnterWorld();
        FailOn(failing);
        Pinch(At(0.45f, 0.5f), At(0.55f, 0.5f));
        client.Lua().DoString("GameEvent.OnEvent = HeardBefore");
        EXPECT_FALSE(Rig().IsPinching()) << failing;
        return Rig().CamZoom();
    };
    const float zoomed = pinch(0);
    for (const int failing : {27, 28}) EXPECT_NEAR(pinch(failing), zoomed, 0.01f) << failing;
}

// Nor is a tap lost to a script that fails to hear that the chat closes (15): it reaches the scene all the same. Nor a
// pinch in the city to one that fails to hear of the zoom (25): the ground under the fingers stays there, and the
// camera moves on as it would.
TEST_F(CameraTest, ATapOrACityPinchWhoseEventAScriptFailsToHearIsTheSceneAndTheCamerasAllTheSame) {
    client.Lua().DoString(R"(HeardBefore = GameEvent.OnEvent
                             GameEvent.OnEvent = function(id, ...)
                                 HeardBefore(id, ...)
                                 if id == Failing then error('the handler fails') end
                             end)");
    const auto scene = std::make_shared<TappedScene>();
    const auto previous = std::exchange(SceneManager::Instance()->curScene, scene);
    EnterWorld();
    SceneObject::Create("castle")->AddComponent<BoxCollider>()->SetCenter({301, 0, -300});
    {
        Testing::LogCapture log;
        client.Lua().DoString("Failing = 15");
        client.Lua().DoString("pcall(Helper.TapWorldPosition, Vector3.New(301, 0, -300))");
        EXPECT_TRUE(log.Contains("the handler fails"));
        EXPECT_EQ(scene->names, "castle");
    }
    SceneManager::Instance()->curScene = previous;

    const auto pinch = [&](int failing) {
        EnterCity();
        Node().SetPosition({0, 40, 20});
        client.Lua().DoString("Failing = " + std::to_string(failing));
        Pinch(At(0.35f, 0.4f), At(0.45f, 0.4f));
        client.Frames(30);
        client.Lua().DoString("Failing = nil");
        return std::pair(Node().Position(), Rig().CamZoom());
    };
    // The city's zoom is told in a game only.
    GAME_STATE& state = GameManager::Instance()->m_gameState;
    const GAME_STATE before = std::exchange(state, GAME_STATE::GAMING);
    const auto [place, zoom] = pinch(0);
    EXPECT_TRUE(Heard("25(")) << "the zoom is told";
    Testing::LogCapture log;
    const auto [placeNow, zoomNow] = pinch(25);
    EXPECT_TRUE(log.Contains("the handler fails"));
    EXPECT_NEAR(zoomNow, zoom, 0.01f);
    EXPECT_TRUE(Near(placeNow, place, 0.01f)) << glm::distance(placeNow, place);
    state = GAME_STATE::INIT;
    pinch(0);
    EXPECT_FALSE(Heard("25(")) << "the zoom is told outside a game";
    state = before;
    client.Lua().DoString("GameEvent.OnEvent = HeardBefore");
}

// A drag under way when the touch camera alone goes off, as it does for the world map's jumps, or one begun while it
// is off, moves the camera no more once it is back on: it would take the camera back to where the drag began.
TEST_F(CameraTest, ADragAcrossATimeTheTouchCameraWasOffLeavesTheCameraWhereItWasPut) {
    for (const bool beganWhileOff : {false, true}) {
        EnterWorld();
        if (beganWhileOff) Controller().SetTouchCameraEnabled(false);
        Slide(At(0.3f, 0.5f), At(0.5f, 0.5f), 5);
        if (!beganWhileOff) Controller().SetTouchCameraEnabled(false);
        Node().SetPosition({300, Node().Position().y, -300});
        const Vector3 placed = Node().Position();
        Controller().SetTouchCameraEnabled(true);
        client.Frames(20);
        EXPECT_TRUE(Near(Node().Position(), placed, 0.01f))
            << beganWhileOff << " " << glm::distance(Node().Position(), placed);
        Lift();
    }
}

// So does a pinch: the ground under its first centre, which it keeps still, and the place it began at are stale once
// the camera has been put elsewhere, and the fingers' spread meanwhile is no zoom of the camera that came back.
TEST_F(CameraTest, APinchAcrossATimeTheTouchCameraWasOffLeavesTheCameraWhereItWasPut) {
    for (const bool beganWhileOff : {false, true}) {
        EnterWorld();
        if (beganWhileOff) Controller().SetTouchCameraEnabled(false);
        Input::Inject::TouchDown(0, At(0.45f, 0.5f));
        Input::Inject::TouchDown(1, At(0.55f, 0.5f));
        client.Frames(2);
        Input::Inject::TouchMove(1, At(0.6f, 0.5f));
        client.Frames(2);
        if (!beganWhileOff) Controller().SetTouchCameraEnabled(false);
        Node().SetPosition({280, Node().Position().y, -290});
        const Vector3 placed = Node().Position();
        const float zoom = Rig().CamZoom();
        Controller().SetTouchCameraEnabled(true);
        for (int frame = 1; frame <= 10; ++frame) {
            Input::Inject::TouchMove(1, At(0.6f + 0.01f * frame, 0.5f));
            client.Frames(1);
        }
        EXPECT_TRUE(Near(Node().Position(), placed, 0.01f))
            << beganWhileOff << " " << glm::distance(Node().Position(), placed);
        EXPECT_NEAR(Rig().CamZoom(), zoom, 0.01f) << beganWhileOff;
        Lift(1);
        Lift(0);
        client.Frames(30);
        EXPECT_TRUE(Near(Node().Position(), placed, 0.01f))
            << beganWhileOff << " " << glm::distance(Node().Position(), placed);
    }
}

// A fling still gliding when touch goes off, as a jump from a button of the interface turns it off, is over: the camera
// stays where it was put when touch comes back.
TEST_F(CameraTest, AFlingUnderWayWhenTouchGoesOffIsOverWhenItComesBack) {
    EnterWorld();
    Slide(At(0.3f, 0.5f), At(0.7f, 0.5f), 2);
    Input::Inject::TouchUp(0);
    client.Frames(2);
    client.Frames(1);
    ASSERT_TRUE(Rig().IsAutoScrolling());
    Controller().SetTouchCameraEnabled(false);
    Node().SetPosition({300, Node().Position().y, -300});
    const Vector3 placed = Node().Position();
    client.Frames(10);
    Controller().SetTouchCameraEnabled(true);
    client.Frames(60);
    EXPECT_TRUE(Near(Node().Position(), placed, 0.01f)) << glm::distance(Node().Position(), placed);
}

// A drag whose finger, or button, the system takes back, as when the window loses the focus or goes to the background
// mid-drag, was never let go by the player: the camera stops where it is instead of gliding on by itself, and the
// scripts hear the drag end there with no momentum.
TEST_F(CameraTest, ADragThatTheSystemTakesBackFlingsNothing) {
    EnterWorld();
    Slide(At(0.2f, 0.5f), At(0.8f, 0.5f), 6);
    client.TakeEvents();
    Input::Inject::ReleaseAll();
    client.Frames(2);
    const Vector3 stopped = Node().Position();
    client.Frames(30);
    EXPECT_FALSE(Rig().IsAutoScrolling());
    EXPECT_TRUE(Near(Node().Position(), stopped, 0.01f)) << glm::distance(Node().Position(), stopped);
    const std::string events = client.TakeEvents();
    EXPECT_TRUE(events.starts_with("2((1024, 360, 0),(0, 0, 0))")) << events;
    Slide(At(0.2f, 0.5f), At(0.8f, 0.5f), 6);
    Lift();
    EXPECT_TRUE(Rig().IsAutoScrolling()) << "a drag that the player lets go of still flings";
}

// So is one that a script ends by turning touch input off while the finger is still down, the camera's touch left on:
// the camera stays where the drag left it.
TEST_F(CameraTest, ADragThatTouchInputGoingOffEndsFlingsNothing) {
    EnterWorld();
    Slide(At(0.2f, 0.5f), At(0.8f, 0.5f), 6);
    client.Lua().DoString("Helper.SetMainCameraInputTouch(false)");
    client.Frames(2);
    const Vector3 stopped = Node().Position();
    client.Frames(30);
    EXPECT_FALSE(Rig().IsAutoScrolling());
    EXPECT_TRUE(Near(Node().Position(), stopped, 0.01f)) << glm::distance(Node().Position(), stopped);
    Lift();
    client.Lua().DoString("Helper.SetMainCameraInputTouch(true)");
}

// So is a step of the zoom, as a turn of the wheel starts: it would zoom and tilt the camera from wherever it was put.
TEST_F(CameraTest, AZoomStepUnderWayWhenTouchGoesOffIsOverWhenItComesBack) {
    EnterCity();
    Input::Inject::MouseMove(At(0.5f, 0.5f));
    Input::Inject::Wheel(-1);
    client.Frames(3);
    client.Lua().DoString("Helper.CloseMainCameraTouch()");
    client.Frames(25);
    const float zoom = Rig().CamZoom(), pitch = Node().LocalEulerAngles().x;
    client.Lua().DoString("Helper.OpenMainCameraTouch()");
    client.Frames(30);
    EXPECT_NEAR(Rig().CamZoom(), zoom, 0.01f);
    EXPECT_NEAR(Node().LocalEulerAngles().x, pitch, 0.01f);
}

TEST_F(CameraTest, LocksSwallowTouchesUntilAClickAfterTheirTime) {
    EnterWorld();
    RootTouchHelper::SetRootTouchable("A", false, 2);
    RootTouchHelper::SetRootTouchable("A", false, 0.1f);
    RootTouchHelper::SetRootTouchable("B", false, 9);
    RootTouchHelper::SetRootTouchable("B", true, 0);
    for (const bool touchableAfter : {false, true}) {
        client.Frames(35);
        Slide(At(0.5f, 0.5f), {}, 0);
        Lift();
        EXPECT_EQ(Gui::Root::Instance().Touchable(), touchableAfter);
        EXPECT_FALSE(Heard("15()"));
    }
}

// Of two locks the one that runs longest decides: a click before its time does nothing, one after it lets both go; and
// once it is released, the other decides alone. A lock released that was never taken leaves the root as it was.
TEST_F(CameraTest, TheLockThatRunsLongestDecidesWhenAClickLetsThemGo) {
    EnterWorld();
    const auto clickAt = [&](double start, double seconds) {
        while (Time::Real() < start + seconds) client.Frames(1);
        Slide(At(0.5f, 0.5f), {}, 0);
        Lift();
        return Gui::Root::Instance().Touchable();
    };
    double start = Time::Real();
    RootTouchHelper::SetRootTouchable("A", false, 5);
    RootTouchHelper::SetRootTouchable("B", false, 2);
    EXPECT_FALSE(clickAt(start, 3));
    EXPECT_FALSE(clickAt(start, 4.8));
    EXPECT_TRUE(clickAt(start, 5.1));

    start = Time::Real();
    RootTouchHelper::SetRootTouchable("A", false, 5);
    RootTouchHelper::SetRootTouchable("B", false, 2);
    RootTouchHelper::SetRootTouchable("A", true, 0);
    EXPECT_FALSE(Gui::Root::Instance().Touchable());
    EXPECT_TRUE(clickAt(start, 2.5)) << "B alone decides";

    Gui::Root::Instance().SetTouchable(false);
    RootTouchHelper::SetRootTouchable("Never", true, 0);
    EXPECT_FALSE(Gui::Root::Instance().Touchable());
    Gui::Root::Instance().SetTouchable(true);
}

TEST_F(CameraTest, ALockThatTheLastGameHeldEndsWithTheReturnToLogin) {
    EnterWorld();
    // As a script takes it, until it lets go itself.
    RootTouchHelper::SetRootTouchable("Script", false, 65535);
    EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
    RootTouchHelper::SetRootTouchable("Show", false, 2);
    RootTouchHelper::SetRootTouchable("Show", true, 0);
    EXPECT_TRUE(Gui::Root::Instance().Touchable());
}

// A move turns each axis the short way round, leaves the angle of view alone unless it is given one, and only a move
// that does not end in a building takes the zoom's progress from where it arrives.
TEST_F(CameraTest, AMoveTurnsTheShortWayAndKeepsWhatItIsNotGiven) {
    EnterCity();
    EXPECT_EQ(Rig().zoomInterval, 52);
    EXPECT_EQ(Rig().zoomIntervalTime, 0.3f);
    Camera& camera = *Controller().mainCamera();
    camera.SetFieldOfView(35);
    Node().SetEulerAngles({10, 90, 0});
    CamInfo move;
    move.camPos = Node().Position();
    move.camRot = {350, 90, 0};
    move.duration = 1;
    Controller().CityCameraMoveAndRotate(move);
    for (int frame = 0; frame < 40; ++frame) {
        client.Frames(1);
        const float x = Node().EulerAngles().x;
        EXPECT_TRUE(x <= 10.01f || x >= 349.99f) << frame << ": " << x;
        EXPECT_EQ(camera.FieldOfView(), 35) << frame;
    }

    for (const bool isInBuild : {true, false}) {
        Rig().SetZoomProgress(0);
        CamInfo place;
        place.camPos = {0, 50, 60};
        place.camRot = {28, 90, 0};
        place.isSoon = true;
        place.isInBuild = isInBuild;
        Controller().CityCameraMoveAndRotate(place);
        EXPECT_NEAR(Rig().ZoomProgress(), isInBuild ? 0 : 0.5f, 1e-3f) << isInBuild;
        EXPECT_EQ(Controller().TouchEnabled(), !isInBuild);
    }
}

// The map's margins move its limits inwards, and limits set anew count once the touch camera is switched back on.
TEST_F(CameraTest, TheMapsMarginsAndNewLimitsKeepTheViewIn) {
    const auto edge = [] { return GroundAt(At(0.5f, 0.5f)); };
    Controller().EnterOpenCountry(0, 0, 200, 150);
    Node().SetPosition({700, 10, -10});
    Rig().SetCamZoom(12);
    Ready();
    client.Frames(30);
    EXPECT_LE(edge().x, WorldTool::GetBigMapWidth() + CameraController::MAP_OUTER_SIZE_X - 200 + 0.01f);
    EXPECT_LE(edge().z, CameraController::MAP_OUTER_SIZE_Y - 150 + 0.01f);

    Rig().SetBoundaryMin({250, -400});
    Rig().SetBoundaryMax({350, -200});
    Controller().SetTouchCameraEnabled(false);
    Controller().SetTouchCameraEnabled(true);
    Node().SetPosition(Node().Position() + Vector3(500, 0, 0));
    client.Frames(30);
    EXPECT_LE(GroundAt(At(1, 0.5f)).x, 350 + 1e-2f);
}

// A rectangle too small for the view leaves the camera a range of twice the margin in each axis, about the middle of
// the range that the rectangle alone would give.
TEST_F(CameraTest, ARectangleNarrowerThanTheViewLeavesTwiceTheMarginAboutItsMiddle) {
    EnterWorld();
    const auto seen = [](float x, float y) {
        const Vector3 point = Rig().GetIntersectionPoint(Rig().Cam()->ViewportPointToRay({x, y}));
        return Vector2(point.x, point.z);
    };
    Vector2 lo = seen(1, 0.5f), hi = lo;
    for (const Vector2 corner : {seen(0, 0.5f), seen(0.5f, 1), seen(0.5f, 0)}) {
        lo = glm::min(lo, corner);
        hi = glm::max(hi, corner);
    }
    const Vector2 beneath(Node().Position().x, Node().Position().z);
    const Vector2 cornerMin(300, -300), cornerMax(302, -297);
    Rig().SetBoundaryMin(cornerMin);
    Rig().SetBoundaryMax(cornerMax);
    Rig().ResetCameraBoundaries();

    const Vector2 middle = (cornerMin + cornerMax) / 2.0f + beneath - (lo + hi) / 2.0f;
    const float margin = Rig().CamOverdragMargin();
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(Rig().CamPosMin()[axis], middle[axis] - margin, 1e-3) << axis;
        EXPECT_NEAR(Rig().CamPosMax()[axis], middle[axis] + margin, 1e-3) << axis;
    }
}

// In the city the camera's far limit follows its zoom and pitch, and it never stands further out than x = -131,
// whatever the rectangle allows.
TEST_F(CameraTest, TheCitysLimitsFollowTheZoomAndStopShortOfTheGate) {
    EnterCity();
    Rig().SetBoundaryMin({-100000, -44});
    Rig().ResetCameraBoundaries();
    EXPECT_EQ(Rig().CamPosMin().x, -131);
    const float pitch = Node().EulerAngles().x * Math::kDegreesToRadians;
    EXPECT_NEAR(Rig().CamPosMax().x, 140 - Rig().CamZoom() * std::cos(pitch), 1e-3) << Node().EulerAngles().x;
}

// In the city the camera stands as far from the ground as its zoom progress says, whatever a script put it at: the
// limits that it then keeps to are those of where it went, not of where a zoom or a move from a script had put it.
TEST_F(CameraTest, TheCitysCameraKeepsToTheLimitsOfWhereItStandsOnceItTakesItsZoomBack) {
    const std::function<void()> nearer[] = {
        [this] { client.Lua().DoString("Helper.SetCameraControllerCur(40)"); },
        [] {
            CamInfo move;
            move.camPos = Node().Position() - Vector3(0, 14, 0);
            move.camRot = Node().EulerAngles();
            move.isSoon = true;
            Controller().CityCameraMoveAndRotate(move);
        },
    };
    for (size_t way = 0; way < std::size(nearer); ++way) {
        EnterCity();
        nearer[way]();
        client.Frames(1);
        const Vector2 low = Rig().CamPosMin(), high = Rig().CamPosMax();
        Rig().ResetCameraBoundaries();
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_NEAR(low[axis], Rig().CamPosMin()[axis], 1e-3f) << way << " " << axis;
            EXPECT_NEAR(high[axis], Rig().CamPosMax()[axis], 1e-3f) << way << " " << axis;
        }
        client.Frames(60);
        const float x = Node().Position().x, margin = Rig().CamOverdragMargin();
        EXPECT_GE(x, Rig().CamPosMin().x + margin - 0.05f) << way;
        EXPECT_LE(x, Rig().CamPosMax().x - margin + 0.05f) << way;
    }
}

// Only a zoom progress beyond 0.95 counts as far out, and restarts the idle time.
TEST_F(CameraTest, AZoomProgressBeyondNinetyFivePercentRestartsTheIdleTime) {
    EnterCity();
    for (const auto& [progress, idle] : {std::pair{0.5f, 7.0f}, {0.95f, 7.0f}, {0.96f, 0.0f}, {1.0f, 0.0f}}) {
        Controller().InputController->SetIdleTime(7);
        Rig().SetZoomProgress(progress);
        EXPECT_EQ(Controller().InputController->IdleTime(), idle) << progress;
    }
}

// A camera that looks along the ground sees it at the edge of the float range, so the peak adds nothing; the hit point
// of any other pitch is where a ray from the camera at that pitch lands.
TEST_F(CameraTest, TheHitPointOfAFlatCameraLiesAtTheEdgeOfTheFloatRange) {
    EnterCity();
    Node().SetLocalEulerAngles({45, 90, 0});
    EXPECT_TRUE(Near(Rig().GetHitPoint({10, 20, 30}), {30, 0, 30}, 1e-3f));
    Node().SetLocalEulerAngles({0, 90, 0});
    EXPECT_EQ(Rig().GetHitPoint({10, 20, 30}).x, std::numeric_limits<float>::max());
}

TEST_F(CameraTest, AnInterruptedMoveFailsOnceAndTouchStaysOffUntilTheNextEnds) {
    EnterCity();
    client.Lua().DoString(R"(
        Ends = ""
        function Move(name, x)
            local move = GameFramework.CamInfo.New()
            move.camPos, move.camRot, move.duration = Vector3.New(x, 50, 60), Vector3.New(30, 90, 0), 0.5
            move.callback = function() Ends = Ends .. name .. " arrived;" end
            move.errCallBack = function() Ends = Ends .. name .. " failed;" end
            Helper.CityCameraMoveAndRotate(move)
        end
        Move("first", 0))");
    client.Frames(5);
    client.Lua().DoString("Move('second', 20)");
    client.Frames(14);
    EXPECT_FALSE(Controller().TouchEnabled());
    EXPECT_TRUE(Near(Node().Position(), {20, 50, 60}, 0.5f));
    client.Frames(1);
    EXPECT_TRUE(Controller().TouchEnabled());
    client.Lua().DoString("assert(Ends == 'first failed;second arrived;', Ends)");
}

// A move to a pose that is no number is refused, once, at the frame's end, and the move under way goes on to its end;
// one whose failure asks for it again fails once a frame, and the game goes on meanwhile.
TEST_F(CameraTest, AMoveToAPoseThatIsNoNumberFailsAndLeavesTheMoveUnderWay) {
    EnterCity();
    client.Lua().DoString(R"(
        Ends = ""
        function Move(name, position, rotation, soon, again)
            local move = GameFramework.CamInfo.New()
            move.camPos, move.camRot, move.duration, move.isSoon = position, rotation, 0.5, soon
            move.callback = function() Ends = Ends .. name .. " arrived;" end
            move.errCallBack = function()
                Ends = Ends .. name .. " failed;"
                if again then Helper.CityCameraMoveAndRotate(move) end
            end
            Helper.CityCameraMoveAndRotate(move)
        end
        Move("first", Vector3.New(20, 50, 60), Vector3.New(30, 90, 0), false)
        Move("nowhere", Vector3.New(0/0, 50, 60), Vector3.New(30, 90, 0), false)
        Move("askew", Vector3.New(0, 50, 60), Vector3.New(30, 1/0, 0), true))");
    client.Lua().DoString("assert(Ends == '', Ends)");
    client.Frames(14);
    EXPECT_TRUE(Near(Node().Position(), {20, 50, 60}, 0.5f));
    client.Frames(1);
    EXPECT_TRUE(Controller().TouchEnabled());
    client.Lua().DoString("assert(Ends == 'nowhere failed;askew failed;first arrived;', Ends)");
    const Vector3 arrived = Node().Position();

    client.Lua().DoString("Ends = '' Move('again', Vector3.New(0, 0/0, 0), Vector3.New(30, 90, 0), true, true)");
    client.Frames(3);
    client.Lua().DoString("assert(Ends == 'again failed;again failed;again failed;', Ends)");
    EXPECT_EQ(Node().Position(), arrived);
}

// A move that the interrupted one's callback asks for gives way to the move that interrupted it: two would run side by
// side and leave the camera between their ends, and the later one out of reach. It fails once, when the frame ends, so
// that a failure that asks for the move again asks as any script does, and the later request then wins.
TEST_F(CameraTest, AMoveAskedForByAnInterruptedMovesCallbackFailsOnceAndDoesNotRunBesideTheNext) {
    EnterCity();
    client.Lua().DoString(R"(
        Ends = ""
        function Move(name, x, onFailure)
            local move = GameFramework.CamInfo.New()
            move.camPos, move.camRot, move.duration = Vector3.New(x, 50, 60), Vector3.New(30, 90, 0), 0.5
            move.callback = function() Ends = Ends .. name .. " arrived;" end
            move.errCallBack = function()
                Ends = Ends .. name .. " failed;"
                if onFailure then onFailure() end
            end
            Helper.CityCameraMoveAndRotate(move)
        end
        Move("first", 0, function() Move("back", -20) end))");
    client.Frames(5);
    client.Lua().DoString("Move('second', 20)");
    client.Frames(14);
    EXPECT_TRUE(Near(Node().Position(), {20, 50, 60}, 0.5f)) << Node().Position().x;
    client.Frames(10);
    client.Lua().DoString("assert(Ends == 'first failed;back failed;second arrived;', Ends)");

    // One that asks for itself again whenever it fails.
    client.Lua().DoString(R"(
        Ends = ""
        function Retry() Move("back", -20, Retry) end
        Move("first", 0, Retry))");
    client.Frames(5);
    client.Lua().DoString("Move('second', 20)");
    client.Frames(25);
    client.Lua().DoString("assert(Ends == 'first failed;back failed;second failed;back arrived;', Ends)");
}

// The game that asked for a move has ended: the move stops where it is, calls nobody back and switches no touch on.
TEST_F(CameraTest, AMoveUnderWayEndsWithTheReturnToLogin) {
    std::string ends;
    StartCityMove(0.5f, ends);
    EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
    const Vector3 left = Node().Position();
    client.Frames(20);
    EXPECT_FALSE(Controller().TouchEnabled());
    EXPECT_FALSE(Controller().TouchCameraEnabled());
    EXPECT_TRUE(Near(Node().Position(), left, 1e-4f));
    EXPECT_EQ(ends, "");
}

// A move of the city's camera ends with the city: left for the world map while it runs, it would turn the world's
// camera to the city's angles and stand it in the city's coordinates. It ends as an interrupted move does.
TEST_F(CameraTest, AMoveUnderWayEndsWhenTheCityIsLeft) {
    std::string ends;
    StartCityMove(1, ends);
    Controller().OnHideMainCity();
    EXPECT_EQ(ends, "failed;");
    EnterWorld();
    const Vector3 placed = Node().Position();
    client.Frames(40);
    EXPECT_TRUE(Near(Node().LocalEulerAngles(), {38, 0, 0}, 1e-3f)) << Node().LocalEulerAngles().y;
    EXPECT_TRUE(Near(Node().Position(), placed, 0.01f));
    EXPECT_EQ(ends, "failed;");
}

// Opened at the highest quality, the tilt-shift blur can be closed after the player has chosen a lower one.
TEST_F(CameraTest, ABlurOpenedAtPerfectClosesAtAnyQuality) {
    DeviceQuality& quality = DeviceQuality::Instance();
    quality.SetCurrentQuality(QualityEnum::High);
    Controller().OpenBlureEffect(true, 0.5f, 0.5f, 1);
    EXPECT_FALSE(Controller().mainCamera()->GetComponent<TiltShift>()) << "below the highest, it never opens";
    quality.SetCurrentQuality(QualityEnum::Perfect);
    Controller().OpenBlureEffect(true, 0.5f, 0.5f, 1);
    const Handle<TiltShift> blur = Controller().mainCamera()->GetComponent<TiltShift>();
    ASSERT_TRUE(blur && blur->Enabled());
    quality.SetCurrentQuality(QualityEnum::High);
    Controller().OpenBlureEffect(false, 0.5f, 0.5f, 1);
    EXPECT_FALSE(blur->Enabled());
    Controller().OpenBlureEffect(true, 0.5f, 0.5f, 1);
    EXPECT_FALSE(blur->Enabled()) << "nor opens again";
}

TEST_F(CameraTest, AShakeLastsNineFramesAndRestoresThePose) {
    const auto object = SceneObject::Create();
    object->GetTransform().SetPosition({0.1f, 0.2f, 0.3f});
    const auto shake = ShakeCamera::Shake(*object);
    shake->shakeLevel = 100;
    client.Frames(9);
    EXPECT_NE(object->GetTransform().Position(), Vector3(0.1f, 0.2f, 0.3f));
    ShakeCamera::Shake(*object);
    client.Frames(1);
    EXPECT_FALSE(shake->Enabled());
    EXPECT_EQ(object->GetTransform().Position(), Vector3(0.1f, 0.2f, 0.3f));
}

// A shake runs while its length is beyond its clock: one of no length, or of a length that is no number, as a template
// may give it, ends in its first frame and leaves the camera where it was.
TEST_F(CameraTest, AShakeOfNoLengthOrOfOneThatIsNoNumberEndsAtOnce) {
    for (const float length : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const auto object = SceneObject::Create();
        object->GetTransform().SetPosition({1, 2, 3});
        const auto shake = ShakeCamera::Shake(*object);
        shake->m_FduringTime = length;
        shake->shakeLevel = 100;
        client.Frames(1);
        EXPECT_FALSE(shake->Enabled()) << length;
        EXPECT_EQ(object->GetTransform().Position(), Vector3(1, 2, 3)) << length;
        Destroy(object);
    }
}

// Each frame's jolt is drawn on x and y from -2 up to just below the level, and the camera moves a twentieth of it: at
// level -1 always -2, at the level a new shake has, one of -2, -1 and 0.
TEST_F(CameraTest, AShakesJoltsReachFromMinusTwoToJustBelowItsLevel) {
    const Vector3 rest(1, 2, 3);
    for (const auto& [level, jolts] : {std::pair{-1, std::set<float>{-2}}, std::pair{1, std::set<float>{-2, -1, 0}}}) {
        std::set<float> drawn;
        for (int shake = 0; shake < 20; ++shake) {
            const auto object = SceneObject::Create();
            object->GetTransform().SetPosition(rest);
            ShakeCamera::Shake(*object)->shakeLevel = level;
            for (int frame = 0; frame < 9; ++frame) {
                client.Frames(1);
                const Vector3 jolt = (object->GetTransform().Position() - rest) / ShakeCamera::kReach;
                EXPECT_EQ(jolt.z, 0);
                for (const float axis : {jolt.x, jolt.y}) {
                    EXPECT_NEAR(axis, std::round(axis), 1e-3f) << level;
                    drawn.insert(std::round(axis));
                }
            }
            Destroy(object);
        }
        EXPECT_EQ(drawn, jolts) << level;
        EXPECT_EQ(ShakeCamera::kReach, 0.05f);
    }
}

// The listener tells the sound engine how far the camera is, less 43 and by nine tenths, at most 100 and with no least,
// while it is open and once the distance has changed by more than a hundredth.
TEST_F(CameraTest, TheListenerTellsTheCamerasDistanceWhileOpenOnceItHasChanged) {
    for (const char* bank : {"Init", "Setting", "Login"})
        File::Write(client.Package() / "assets/Patches" / (std::string(bank) + ".bnk"), SoundBank().Write());
    Melvane::AudioInitSettings::Instance()->Initialize();
    EnterWorld();
    Controller().SetTouchCameraEnabled(false);
    const auto ear = SceneObject::Create("Ear")->AddComponent<CameraListenerPosition>();
    const auto heard = [&](float distance) {
        const Transform& camera = Controller().mainCamera()->GetTransform();
        ear->GetTransform().SetPosition(camera.Position() + Vector3(0, 0, distance));
        client.Frames(2);
        return Melvane::Sound().Parameter("CameraDistance");
    };
    EXPECT_EQ(heard(50), std::nullopt) << "closed";
    ear->SetIsOpen(true);
    const std::pair<float, float> cases[] = {{50, 6.3f},   {50.005f, 6.3f}, {50.05f, 6.345f},
                                             {10, -29.7f}, {200, 100},      {43, 0}};
    for (const auto& [distance, value] : cases) EXPECT_NEAR(heard(distance).value_or(NAN), value, 1e-3f) << distance;
    ear->SetIsOpen(false);
    EXPECT_NEAR(heard(60).value_or(NAN), 0, 1e-3f) << "closed again";
    Controller().SetTouchCameraEnabled(true);
}

// The interface's shake, as the scripts start it, while the screen turns: the stage camera takes its place for the new
// screen meanwhile, and the shake ends there instead of putting the interface back where the old screen had it.
// Another shaken camera that something else moves meanwhile ends where that put it too.
TEST_F(CameraTest, AShakeEndsWhereTheCameraWasPutWhileItShook) {
    const Handle<Camera> stage = Gui::StageCamera::Main();
    ASSERT_TRUE(stage);
    client.Lua().DoString("Helper.UIShakeCamera()");
    EXPECT_EQ(stage->Owner().GetComponent<ShakeCamera>()->shakeLevel, 1) << "the script's shake keeps the level";
    client.Frames(3);
    Screen::SetResolution(720, 1280);
    client.Frames(12);
    const Vector3 shaken = stage->GetTransform().Position();
    Gui::StageCamera::Frame({720, 1280});
    EXPECT_EQ(shaken, stage->GetTransform().Position());
    Screen::SetResolution(1280, 720);
    client.Frames(2);

    const auto object = SceneObject::Create();
    const auto shake = ShakeCamera::Shake(*object);
    shake->shakeLevel = 100;
    client.Frames(3);
    object->GetTransform().SetPosition({5, 6, 7});
    client.Frames(12);
    EXPECT_FALSE(shake->Enabled());
    EXPECT_EQ(object->GetTransform().Position(), Vector3(5, 6, 7));
}

/// A main camera with nothing else on it, as a test scene of its own has.
Handle<SceneObject> BareMainCamera() {
    const Handle<SceneObject> camera = SceneObject::Create("Bench Camera");
    camera->SetTag(std::string(Camera::kMainTag));
    camera->AddComponent<Camera>();
    return camera;
}

// In a scene of its own, the tuning tool gives a bare main camera all that the city's touch control needs.
TEST(CityCamMoveTool, TakesOrAddsTheTouchCameraAndItsInputController) {
    Testing::TestClient client;
    const Testing::LogCapture log;
    const Handle<SceneObject> camera = BareMainCamera();
    SceneObject::Create("Bench")->AddComponent<CityCamMoveTool>();
    client.Frames(1);
    EXPECT_TRUE(camera->GetComponent<Pannix::TouchCameraRig>());
    EXPECT_TRUE(camera->GetComponent<Pannix::TouchInputController>());
}

// The tool's slider starts at 0.3 and shows what it sets, and its view has bounds of its own; the focus looks down
// from its place, zooms in past its end and back, and gives the camera back tilted for where the zoom ended.
TEST(CityCamMoveTool, ItsSliderShowsWhatItSetsAndItsFocusOvershootsAndGivesTheCameraBackTilted) {
    Testing::TestClient client;
    const Testing::LogCapture log;
    const Handle<SceneObject> camera = BareMainCamera();
    const Handle<SceneObject> bench = SceneObject::Create("Bench");
    bench->SetActive(false);
    const auto tool = bench->AddComponent<CityCamMoveTool>();
    tool->slider = SceneObject::Create("slider")->AddComponent<Gui::SliderControl>();
    tool->text = SceneObject::Create("text")->AddComponent<Gui::TextControl>();
    bench->SetActive(true);
    EXPECT_EQ(tool->slider->GetValue(), 0.3f);
    EXPECT_EQ(tool->text->Text(), "0.3");
    tool->ChangeSlider(0.5f);
    EXPECT_EQ(tool->text->Text(), "0.5");
    const auto rig = camera->GetComponent<Pannix::TouchCameraRig>();
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->zoomIntervalTime, 0.5f);

    // The zoom moves the camera along its view: it looks at what it looks at from its place.
    Transform& view = camera->GetTransform();
    const auto lookedAt = [&](const Vector3& from) { return rig->GetIntersectionPoint(Ray(from, view.Forward())); };
    EXPECT_LT(glm::distance(lookedAt(view.Position()), lookedAt({38.6f, 52.5f, 63.9f})), 1e-3f);
    EXPECT_EQ(*Fields::Of(*rig).Find("boundaryMax")->As<Vector2>(), Vector2(10000, 160));
    client.Frames(9);
    EXPECT_LT(rig->CamZoom(), 87.237f - 16.069f) << "no overshoot half way";
    for (int frames = 9; !tool->TouchCameraEnabled() && frames < 60; ++frames) client.Frames(1);
    ASSERT_TRUE(tool->TouchCameraEnabled());
    EXPECT_NEAR(rig->CamZoom(), 87.237f - 16.069f, 1e-2f);
    const Vector3 forward = view.Forward();
    rig->ResetZoomTilt();
    EXPECT_LT(glm::distance(view.Forward(), forward), 1e-4f) << "not tilted for its zoom";
}

// The bake's ground plan runs between the vertices' extremes cut toward zero; a point of its rim that misses the mesh
// takes its inner neighbour's height, and one within, the floor.
TEST(CityCamMoveTool, TheBakeCutsItsPlanTowardZeroAndFillsItsRimFromWithin) {
    Testing::TestClient client;
    MeshData slope;
    // A slope that rises one unit with every unit of x, over the triangle x + z <= 3 from a corner half a unit back.
    slope.positions = {{-0.5f, -0.5f, -0.5f}, {3.5f, 3.5f, -0.5f}, {-0.5f, -0.5f, 3.5f}};
    slope.indices = {0, 1, 2};
    const Handle<SceneObject> ground = SceneObject::Create("ground");
    const auto heights = CityCamMoveTool::GetTerrianData(*Mesh::Create(slope), ground->GetTransform());
    EXPECT_EQ(heights.xMin, 0);
    EXPECT_EQ(heights.zMin, 0);
    ASSERT_EQ(heights.xMax, 3);
    ASSERT_EQ(heights.zMax, 3);
    ASSERT_EQ(heights.heightMap.size(), 16u);
    const auto at = [&](int x, int z) { return heights.heightMap[x * 4 + z]; };
    EXPECT_FLOAT_EQ(at(1, 1), 1);
    EXPECT_FLOAT_EQ(at(3, 1), at(2, 1)) << "a point of the rim that misses";
    EXPECT_FLOAT_EQ(at(2, 2), heights.floorValue) << "a point within that misses";
}

// Taps that come faster than frames, as at a heavy load, are each a tap: not one long touch, nor a drag from the first
// to the second.
TEST_F(CameraTest, TapsThatComeWithinAFrameOfEachOtherAreEachAClick) {
    for (const bool sameFrame : {true, false}) {
        SCOPED_TRACE(sameFrame);
        EnterWorld();
        Input::Inject::TouchDown(0, At(0.3f, 0.5f));
        Input::Inject::TouchUp(0);
        if (!sameFrame) client.Frames(2);
        Input::Inject::TouchDown(0, At(0.7f, 0.5f));
        Input::Inject::TouchUp(0);
        client.Frames(8);
        EXPECT_EQ(client.TakeEvents(), "15() 15()");
    }
}

// A touch pad, or a wheel that spins free, turns by fractions of a notch, each too small to read as a pinch.
TEST_F(CameraTest, AWheelTurnedByFractionsOfANotchZoomsAsAWholeNotchDoes) {
    for (const float notches : {0.05f, 0.02f, -0.05f}) {
        SCOPED_TRACE(notches);
        EnterWorld();
        for (float turned = 0; std::abs(turned) < 1; turned += notches) {
            Input::Inject::MouseMove(At(0.5f, 0.5f));
            Input::Inject::Wheel(notches);
            client.Frames(1);
        }
        client.Frames(25);
        EXPECT_NEAR(Rig().CamZoom(), notches > 0 ? 5 : 14, 0.01);
    }
}

// Fingers held still zoom nothing, whichever two of them make the pinch: a third that comes down, and one of the first
// two lifted, leave a pinch of other fingers, whose distance is no change of the first's.
TEST_F(CameraTest, APinchThatChangesFingersZoomsNothingWhileTheyStandStill) {
    EnterWorld();
    Input::Inject::TouchDown(0, At(0.4f, 0.5f));
    Input::Inject::TouchDown(1, At(0.6f, 0.5f));
    client.Frames(10);
    Input::Inject::TouchDown(2, At(0.9f, 0.5f));
    client.Frames(3);
    Input::Inject::TouchUp(0);
    client.Frames(20);
    EXPECT_NEAR(Rig().CamZoom(), 12, 0.01);
    EXPECT_EQ(client.TakeEvents(), "27() 28() 27()");
    // The new pair pinches as any other.
    Input::Inject::TouchMove(2, At(0.99f, 0.5f));
    client.Frames(20);
    EXPECT_NEAR(Rig().CamZoom(), 5, 0.01);
    Input::Inject::TouchUp(1);
    Input::Inject::TouchUp(2);
    client.Frames(5);
}

// A quick spin of the wheel sends its notches within a frame or two, a touch pad a notch in many small turns, one a
// frame: either way each notch is a step of the city's zoom.
TEST_F(CameraTest, EveryNotchOfTheWheelIsAStepOfTheCitysZoomHoweverItIsTurned) {
    const auto zoomIn = [&](const std::function<void()>& turn) {
        EnterCity();
        for (int i = 0; i < 4; ++i) Wheel(-1);
        Input::Inject::MouseMove(At(0.5f, 0.5f));
        turn();
        client.Frames(60);
        return Rig().CamZoom();
    };
    const float oneNotch = zoomIn([&] { Wheel(1); });
    const float twoNotches = zoomIn([&] { Wheel(1), Wheel(1); });
    EXPECT_LT(twoNotches, oneNotch - 40);
    EXPECT_NEAR(zoomIn([] { Input::Inject::Wheel(1), Input::Inject::Wheel(1); }), twoNotches, 0.1) << "in one frame";
    EXPECT_NEAR(zoomIn([] { Input::Inject::Wheel(2); }), twoNotches, 0.1) << "as one turn of two";
    EXPECT_NEAR(zoomIn([&] {
                    for (int turn = 0; turn < 20; ++turn) Input::Inject::Wheel(0.05f), client.Frames(1);
                }),
                oneNotch, 0.1)
        << "in twentieths";
}

// A window that takes another size while a finger drags, or two pinch, moves nothing by itself: the fingers are
// carried to the same point of the picture, which shows other ground, and the gesture goes on holding the ground under
// them there.
TEST_F(CameraTest, AScreenThatTakesAnotherSizeMidGestureMovesNothingByItself) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1000, 720}, std::pair{720, 1280}}) {
        SCOPED_TRACE(width);
        // A finger that rests before it moves drags from where it came down, with nothing to make up.
        EnterWorld();
        Slide(At(0.3f, 0.5f), At(0.3f, 0.5f), 50);
        Input::Inject::TouchMove(0, At(0.5f, 0.4f));
        client.Frames(30);
        const Vector3 held = Node().Position();
        Screen::SetResolution(width, height);
        client.Frames(30);
        EXPECT_TRUE(Near(Node().Position(), held, 0.01f));
        // The camera moves as far as the ground between where the finger was and where it goes lies apart.
        const Vector3 carried = Node().Position() + GroundAt(At(0.5f, 0.4f)) - GroundAt(At(0.6f, 0.6f));
        Input::Inject::TouchMove(0, At(0.6f, 0.6f));
        client.Frames(60);
        EXPECT_TRUE(Near(Node().Position(), carried, 0.01f));
        Lift();
        Screen::SetResolution(1280, 720);
        client.Frames(2);

        // A tap across the change is still a tap, not a drag from where the finger stood on the old screen.
        EnterWorld();
        Slide(At(0.3f, 0.5f), At(0.3f, 0.5f), 3);
        Screen::SetResolution(width, height);
        client.Frames(3);
        Lift();
        EXPECT_EQ(client.TakeEvents(), "15()");
        Screen::SetResolution(1280, 720);
        client.Frames(2);

        // The zoom holds the ground under the pinch's first centre, off the screen's middle.
        EnterWorld();
        Input::Inject::TouchDown(0, At(0.2f, 0.6f));
        Input::Inject::TouchDown(1, At(0.4f, 0.6f));
        client.Frames(2);
        Input::Inject::TouchMove(1, At(0.5f, 0.6f));
        client.Frames(2);
        Screen::SetResolution(width, height);
        client.Frames(1);
        const Vector3 pinched = GroundAt(At(0.3f, 0.6f));
        client.Frames(30);
        EXPECT_NEAR(Rig().CamZoom(), 5, 0.01);
        EXPECT_TRUE(Near(GroundAt(At(0.3f, 0.6f)), pinched, 0.01f));
        Lift(1);
        Lift(0);
        Screen::SetResolution(1280, 720);
        client.Frames(2);
    }
}

}  // namespace
}  // namespace GameFramework
