#include <array>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "client/camera/CameraController.h"
#include "client/data/records/Formatter.h"
#include "client/data/records/SceneRecords.h"
#include "client/data/tables/MSPConfigManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/scriptapi/LuaHelperShows.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/SkinSSSTaPostEffect.h"
#include "client/render/shadows/RzShadowCaster.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceItem.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/scenes/show/CampShow.h"
#include "client/scenes/show/CharacterAction.h"
#include "client/scenes/show/CharacterShow.h"
#include "client/scenes/show/CharacterUnlock.h"
#include "client/scenes/show/LordShow.h"
#include "client/scenes/show/ShowFraming.h"
#include "client/scenes/show/TheTenLuckScene.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkinnedRenderer.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/Root.h"
#include "engine/motion/Animator.h"
#include "engine/motion/CameraBrain.h"
#include "engine/motion/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Value.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/Near.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"

namespace GameFramework {
namespace {

using Engine::Handle;
using Engine::SceneObject;
using Engine::Transform;

Handle<SceneObject> Node(const std::string& name, const Handle<SceneObject>& parent) {
    return SceneObject::Create(name, &parent->GetTransform());
}

/// The shadows of a place such as the city at High, as a show finds them on entering.
Engine::Lighting CityShadowsAtHigh() {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    DeviceQuality::Instance().ChangeShadowShow(true);
    return Engine::Lighting::Current();
}

/// A show set as authored: camera, pivot, backgrounds, anchor and lights.
Handle<SceneObject> ShowSet() {
    const auto set = SceneObject::Create("Show_2D");
    Node("ShowCamera", set)->AddComponent<Engine::Camera>();
    Node("roundPoint", set);
    const auto backgrounds = Node("BG_Root", set);
    Node("bg_forest", backgrounds);
    Node("bg_castle", backgrounds);
    Node("Target", set);
    const auto light = Node("light", set);
    Node("Directional light", light);
    Node("Point light", light);
    return set;
}

/// An unlock set as authored: its camera and the anchor of the timeline.
Handle<SceneObject> UnlockSet() {
    const auto set = SceneObject::Create("Unlock_01");
    Node("ShowCamera", set)->AddComponent<Engine::Camera>();
    Node("Target", set);
    return set;
}

/// An unlock timeline whose "commander" holds a node named `under`, or none for an empty name.
Handle<SceneObject> UnlockTimeline(const char* under) {
    const auto timeline = SceneObject::Create("unlock_timeline");
    const auto commander = Node("commander", timeline);
    if (*under) Node(under, commander);
    return timeline;
}

/// A bundle that holds one object template, named `name`, at the lower-case asset path `path`.
Engine::BundleWriter TemplateBundle(const std::string& name, const std::string& path) {
    Engine::AssetWriter stored;
    Engine::Value(Engine::Value::Record{{"name", name}}).Write(stored);
    return Engine::BundleWriter().Add(path, Engine::ObjectTemplate::kKind, stored);
}

/// A bundle that holds a hero's model, named `name`, with its "body", at the lower-case asset path `path`.
Engine::BundleWriter HeroTemplate(const std::string& name, const std::string& path) {
    Engine::AssetWriter stored;
    using Record = Engine::Value::Record;
    Engine::Value(Record{{"name", name}, {"children", Engine::Value::List{Record{{"name", "body"}}}}}).Write(stored);
    return Engine::BundleWriter().Add(path, Engine::ObjectTemplate::kKind, stored);
}

/// The show scene with its arrivals in the test's hands.
struct OpenShow : CharacterShow {
    bool HostEntered() const { return hostEnter; }
    using CharacterShow::InitCharacterRotate;
    using CharacterShow::OnEnterScene;
    using CharacterShow::OnLeaveScene;
    using CharacterShow::onShowCharacterLoaded;
    using CharacterShow::SetObjectsLightmap;
    using CharacterShow::ShowSceneLoaded;
    Handle<Transform> Anchor() const { return m_targetCharacter; }
    /// Up, as an entry leaves it, without the entry's reads.
    void Visiting() { m_inVisit = true; }
    void SetLightmaps(Data::LightmapsByObject data) { lightmapData = std::move(data); }
};

struct OpenUnlock : CharacterUnlock {
    bool HostEntered() const { return hostEnter; }
    using CharacterUnlock::OnEnterScene;
    using CharacterUnlock::OnLeaveScene;
    using CharacterUnlock::onShowCharacterLoaded;
    using CharacterUnlock::onTimeLineLoaded;
    using CharacterUnlock::UnlockSceneLoaded;
    Handle<SceneObject> TimeLine() const { return m_timeLine; }
    /// Takes a set as its arrival does, without the timeline read that follows it.
    void TakeSet(Handle<SceneObject> set) { AdoptSet(set, false, kSetPath); }
};

/// A camp's root as authored: where the background and the soldier go.
Handle<SceneObject> CampRoot() {
    const auto root = SceneObject::Create("camp_root");
    Node("bg", root);
    Node("Target", root);
    return root;
}

/// The camp display with its arrivals in the test's hands; `Out` says which background and soldier reads are under way.
struct OpenCamp : CampShow {
    using CampShow::BackgroundLoaded;
    using CampShow::ShowSceneLoaded;
    using CampShow::SoldierLoaded;
    void Out(int background, int soldier) {
        m_bgRequest.Begin();
        m_bgRequest.Asked(background);
        m_soldierRequest.Begin();
        m_soldierRequest.Asked(soldier);
    }
    /// A camp whose root has come, with its background read 2 and its soldier read 3 under way.
    void OpenWithReadsOut() {
        InitCampShow("Camp/Root", "Camp/Bg", std::string("Camp/Soldier"));
        ShowSceneLoaded(CampRoot(), 1);
        Out(2, 3);
    }
};

struct OpenTenLuck : TheTenLuckScene {
    bool HostEntered() const { return hostEnter; }
    using TheTenLuckScene::OnEnterScene;
    using TheTenLuckScene::OnLeaveScene;
    using TheTenLuckScene::ShowSceneLoaded;
};

class ShowScenesTest : public testing::Test {
protected:
    ShowScenesTest() {
        Engine::Time::SetRealClock([this] { return now; });
        client.EnterGame();
        client.TakeEvents();
    }
    ~ShowScenesTest() override { Engine::Time::SetRealClock({}); }

    /// Makes the scripts' handler of one event fail, with "the handler fails", after it has done its work.
    void FailToHear(const std::string& event) {
        client.Lua().DoString(R"(
            local before = GameEvent.OnEvent
            GameEvent.OnEvent = function(id, ...)
                before(id, ...)
                if id == ')" + event +
                              R"(' then error('the handler fails') end
            end)");
    }

    /// A hero with a look point and an animated body.
    static Handle<SceneObject> Hero() {
        const auto hero = SceneObject::Create("hero");
        Node("lookpoint", hero)->GetTransform().SetLocalPosition({0, 1, 0});
        const auto body = Node("body", hero);
        Node("eff_commander28_01", body);
        const auto controller = std::make_shared<Engine::AnimatorController>();
        for (const char* state : {"Walk", "Idle"}) {
            auto clip = std::make_shared<Engine::AnimationClip>(Engine::AnimationClipData{1, true, {}, {}});
            clip->SetName(state);
            controller->states.push_back({.name = state, .clip = clip});
        }
        body->AddComponent<Engine::Animator>()->SetController(controller);
        return hero;
    }

    /// A camp whose root has come while its background and soldier reads are under way, the scripts told nothing.
    std::shared_ptr<OpenCamp> CampWithReadsOut() {
        auto camp = std::make_shared<OpenCamp>();
        camp->OpenWithReadsOut();
        client.TakeEvents();
        return camp;
    }

    /// A show whose set has arrived, and which shows a hero placed and framed.
    std::shared_ptr<OpenShow> ReadyShow() {
        auto show = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
        show->Visiting();
        show->ShowSceneLoaded(ShowSet(), 1);
        ticking.push_back(show);
        return show;
    }

    /// A hero display entered, its set come (its camera tagged as the main one when asked) and a hero placed.
    std::shared_ptr<OpenShow> HeroUp(bool mainCameraSet, LoadSceneMode mode = LoadSceneMode::Single) {
        const auto hero = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
        hero->EnterScene({}, mode);
        const auto set = ShowSet();
        if (mainCameraSet)
            set->GetTransform().Find("ShowCamera")->Owner().SetTag(std::string(Engine::Camera::kMainTag));
        hero->ShowSceneLoaded(set, 1);
        Place(*hero, 100007);
        return hero;
    }

    /// A lord display set up in the place behind it, with its lord placed.
    static Handle<LordShow> LordUp() {
        const auto display = SceneObject::Create("LordDisplay");
        Node("ShowCamera", display)->AddComponent<Engine::Camera>();
        const auto lord = SceneObject::Create("Root")->AddComponent<LordShow>();
        lord->InitLordShowBg(display, nullptr);
        lord->SetShowCharacter(Hero(), true, false);
        return lord;
    }

    /// An unlock entered with its set at hand and its hero placed from the timeline, so that its set's camera has
    /// taken the main camera's place.
    static std::shared_ptr<OpenUnlock> UnlockUp(LoadSceneMode mode) {
        const auto unlock = SceneManager::Instance()->RegistScene<OpenUnlock>(SceneType::UnLockLord);
        unlock->TakeSet(UnlockSet());  // at once: a set missing on entering would open the unlock without its hero
        unlock->EnterScene({}, mode);
        unlock->onTimeLineLoaded(UnlockTimeline("body"), 2);
        return unlock;
    }

    void Place(OpenShow& show, int id) {
        show.SetCharacterShow(id, true);  // the path is unknown, so the read is refused and counts as an arrival
        show.onShowCharacterLoaded(Hero(), 0);
        show.SetScalceConfig(0.09f, 0.42f, 1.7f, {0, 1, -3}, {0, 1, 0}, {1, 1, -3}, {0.5f, 1, 0}, 35);
    }

    /// A show with a hero placed whom a finger may turn.
    std::shared_ptr<OpenShow> TurnableHero() {
        auto show = ReadyShow();
        Place(*show, 100004);
        show->SetIsCharacterRotate(true);
        return show;
    }

    /// The finger lets the hero go turned to `yaw`, and he starts to spring back.
    static void ReleaseAt(OpenShow& show, float yaw) {
        show.Anchor()->SetLocalEulerAngles({0, yaw, 0});
        show.OnTouchEnd();
    }

    /// A ten-draw's set whose timeline of so many seconds waits for the scripts, as the shipped one does.
    struct DrawSet {
        Handle<SceneObject> root;
        Handle<Engine::Director> director;
        Handle<Engine::Camera> camera;
    };
    static DrawSet MakeDrawSet(double duration) {
        const auto set = SceneObject::Create("lucky_timeline");
        const auto timeline = std::make_shared<Engine::Timeline>();
        timeline->duration = duration;
        const auto director = set->AddComponent<Engine::Director>();
        director->SetTimeline(timeline);
        director->playOnActivation = false;
        return {set, director, Node("Camera", Node("zebgl_lucky_scene", set))->AddComponent<Engine::Camera>()};
    }

    /// A ten-draw entered, its set come with a timeline of so many seconds, and ticked by the test.
    std::pair<std::shared_ptr<OpenTenLuck>, Handle<Engine::Director>> DrawUp(double duration) {
        const auto draw = SceneManager::Instance()->RegistScene<OpenTenLuck>(SceneType::TheTenLuck);
        ticking.push_back(draw);
        draw->EnterScene({}, LoadSceneMode::Single);
        const DrawSet set = MakeDrawSet(duration);
        draw->ShowSceneLoaded(set.root, 1);
        return {draw, set.director};
    }

    void Advance(double seconds) {
        for (double left = seconds; left > 1e-9; left -= Testing::TestClient::kFrame) {
            now += Testing::TestClient::kFrame;
            client.Frames(1);
            // Registered by the test, not entered, so the manager doesn't tick them.
            for (const auto& scene : ticking) scene->Update();
        }
    }

    double now = 50;
    Testing::TestClient client;
    std::vector<std::shared_ptr<SceneBase>> ticking;
};

TEST_F(ShowScenesTest, ARequestBeforeTheSetIsOnlyRememberedAndAFailedReadStillCompletes) {
    const auto show = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
    show->SetCharacterShow(100001, false);
    EXPECT_EQ(show->LoadingCharacterID(), 100001);
    EXPECT_EQ(show->CurrentCharacterID(), 0);
    EXPECT_EQ(client.TakeEvents(), "");

    show->ShowSceneLoaded(ShowSet(), 1);
    show->SetCharacterShow(100001, false);
    EXPECT_EQ(show->CurrentCharacterID(), 100001);
    EXPECT_FALSE(show->ShowCharacter());
    EXPECT_EQ(client.TakeEvents(), "C_CHARACTER_LOAD_COMPLETE() C_MOVE_COMPLETE(1)");
}

TEST_F(ShowScenesTest, TheSameHeroAgainCompletesWithoutReloadingOrReplacesItsPlacement) {
    const auto show = ReadyShow();
    Place(*show, 100002);
    client.TakeEvents();
    const Handle<SceneObject> hero = show->ShowCharacter();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->GetTransform().Parent(), show->Anchor());
    EXPECT_TRUE(hero->GetTransform().Find("body")->Owner().GetComponent<CharacterAction>());

    show->SetCharacterShow(100002, false);
    EXPECT_EQ(client.TakeEvents(), "C_CHARACTER_LOAD_COMPLETE() C_MOVE_COMPLETE(1)");
    EXPECT_EQ(show->ShowCharacter(), hero);

    // A model read for a request that a newer one replaced is destroyed on arrival.
    show->onShowCharacterLoaded(Hero(), 999);
    client.Frames(1);
    EXPECT_EQ(show->ShowCharacter(), hero);
}

// The baked entries of a built object count its mesh renderers only, as the bake did: a skinned cloth among them
// doesn't shift the lightmaps onto the wrong meshes.
TEST_F(ShowScenesTest, TheSetsLightmapsGoToTheMeshesTheyWereBakedFor) {
    const auto show = ReadyShow();
    const auto builds = Node("show_build01", Node("Show_model", show->ShowRoot()));
    const auto gate = Node("gate", builds);
    const auto cloth = Node("cloth", gate)->AddComponent<Engine::SkinnedRenderer>();
    const auto post = Node("post", gate)->AddComponent<Engine::MeshRenderer>();
    const auto arch = Node("arch", gate)->AddComponent<Engine::MeshRenderer>();
    Data::LightmapsByObject lightmaps;
    lightmaps["gate"] = {{.arrayIndex = 0, .lightmapIndex = 2}, {.arrayIndex = 1, .lightmapIndex = 4}};
    show->SetLightmaps(std::move(lightmaps));
    const int unlit = cloth->LightmapIndex();
    show->SetObjectsLightmap();
    EXPECT_EQ(post->LightmapIndex(), 2);
    EXPECT_EQ(arch->LightmapIndex(), 4);
    EXPECT_EQ(cloth->LightmapIndex(), unlit);
}

TEST_F(ShowScenesTest, FramingMovesTurnTheModelExactlyAndReportTheirState) {
    const auto show = ReadyShow();
    Place(*show, 100003);
    client.TakeEvents();
    show->MoveToScreen(CharacterShow::CENTER);
    EXPECT_EQ(client.TakeEvents(), "");

    show->MoveToScreen(CharacterShow::LEFT);
    show->MoveToScreen(CharacterShow::CENTER);  // ignored during a move
    EXPECT_EQ(client.TakeEvents(), "C_MOVE_START(-1)");
    Advance(0.4);
    EXPECT_EQ(client.TakeEvents(), "C_MOVE_COMPLETE(-1)");
    EXPECT_EQ(show->ShowCharacter()->GetTransform().LocalEulerAngles().y, 335);
    EXPECT_EQ(show->ZoomTarget(), 1);

    show->MoveToScreenInSubView(CharacterShow::LEFT);
    EXPECT_EQ(client.TakeEvents(), "C_MOVE_START(-1)");
    Advance(0.4);
    show->MoveToScreen(CharacterShow::CENTER);
    Advance(0.4);
    EXPECT_EQ(client.TakeEvents(), "C_MOVE_COMPLETE(-1) C_MOVE_START(1) C_MOVE_COMPLETE(1)");
    EXPECT_EQ(show->ShowCharacter()->GetTransform().LocalEulerAngles().y, 0);

    show->DoScale(10000);
    EXPECT_FLOAT_EQ(show->ZoomTarget(), 1.42f);
    show->DoScale(-100000);
    EXPECT_FLOAT_EQ(show->ZoomTarget(), 1);

    // A script may send a range of nothing.
    show->SetScalceConfig(0.09f, 0, 1.7f, {0, 1, -3}, {0, 1, 0}, {1, 1, -3}, {0.5f, 1, 0}, 35);
    show->DoScale(50);
    const Handle<Transform> camera = show->FramingCamera();
    ASSERT_TRUE(camera);
    const Engine::Vector3 at = camera->Position();
    EXPECT_TRUE(Engine::Math::IsFinite(at));

    // Nor does a zoom of no number, which a script's 0/0 makes; the zoom stays where it was.
    show->SetScalceConfig(0.09f, 0.42f, 1.7f, {0, 1, -3}, {0, 1, 0}, {1, 1, -3}, {0.5f, 1, 0}, 35);
    show->DoScale(100);
    const float zoom = show->ZoomTarget();
    show->DoScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(show->ZoomTarget(), zoom);
    const Engine::Vector3 after = camera->Position();
    EXPECT_TRUE(Engine::Math::IsFinite(after));

    // A framing with any part that is no number is refused, and the last one stands.
    show->OnInitCameraPos(false);
    const Engine::Vector3 side = camera->LocalPosition();
    show->OnInitCameraPos(true);
    const Engine::Vector3 centre = camera->LocalPosition();
    for (int part = 0; part < 16; ++part) {
        std::array<float, 16> given{0.09f, 0.42f, 1.7f, 0, 1, -3, 0, 1, 0, 1, 1, -3, 0.5f, 1, 0, 35};
        given[part] = std::numeric_limits<float>::quiet_NaN();
        const auto at = [&](int first) { return Engine::Vector3(given[first], given[first + 1], given[first + 2]); };
        show->SetScalceConfig(given[0], given[1], given[2], at(3), at(6), at(9), at(12), given[15]);
        show->DoScale(50);
        const Engine::Vector3 zoomed = camera->Position();
        EXPECT_TRUE(Engine::Math::IsFinite(zoomed)) << part;
        show->OnInitCameraPos(false);
        EXPECT_EQ(camera->LocalPosition(), side) << part;
        show->OnInitCameraPos(true);
        EXPECT_EQ(camera->LocalPosition(), centre) << part;
    }
}

// The side framing of a wide screen looks from the hero's left, whatever the scripts send; a move turns the model by
// its angle over the move's time; and a zoom over the whole range raises the camera by its height change.
TEST_F(ShowScenesTest, FramingsMovesAndZoomsKeepToTheirMeasures) {
    const auto show = ReadyShow();
    Place(*show, 100003);
    const Engine::Gui::Root& root = Engine::Gui::Root::Instance();
    ASSERT_GT(root.Width() / root.Height(), 4.0f / 3) << "the test's screen is wide";
    show->OnInitCameraPos(false);
    const Handle<Transform> look = show->ShowCharacter()->GetTransform().Find("lookpoint");
    ASSERT_TRUE(look);
    EXPECT_FLOAT_EQ(look->LocalPosition().x, -0.7f);
    EXPECT_EQ(show->FramingCamera()->LocalPosition(), Engine::Vector3(1, 1, -3));

    show->OnInitCameraPos(true);
    show->MoveToScreen(CharacterShow::LEFT);
    Advance(2 * Testing::TestClient::kFrame);
    // 25 degrees in 0.3 s, two frames of it so far.
    const float turned = 360 - show->ShowCharacter()->GetTransform().LocalEulerAngles().y;
    EXPECT_NEAR(turned, 25 / 0.3f * 2 * Testing::TestClient::kFrame, 0.5f);
    Advance(0.4);
    show->MoveToScreen(CharacterShow::CENTER);
    Advance(0.4);

    show->DoScale(-1e5f);
    const float low = show->FramingCamera()->LocalPosition().y;
    show->DoScale(420);  // the range of 0.42, a thousandth at a time
    EXPECT_FLOAT_EQ(show->ZoomTarget(), 1.42f);
    EXPECT_NEAR(show->FramingCamera()->LocalPosition().y - low, 0.09f, 1e-4f);
}

// The zoom's range starts at the centre framing's look point, whatever the side one is, and a zoom that raises the look
// point by half its range brings the camera half its dolly closer and half its height change higher.
TEST_F(ShowScenesTest, TheZoomRangeStartsAtTheCentreLookPointAndRaisingItBringsTheCameraCloser) {
    const auto show = ReadyShow();
    Place(*show, 100003);
    show->SetScalceConfig(0.09f, 0.42f, 1.7f, {0, 1, -3}, {0, 1, 0}, {1, 0.5f, -3}, {0.5f, 0.5f, 0}, 35);
    show->OnInitCameraPos(true);
    show->DoScale(1e5f);
    EXPECT_FLOAT_EQ(show->ZoomTarget(), 1.42f);
    show->DoScale(-1e5f);
    EXPECT_FLOAT_EQ(show->ZoomTarget(), 1);

    show->DoScale(210);
    const Engine::Vector3 camera = show->FramingCamera()->LocalPosition();
    EXPECT_NEAR(camera.z, -3 + 0.5f * 1.7f, 1e-4f);
    EXPECT_NEAR(camera.y, 1 + 0.5f * 0.09f, 1e-4f);

    // A range that a script sends the wrong way round holds the look point at its bottom, which is clamped to last.
    show->SetScalceConfig(0.09f, -0.42f, 1.7f, {0, 1, -3}, {0, 1, 0}, {1, 1, -3}, {0.5f, 1, 0}, 35);
    for (const float move : {1e5f, -1e5f}) {
        show->DoScale(move);
        EXPECT_FLOAT_EQ(show->ZoomTarget(), 1) << move;
    }
}

// A zoom moves the camera by the step asked for, from where the framing stands: also once a snap has put it back on
// its framing, and for the next hero. Kept from before, the zoom's target would take the camera all the way in at the
// smallest step.
TEST_F(ShowScenesTest, AZoomAfterASnapOrForTheNextHeroStepsFromTheFraming) {
    const auto show = ReadyShow();
    Place(*show, 100003);
    show->OnInitCameraPos(true);
    const Engine::Vector3 framed = show->FramingCamera()->LocalPosition();
    const auto zoomedInFully = [&] {
        show->DoScale(1e5f);
        show->DoScale(1e5f);
        ASSERT_FLOAT_EQ(show->ZoomTarget(), 1.42f);
    };
    const auto aStepIn = [&](const char* after) {
        show->DoScale(10);  // a hundredth of the range
        EXPECT_NEAR(show->FramingCamera()->LocalPosition().z, framed.z + 0.01f / 0.42f * 1.7f, 1e-3f) << after;
    };

    zoomedInFully();
    show->OnInitCameraPos(true);
    ASSERT_EQ(show->FramingCamera()->LocalPosition(), framed);
    aStepIn("a snap");

    zoomedInFully();
    show->SetCharacterShow(100004, true);  // the next hero, whose read is refused and who stands at once
    show->onShowCharacterLoaded(Hero(), 0);
    show->SetScalceConfig(0.09f, 0.42f, 1.7f, {0, 1, -3}, {0, 1, 0}, {1, 1, -3}, {0.5f, 1, 0}, 35);
    show->FramingCamera()->SetLocalPosition(framed);
    show->DoScale(1);  // the first step of a fresh framing settles the zoom at its bottom
    aStepIn("the next hero");
}

// Only a screen wider than 4:3 moves the side framing's look point to the hero's left.
TEST_F(ShowScenesTest, AScreenOfExactlyFourToThreeKeepsTheSideLookPointAsSent) {
    const auto show = ReadyShow();
    Place(*show, 100003);
    Engine::Gui::Root& root = Engine::Gui::Root::Instance();
    const Engine::Vector2 size(root.Width(), root.Height());
    for (const auto& [width, x] : {std::pair{1024.0f, 0.5f}, {1025.0f, -0.7f}}) {
        root.SetSize({width, 768});
        show->SetScalceConfig(0.09f, 0.42f, 1.7f, {0, 1, -3}, {0, 1, 0}, {1, 1, -3}, {0.5f, 1, 0}, 35);
        show->OnInitCameraPos(false);
        EXPECT_FLOAT_EQ(show->ShowCharacter()->GetTransform().Find("lookpoint")->LocalPosition().x, x) << width;
    }
    root.SetSize(size);
}

// Released at half a turn the hero turns back the way it came; past it, on round the shorter way.
TEST_F(ShowScenesTest, TheSpringBackFromHalfATurnGoesBackTheWayItCame) {
    const auto show = TurnableHero();
    struct Case {
        float yaw;
        bool up;  ///< Whether the yaw rises on its way back to 0.
    };
    for (const Case& test : {Case{180, false}, Case{200, true}}) {
        ReleaseAt(*show, test.yaw);
        const double seconds = (test.yaw > 180 ? 360 - test.yaw : test.yaw) / 400;
        Advance(seconds / 2);
        EXPECT_EQ(show->Anchor()->LocalEulerAngles().y > test.yaw, test.up) << test.yaw;
        Advance(seconds);
        EXPECT_FALSE(show->IsSpringingBack()) << test.yaw;
    }
}

// While the hero walks in, a finger on him does not turn him; after the walk-in it does.
TEST_F(ShowScenesTest, AHeroWalkingInIsNotTurnedByAFinger) {
    const auto show = TurnableHero();
    for (const bool walking : {true, false}) {
        if (!walking) now += CharacterAction::kWalkInPeriod;
        Tool::LuaHelper::SetCharacterRotatePosition({10, 0});
        show->RotateStep(1, 20);
        EXPECT_EQ(show->Anchor()->LocalRotation() == Engine::Quaternion(1, 0, 0, 0), walking) << walking;
    }
}

// A framing move stops the camera's coast after a drag, so that the move ends where its framing is.
TEST_F(ShowScenesTest, AFramingMoveStopsTheCoastAndEndsOnItsFraming) {
    const auto show = ReadyShow();
    Place(*show, 100006);
    now += CharacterAction::kWalkInPeriod + 1;
    show->OnInitCameraPos(true);
    show->OnDragStart({100, 0, 0}, false);
    show->OnDragUpdate({}, {150, 0, 0}, {});
    show->OnDragStop({}, {});
    show->MoveToScreen(CharacterShow::LEFT);
    Advance(1);
    EXPECT_EQ(show->FramingCamera()->LocalPosition(), Engine::Vector3(1, 1, -3));
}

// A pinch zooms as a script's zoom does: by the change of the fingers' spread in design pixels, within the same range.
TEST_F(ShowScenesTest, APinchZoomsAsAScriptsZoomDoesByItsSpread) {
    const auto show = ReadyShow();
    Place(*show, 100003);
    show->DoScale(-1e5f);
    show->DoScale(200);  // inside the range
    const float start = show->ZoomTarget();
    const float scale = ShowFraming::ContentScale();
    show->OnPinchStart({100, 0, 0}, {200, 0, 0});
    show->OnPinchUpdate({90, 0, 0}, {210, 0, 0});
    ASSERT_GT(show->ZoomTarget(), start) << "fingers that spread zoom in";
    show->DoScale(-20 / scale);
    EXPECT_FLOAT_EQ(show->ZoomTarget(), start) << "a script's zoom by the same spread takes it back";
    show->OnPinchUpdate({-1e5f, 0, 0}, {1e5f, 0, 0});
    const float top = show->ZoomTarget();
    show->DoScale(1e5f);
    EXPECT_FLOAT_EQ(show->ZoomTarget(), top) << "both stop at the top of the range";
    show->OnPinchUpdate({100, 0, 0}, {100, 0, 0});
    const float bottom = show->ZoomTarget();
    show->DoScale(-1e5f);
    EXPECT_FLOAT_EQ(show->ZoomTarget(), bottom) << "and at its bottom";
    EXPECT_LT(bottom, top);
}

TEST_F(ShowScenesTest, ReleasingTheFingerSpringsBackTheShorterWay) {
    const auto show = TurnableHero();
    struct Case {
        float yaw;
        double seconds;
    };
    for (const Case& test : {Case{350, 0.025}, Case{30, 0.075}, Case{90, 0.225}}) {
        ReleaseAt(*show, test.yaw);
        EXPECT_TRUE(show->IsSpringingBack());
        Advance(test.seconds - 1.5 * Testing::TestClient::kFrame);
        EXPECT_TRUE(show->IsSpringingBack()) << test.yaw << " takes its time";
        Advance(2.5 * Testing::TestClient::kFrame);
        EXPECT_FALSE(show->IsSpringingBack()) << test.yaw;
        EXPECT_EQ(show->Anchor()->LocalRotation(), Engine::Quaternion(1, 0, 0, 0)) << test.yaw;
    }
    client.TakeEvents();
    show->OnTouchBegin(2, {10, 10});
    EXPECT_EQ(client.TakeEvents(), "");
    show->OnTouchBegin(1, {10, 20});
    EXPECT_EQ(client.TakeEvents(), "C_COMMANDER_TOUCH_BEGIN_ROTATE((10, 20))");
}

// A finger position that is no number leaves the turn unarmed, so the hero never turns to NaN and springs back for
// ever.
TEST_F(ShowScenesTest, AFingerPositionThatIsNoNumberArmsNoTurn) {
    const auto show = TurnableHero();
    Advance(5);  // past the walk-in
    for (const float x : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Tool::LuaHelper::SetCharacterRotatePosition({x, 0});
        show->RotateStep(1, 10);
        show->OnTouchEnd();
        Advance(1);
        EXPECT_FALSE(show->IsSpringingBack()) << x;
        EXPECT_EQ(show->Anchor()->LocalRotation(), Engine::Quaternion(1, 0, 0, 0)) << x;
    }
    Tool::LuaHelper::SetCharacterRotatePosition({10, 0});
    show->RotateStep(1, 10.1f);
    EXPECT_NE(show->Anchor()->LocalRotation(), Engine::Quaternion(1, 0, 0, 0));
}

TEST_F(ShowScenesTest, AnOfferedDragOrbitsTheCameraAndCoastsToAStop) {
    const auto show = ReadyShow();
    Place(*show, 100006);
    now += CharacterAction::kWalkInPeriod + 1;
    const Handle<Transform> camera = show->ShowRoot()->GetTransform().Find("ShowCamera");
    camera->SetPosition({0, 1, -3});
    show->OnDragStart({100, 0, 0}, false);
    show->OnDragUpdate({}, {150, 0, 0}, {});  // beyond the largest step, so it counts as 35 pixels
    const float turned =
        Engine::Math::SignedAngle({0, 0, -1}, camera->Position() * Engine::Vector3(1, 0, 1), {0, 1, 0});
    EXPECT_NEAR(turned, 7, 1e-3f);
    show->OnDragStop({}, {});
    Advance(1);
    const float coasted =
        Engine::Math::SignedAngle({0, 0, -1}, camera->Position() * Engine::Vector3(1, 0, 1), {0, 1, 0});
    EXPECT_GT(coasted, turned + 10);
    const Engine::Vector3 rest = camera->Position();
    Advance(0.5);
    EXPECT_EQ(camera->Position(), rest);
}

// A tap on the hero in the middle of the stage tells the scripts to hide his panel, and then stops the camera's coast:
// a handler that fails must not leave the camera coasting on.
TEST_F(ShowScenesTest, ATapWhoseNewsAScriptFailsToHearStillStopsTheCoast) {
    const auto show = ReadyShow();
    Place(*show, 100006);
    now += CharacterAction::kWalkInPeriod + 1;
    ASSERT_EQ(show->CenterState(), CharacterShow::CENTER);
    const Handle<Transform> camera = show->ShowRoot()->GetTransform().Find("ShowCamera");
    camera->SetPosition({0, 1, -3});
    show->OnDragStart({100, 0, 0}, false);
    show->OnDragUpdate({}, {150, 0, 0}, {});
    show->OnDragStop({}, {});
    Advance(0.1);
    client.TakeEvents();
    FailToHear("C_HIDE_COMMANDER_UI");
    const Testing::LogCapture log;
    try {
        show->OnInputClick({667 * ShowFraming::ContentScale(), 300, 0}, false, false);
    } catch (const std::exception&) {
        ADD_FAILURE() << "the tap threw";
    }
    EXPECT_TRUE(log.Contains("the handler fails"));
    EXPECT_EQ(client.TakeEvents(), "C_HIDE_COMMANDER_UI()");
    const Engine::Vector3 rest = camera->Position();
    Advance(0.5);
    EXPECT_EQ(camera->Position(), rest);
}

TEST_F(ShowScenesTest, BackgroundsAreChosenByTheLastPartOfTheirPath) {
    const auto show = ReadyShow();
    show->SetCharacterBGShow("Prefabs/Scene/Show/bg_castle", "#808080", {30, 40, 0});
    EXPECT_EQ(show->CurrentBackground()->Name(), "bg_castle");
    show->SetCharacterBGShow("bg_castle", "#808080", {30, 40, 0});
    EXPECT_EQ(show->CurrentBackground()->Name(), "bg_castle");
    // A path that names no background is a read that finds nothing, not the backgrounds' own node.
    for (const char* nothing : {"", "Prefabs/Scene/Show/"}) {
        show->SetCharacterBGShow(nothing, "#808080", {30, 40, 0});
        EXPECT_EQ(show->CurrentBackground()->Name(), "bg_castle") << '"' << nothing << '"';
    }
    client.Frames(1);
    ASSERT_TRUE(show->CurrentBackground());
    EXPECT_TRUE(show->ShowRoot()->GetTransform().Find("BG_Root/bg_castle"));
    const Handle<Transform> light = show->ShowRoot()->GetTransform().Find("light/Directional light");
    EXPECT_NEAR(light->EulerAngles().x, 30, 1e-3f);
}

// A key light turned to angles that are no number would shine from nowhere until the scripts turned it again: such a
// turn is refused with a warning, and the background and ambient colour still change.
TEST_F(ShowScenesTest, ALightAngleThatIsNoNumberLeavesTheKeyLightAsItWas) {
    const auto show = ReadyShow();
    show->SetCharacterBGShow("bg_forest", "#808080", {30, 40, 0});
    const Handle<Transform> light = show->ShowRoot()->GetTransform().Find("light/Directional light");
    const Engine::Quaternion turned = light->Rotation();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    int row = 0;
    for (const Engine::Vector3 angles :
         {Engine::Vector3(nan, 0, 0), Engine::Vector3(0, -inf, 0), Engine::Vector3(0, 0, inf)}) {
        Testing::LogCapture log;
        ++row;
        show->SetCharacterBGShow("bg_castle", "#808080", angles);
        EXPECT_EQ(light->Rotation(), turned) << row;
        EXPECT_EQ(show->CurrentBackground()->Name(), "bg_castle") << row;
        EXPECT_EQ(log.Count("a light angle that is no number"), 1) << row;
    }
    show->SetCharacterBGShow("bg_castle", "#808080", {10, 20, 0});
    EXPECT_NEAR(light->EulerAngles().x, 10, 1e-3f);
}

// A hero without a look point has no camera framing to move, but its moves still turn it, each taking a move's time:
// the second was over in its first frame, and snapped the hero round.
TEST_F(ShowScenesTest, AMoveOfAHeroWithoutALookPointTakesAMovesTimeEveryTime) {
    const auto show = ReadyShow();
    const Handle<SceneObject> hero = Hero();
    hero->GetTransform().Find("lookpoint")->Owner().DestroyNow();
    show->SetCharacterShow(100007, true);
    show->onShowCharacterLoaded(hero, 0);
    show->SetScalceConfig(0.09f, 0.42f, 1.7f, {0, 1, -3}, {0, 1, 0}, {1, 1, -3}, {0.5f, 1, 0}, 35);
    client.TakeEvents();
    for (const int state : {CharacterShow::LEFT, CharacterShow::CENTER, CharacterShow::LEFT}) {
        show->MoveToScreen(state);
        Advance(Testing::TestClient::kFrame);
        EXPECT_EQ(client.TakeEvents(), "C_MOVE_START(" + std::to_string(state) + ")") << state;
        const float yaw = hero->GetTransform().LocalEulerAngles().y;
        EXPECT_TRUE(yaw != 0 && yaw != 335) << state << ": turning, at " << yaw;
        Advance(0.3);
        EXPECT_EQ(client.TakeEvents(), "C_MOVE_COMPLETE(" + std::to_string(state) + ")") << state;
        EXPECT_EQ(hero->GetTransform().LocalEulerAngles().y, state == CharacterShow::CENTER ? 0 : 335) << state;
    }
}

// The scripts may ask for a framing move while the display is down, before its first entry or once it has been left,
// where no frame of the display would ever end it: it is not started, and each visit opens centred, its first move to
// the side made and reported.
TEST_F(ShowScenesTest, AMoveAskedForWhileTheDisplayIsDownLeavesTheNextVisitCentred) {
    const auto show = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
    ticking.push_back(show);
    for (int visit = 0; visit < 2; ++visit) {
        client.TakeEvents();
        show->MoveToScreen(CharacterShow::LEFT);
        Advance(0.4);
        EXPECT_EQ(client.TakeEvents(), "") << visit << ": a move that no frame of the display ends";

        show->OnEnterScene();
        show->ShowSceneLoaded(ShowSet(), visit + 1);
        Place(*show, 100003);
        client.TakeEvents();
        show->MoveToScreen(CharacterShow::LEFT);
        Advance(0.4);
        EXPECT_EQ(client.TakeEvents(), "C_MOVE_START(-1) C_MOVE_COMPLETE(-1)") << visit;
        EXPECT_EQ(show->ShowCharacter()->GetTransform().LocalEulerAngles().y, 335) << visit;
        show->OnLeaveScene();
    }
}

// A framing move holds the interface still while it runs. One cut short, by leaving the display or by the next hero,
// never ends; it lets go at once, and the first tap after it reaches the interface.
TEST_F(ShowScenesTest, AFramingMoveCutShortLetsTheInterfaceGo) {
    const auto& root = Engine::Gui::Stage::Instance().GetRoot();
    const auto show = ReadyShow();
    Place(*show, 100003);
    const auto cutShort = [&](const std::string& by, const std::function<void()>& cut) {
        show->MoveToScreen(show->CenterState() == CharacterShow::CENTER ? CharacterShow::LEFT : CharacterShow::CENTER);
        Advance(Testing::TestClient::kFrame);
        ASSERT_FALSE(root.Touchable()) << by;
        cut();
        Advance(1);
        EXPECT_TRUE(root.Touchable()) << by;
    };
    cutShort("the next hero", [&] { Place(*show, 100007); });
    cutShort("leaving", [&] { show->OnLeaveScene(); });
}

/// Two backgrounds in bundles of their own. The storm's needs "show/shared", like "Show/Other": while a read of that
/// loads it, the show's read of the storm answers only once it has loaded.
class LateBackgroundTest : public testing::Test {
protected:
    LateBackgroundTest() {
        const std::string storm = "assets/resourcesassets/prefabs/scene/show/bg_storm.prefab";
        const std::string sea = "assets/resourcesassets/prefabs/scene/show/bg_sea.prefab";
        content.Text("Show/Shared.txt", "shared")
            .Text("Show/Other.txt", "other", {"show/shared"})
            .Bundle("prefabs/scene/show/bg_storm", TemplateBundle("bg_storm", storm), {storm}, {"show/shared"})
            .Bundle("prefabs/scene/show/bg_sea", TemplateBundle("bg_sea", sea), {sea})
            .Publish("1.0");
        client.Boot();
        served.emplace(content.Release());
        client.EnterGame();
    }

    /// A show with its set, which asks for the storm while a read of "Show/Other" loads what the storm needs.
    std::shared_ptr<OpenShow> ShowAskingForTheStorm() {
        const auto show = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
        show->ShowSceneLoaded(ShowSet(), 1);
        Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<Engine::TextAsset>(nullptr, "Show/Other",
                                                                                   [](auto&&...) {});
        show->SetCharacterBGShow("Prefabs/Scene/Show/bg_storm", "#808080", {30, 40, 0});
        EXPECT_NE(show->CurrentBackground()->Name(), "bg_storm") << "the storm is to come later";
        return show;
    }

    Testing::TestContent content;
    Testing::TestClient client;
    std::optional<Testing::ServedResources> served;
};

TEST_F(LateBackgroundTest, ABackgroundThatAnswersLateGivesWayToOneAskedForAfterIt) {
    const auto show = ShowAskingForTheStorm();
    show->SetCharacterBGShow("Prefabs/Scene/Show/bg_sea", "#808080", {30, 40, 0});
    ASSERT_TRUE(show->CurrentBackground());
    EXPECT_EQ(show->CurrentBackground()->Name(), "bg_sea");
    client.Frames(60);
    ASSERT_TRUE(show->CurrentBackground());
    EXPECT_EQ(show->CurrentBackground()->Name(), "bg_sea") << "the scripts asked for the sea last";
    EXPECT_FALSE(show->ShowRoot()->GetTransform().Find("BG_Root/bg_storm"));
}

// The scripts ask for a background, another, and the first again, all in one frame. The first, which the second
// replaced, still stands until the frame ends, but it is going: taken for the one to show, it would leave none.
TEST_F(LateBackgroundTest, BackgroundsAskedForInTurnWithinAFrameLeaveTheLastThatCanBeHad) {
    const auto show = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
    show->ShowSceneLoaded(ShowSet(), 1);
    // The set's own: the forest, which the castle replaced, can be had no more, so the castle stays.
    show->SetCharacterBGShow("bg_castle", "#808080", {30, 40, 0});
    show->SetCharacterBGShow("bg_forest", "#808080", {30, 40, 0});
    client.Frames(1);
    ASSERT_TRUE(show->CurrentBackground());
    EXPECT_EQ(show->CurrentBackground()->Name(), "bg_castle");
    // One read from its bundle is read again.
    show->SetCharacterBGShow("Prefabs/Scene/Show/bg_sea", "#808080", {30, 40, 0});
    ASSERT_EQ(show->CurrentBackground()->Name(), "bg_sea");
    show->SetCharacterBGShow("bg_castle", "#808080", {30, 40, 0});
    show->SetCharacterBGShow("Prefabs/Scene/Show/bg_sea", "#808080", {30, 40, 0});
    client.Frames(1);
    ASSERT_TRUE(show->CurrentBackground());
    EXPECT_EQ(show->CurrentBackground()->Name(), "bg_sea");
    EXPECT_EQ(show->ShowRoot()->GetTransform().Find("BG_Root")->ChildCount(), 1);
    show->OnLeaveScene();
}

// A background asked for just before the display was left is not the next visit's, which shows its set's own until
// its scripts ask for another.
TEST_F(LateBackgroundTest, ABackgroundAskedForBeforeLeavingStaysOutOfTheNextVisit) {
    const auto show = ShowAskingForTheStorm();
    show->OnLeaveScene();
    show->OnEnterScene();
    show->ShowSceneLoaded(ShowSet(), 2);
    client.Frames(60);
    ASSERT_TRUE(show->CurrentBackground());
    EXPECT_EQ(show->CurrentBackground()->Name(), "bg_forest");
    EXPECT_FALSE(show->ShowRoot()->GetTransform().Find("BG_Root/bg_storm"));
    show->OnLeaveScene();
}

// A background, ambient colour and light asked for before the set had come belong to that visit. Left before its set
// came, they are not the next visit's, whose set shows its own until its scripts ask.
TEST_F(ShowScenesTest, ABackgroundAskedForBeforeTheSetCameStaysWithTheVisitThatAskedForIt) {
    const auto show = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
    show->OnEnterScene();  // no set is served, so none comes
    ASSERT_FALSE(show->ShowRoot());
    show->SetCharacterBGShow("Prefabs/Scene/Show/bg_castle", "#ff0000", {30, 40, 0});
    show->OnLeaveScene();

    show->OnEnterScene();
    show->ShowSceneLoaded(ShowSet(), 2);
    ASSERT_TRUE(show->CurrentBackground());
    EXPECT_EQ(show->CurrentBackground()->Name(), "bg_forest");
    const Handle<Transform> light = show->ShowRoot()->GetTransform().Find("light/Directional light");
    EXPECT_NEAR(light->EulerAngles().x, 0, 1e-3f);

    // What this visit asks for before its set still comes with it.
    show->OnLeaveScene();
    show->OnEnterScene();
    show->SetCharacterBGShow("Prefabs/Scene/Show/bg_castle", "#ff0000", {30, 40, 0});
    show->ShowSceneLoaded(ShowSet(), 3);
    ASSERT_TRUE(show->CurrentBackground());
    EXPECT_EQ(show->CurrentBackground()->Name(), "bg_castle");
    show->OnLeaveScene();
}

// A set authored without its "Target" anchor has nowhere to hold the hero, who then stands at the top of the scene. The
// show still owns it: the next hero replaces it, and leaving takes it away, rather than leave it standing over the next
// hero and the next scene.
TEST_F(ShowScenesTest, AHeroOfASetWithoutItsAnchorGoesWithTheNextHeroAndWithTheShow) {
    const auto show = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
    const auto set = ShowSet();
    set->GetTransform().Find("Target")->Owner().DestroyNow();
    show->ShowSceneLoaded(set, 1);
    Place(*show, 100003);
    const Handle<SceneObject> first = show->ShowCharacter();
    ASSERT_TRUE(first);
    Place(*show, 100004);
    const Handle<SceneObject> second = show->ShowCharacter();
    client.Frames(1);
    EXPECT_FALSE(first) << "replaced by the next hero";
    ASSERT_TRUE(second);
    show->OnLeaveScene();
    client.Frames(1);
    EXPECT_FALSE(second) << "left with the show";
}

TEST_F(ShowScenesTest, OnlyOneHeroSwitchesItsBodyEffect) {
    const auto show = ReadyShow();
    for (const int id : {100005, CharacterShow::kEffectCharacter}) {
        Place(*show, id);
        const Handle<Transform> effect = show->ShowCharacter()->GetTransform().Find("body/eff_commander28_01");
        show->ChangeEffectActivity(false);
        EXPECT_EQ(effect->Owner().ActiveSelf(), id != CharacterShow::kEffectCharacter) << id;
    }
}

// The body's effect is on while he walks and off in every other state he enters; a clip's own event sets it too.
TEST_F(ShowScenesTest, TheBodysEffectIsOnWhileHeWalksAndOffInTheOtherStates) {
    const auto show = ReadyShow();
    Place(*show, CharacterShow::kEffectCharacter);
    const Handle<Transform> body = show->ShowCharacter()->GetTransform().Find("body");
    const Handle<CharacterAction> action = body->Owner().GetComponent<CharacterAction>();
    const Handle<Transform> effect = body->Find("eff_commander28_01");
    struct Case {
        std::string event;
        bool on;
    };
    for (const Case& test : {Case{"onEnterWalk", true}, Case{"onEnterIdle", false}, Case{"onEnterWalk", true},
                             Case{"onEnterWalkIn", false}, Case{"onEnterWalk", true}, Case{"onEnterIdle1", false},
                             Case{"onEnterWalk", true}, Case{"onEnterSpecialidle", false}, Case{"onEnterWalk", true},
                             Case{"onEnterIdle2", false}}) {
        action->OnMessage(test.event, {});
        EXPECT_EQ(effect->Owner().ActiveSelf(), test.on) << test.event;
    }
    action->OnMessage("ChanageEffect", true);
    EXPECT_TRUE(effect->Owner().ActiveSelf());
}

TEST_F(ShowScenesTest, AnUnlockTimelineWithoutATargetShowsItsOwnHero) {
    EXPECT_EQ(CharacterUnlock::ModelPathOf("Prefabs/Timeline/hero_shell"), "Prefabs/Timeline/hero_high_in");
    const auto unlock = SceneManager::Instance()->RegistScene<OpenUnlock>(SceneType::UnLockLord);
    unlock->UnlockSceneLoaded(UnlockSet(), 1);

    const auto timeline = SceneObject::Create("unlock_timeline");
    const auto commander = Node("commander", timeline);
    const auto director = commander->AddComponent<Engine::Director>();
    director->SetTimeline(std::make_shared<Engine::Timeline>());
    const auto body = Node("body", commander);
    body->GetTransform().SetLocalPosition({2, 3, 4});
    client.TakeEvents();
    unlock->onTimeLineLoaded(timeline, 1);
    EXPECT_EQ(unlock->ShowCharacter(), body);
    EXPECT_EQ(body->GetTransform().LocalPosition(), Engine::Vector3(0, 0, 4));
    EXPECT_TRUE(body->GetComponent<CharacterAction>());
    EXPECT_TRUE(unlock->SceneInit());
    EXPECT_EQ(client.TakeEvents(), "C_CHARACTER_LOAD_COMPLETE()");
    EXPECT_EQ(timeline->GetTransform().Parent()->Owner().Name(), "Target");
}

// A script whose handler of the hero's arrival fails has its error reported, and the unlock's timeline plays all the
// same: held paused, the scene would never end.
TEST_F(ShowScenesTest, AnUnlockWhoseHeroAScriptFailsToHearPlaysItsTimeline) {
    const auto unlock = SceneManager::Instance()->RegistScene<OpenUnlock>(SceneType::UnLockLord);
    unlock->UnlockSceneLoaded(UnlockSet(), 1);
    const auto timeline = UnlockTimeline("body");
    const auto commander = timeline->GetTransform().Find("commander");
    const auto director = commander->Owner().AddComponent<Engine::Director>();
    director->SetTimeline(std::make_shared<Engine::Timeline>());
    FailToHear("C_CHARACTER_LOAD_COMPLETE");
    const Testing::LogCapture log;
    unlock->onTimeLineLoaded(timeline, 1);
    EXPECT_TRUE(log.Contains("the handler fails"));
    EXPECT_TRUE(director->IsPlaying());
    EXPECT_TRUE(unlock->HostEntered());
}

// A script whose handler of the hero's arrival fails has its error reported, and the rest of the arrival follows: the
// framing's field of view when the handler had given the framing before failing, as the sample's does, and the end of
// the move otherwise, for a new hero as for the one already shown.
TEST_F(ShowScenesTest, AHeroWhoseArrivalAScriptFailsToHearIsFramedAndItsMoveEnds) {
    client.Lua().DoString(R"(
        local before = GameEvent.OnEvent
        GameEvent.OnEvent = function(id, ...)
            before(id, ...)
            if id ~= 'C_CHARACTER_LOAD_COMPLETE' then return end
            if Configure then Configure() end
            error('the handler fails')
        end)");
    const auto show = ReadyShow();
    const auto camera = show->ShowRoot()->GetTransform().Find("ShowCamera")->Owner().GetComponent<Engine::Camera>();
    camera->SetFieldOfView(60);
    {
        const Testing::LogCapture log;
        show->SetCharacterShow(100002, true);  // the path is unknown, so the read is refused and counts as an arrival
        EXPECT_EQ(client.TakeEvents(), "C_CHARACTER_LOAD_COMPLETE() C_MOVE_COMPLETE(1)");
        show->onShowCharacterLoaded(Hero(), 0);
        EXPECT_TRUE(log.Contains("the handler fails"));
        EXPECT_EQ(client.TakeEvents(), "C_CHARACTER_LOAD_COMPLETE() C_MOVE_COMPLETE(1)");
    }
    client.Lua().DoString(R"(
        Configure = function()
            GameFramework.Tool.LuaHelper.SetScalceConfig(0.09, 0.42, 1.7, Vector3.New(0, 1, -3),
                Vector3.New(0, 1, 0), Vector3.New(1, 1, -3), Vector3.New(0.5, 1, 0), 35)
        end)");
    {
        const Testing::LogCapture log;
        show->SetCharacterShow(100003, true);
        show->onShowCharacterLoaded(Hero(), 0);
        EXPECT_TRUE(log.Contains("the handler fails"));
        EXPECT_TRUE(show->FramingConfigured());
        EXPECT_EQ(camera->FieldOfView(), 35);
        client.TakeEvents();
    }
    {
        const Testing::LogCapture log;
        show->SetCharacterShow(100003, false);
        EXPECT_TRUE(log.Contains("the handler fails"));
        EXPECT_EQ(client.TakeEvents(), "C_CHARACTER_LOAD_COMPLETE() C_MOVE_COMPLETE(1)");
    }
}

// The show asks the scripts how fast a finger turns the hero as it enters. Their answer failing is reported, and the
// show enters all the same, at the speed it had, with the turn by finger armed: thrown out of the entry, it would keep
// the scripts from hearing that the show entered, and the loading screen up for good.
TEST_F(ShowScenesTest, AHeroShowWhoseTurnSpeedTheScriptsFailToGiveEntersAndTurns) {
    const auto show = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
    client.Lua().DoString("HostLuaHelper = { GetGlobalVariables = function() error('the answer fails') end }");
    client.TakeEvents();
    const Testing::LogCapture log;
    bool entered = false;
    show->EnterScene({[&] { entered = true; }}, LoadSceneMode::Single);
    EXPECT_TRUE(log.Contains("the answer fails"));
    EXPECT_TRUE(entered);
    EXPECT_TRUE(show->IsCharacterRotate());
    show->OnTouchBegin(1, {5, 6});
    EXPECT_NE(client.TakeEvents().find("C_COMMANDER_TOUCH_BEGIN_ROTATE"), std::string::npos);
    show->OnLeaveScene();
}

// A hero whose set, timeline or model is missing is logged, and the scene opens without it rather than keep the
// loading screen up for ever.
TEST_F(ShowScenesTest, AnUnlockWithoutItsSetTimelineOrModelOpensWithoutTheHero) {
    struct Case {
        const char* missing;
        std::function<void(OpenUnlock&)> arrive;
    };
    const Case cases[] = {
        {"set", [](OpenUnlock& unlock) { unlock.UnlockSceneLoaded(nullptr, 1); }},
        {"timeline",
         [&](OpenUnlock& unlock) {
             unlock.UnlockSceneLoaded(UnlockSet(), 1);
             unlock.onTimeLineLoaded(nullptr, 2);
         }},
        {"\"commander/target\" nor",
         [&](OpenUnlock& unlock) {
             unlock.UnlockSceneLoaded(UnlockSet(), 1);
             unlock.onTimeLineLoaded(UnlockTimeline(""), 2);
         }},
        {"model",
         [&](OpenUnlock& unlock) {
             unlock.UnlockSceneLoaded(UnlockSet(), 1);
             unlock.onTimeLineLoaded(UnlockTimeline("target"),
                                     2);  // the model's read is refused: there is no such file
         }},
    };
    for (const Case& c : cases) {
        const Testing::LogCapture log;
        const auto unlock = SceneManager::Instance()->RegistScene<OpenUnlock>(SceneType::UnLockLord);
        c.arrive(*unlock);
        EXPECT_TRUE(unlock->HostEntered()) << c.missing;
        EXPECT_TRUE(log.Contains(std::string("without its hero, as it has no ") + c.missing)) << c.missing;
        unlock->OnLeaveScene();
        client.Frames(1);
    }
}

TEST_F(ShowScenesTest, ALordDisplayTurnsByDragAndGivesBackOnlyTheTouchSwitchesThatAreOff) {
    CameraController& cameras = CameraController::Instance();
    cameras.SetTouchCameraEnabled(true);
    cameras.SetTouchEnabled(false);
    const auto display = SceneObject::Create("LordDisplay");
    Node("ShowCamera", display)->AddComponent<Engine::Camera>();
    const auto lord = SceneObject::Create("Root")->AddComponent<LordShow>();
    lord->InitLordShowBg(display, nullptr);
    EXPECT_FALSE(cameras.TouchCameraEnabled());
    EXPECT_TRUE(cameras.TouchEnabled());

    const auto hero = Hero();
    lord->SetShowCharacter(hero, true, false);
    lord->OnDragOnDragStart({100, 0, 0}, false);
    lord->OnDragUpdated({}, {100.005f, 0, 0}, {});
    EXPECT_NEAR(lord->LastAroundStep(), 0.0025f, 1e-5f);
    EXPECT_EQ(lord->RotateTarget()->LocalRotation(), Engine::Quaternion(1, 0, 0, 0));
    lord->OnDragUpdated({}, {120, 0, 0}, {});
    EXPECT_NEAR(lord->RotateTarget()->LocalEulerAngles().y, 350, 1e-3f);

    // Placed walking, it refuses drags for the walk-in period.
    lord->SetShowCharacter(hero, true, true);
    lord->OnDragOnDragStart({0, 0, 0}, false);
    lord->OnDragUpdated({}, {50, 0, 0}, {});
    EXPECT_NEAR(lord->RotateTarget()->LocalEulerAngles().y, 350, 1e-3f);

    // Touch-camera control, off now, goes back to what it was; touch input is on now, so it stays on.
    lord->EnableCamera(false);
    EXPECT_TRUE(cameras.TouchCameraEnabled());
    EXPECT_TRUE(cameras.TouchEnabled());
    EXPECT_FALSE(display->ActiveSelf());
}

// A lord display gives the touch switches back once, when it is hidden: hidden already, it holds nothing, and its
// disposal, or a second hiding, leaves them to whoever set them since, as a city timeline that keeps the player's drags
// off the camera.
TEST_F(ShowScenesTest, ALordDisplayHiddenAlreadyLeavesTheTouchSwitchesToTheirWritersSince) {
    CameraController& cameras = CameraController::Instance();
    for (const bool disposed : {false, true}) {
        SCOPED_TRACE(disposed ? "disposed of" : "hidden again");
        cameras.SetTouchCameraEnabled(true);
        const auto lord = LordUp();
        lord->EnableCamera(true);
        lord->EnableCamera(false);
        ASSERT_TRUE(cameras.TouchCameraEnabled());
        cameras.SetTouchCameraEnabled(false);
        disposed ? lord->Dispose() : lord->EnableCamera(false);
        EXPECT_FALSE(cameras.TouchCameraEnabled());
        lord->Owner().Destroy();
        client.Frames(1);
        EXPECT_FALSE(cameras.TouchCameraEnabled());
    }
}

// A lord placed while the finger is already dragging, as when its model comes while the player drags the stage, turns
// from where the finger is when it comes: not from where an earlier drag ended, nor from nowhere.
TEST_F(ShowScenesTest, ALordPlacedDuringADragTurnsFromWhereTheFingerIs) {
    CameraController::Instance().SetTouchEnabled(true);
    const auto display = SceneObject::Create("LordDisplay");
    Node("ShowCamera", display)->AddComponent<Engine::Camera>();
    const auto lord = SceneObject::Create("Root")->AddComponent<LordShow>();
    lord->InitLordShowBg(display, nullptr);
    const auto finger = [&](float x, bool down = false) {
        const Engine::Vector2 at(x, Engine::Screen::Height() * 0.5f);
        down ? Engine::Input::Inject::TouchDown(0, at) : Engine::Input::Inject::TouchMove(0, at);
        Advance(Testing::TestClient::kFrame);
    };
    finger(100, true);
    for (const float x : {200.0f, 300.0f}) finger(x);
    lord->SetShowCharacter(Hero(), true, false);
    finger(310);
    finger(320);
    EXPECT_NEAR(lord->RotateTarget()->LocalEulerAngles().y, 355, 1e-3f);  // half a degree a pixel
    Engine::Input::Inject::TouchUp(0);
    Advance(0.2);
}

// The scripts own the display, and may destroy it with the component before disposing of it: what it took over goes
// back all the same, or the city behind it could not be dragged again and would cast the lord's short shadow.
TEST_F(ShowScenesTest, ALordDisplayDestroyedUndisposedGivesBackWhatItTookOver) {
    CameraController& cameras = CameraController::Instance();
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    DeviceQuality::Instance().ChangeShadowShow(true);
    const Engine::Lighting city = Engine::Lighting::Current();
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden first" : "shown");
        cameras.SetTouchCameraEnabled(true);
        cameras.SetTouchEnabled(false);
        const auto root = SceneObject::Create("Root");
        const auto display = Node("LordDisplay", root);
        Node("ShowCamera", display)->AddComponent<Engine::Camera>();
        const auto lord = root->AddComponent<LordShow>();
        lord->InitLordShowBg(display, nullptr);
        lord->SetShowCharacter(Hero(), true, false);
        lord->EnableCamera(true);
        ASSERT_EQ(Engine::Lighting::Current().shadowDistance, RzShadowCaster::kShadowDistance);
        if (hidden) {
            lord->EnableCamera(false);
            cameras.SetTouchCameraEnabled(false);  // the city's own writer, after the display gave it back
        }
        root->Destroy();
        client.Frames(1);
        // As hiding does: touch input, which is on now, stays on.
        EXPECT_EQ(cameras.TouchCameraEnabled(), !hidden);
        EXPECT_TRUE(cameras.TouchEnabled());
        EXPECT_EQ(Engine::Lighting::Current().shadowDistance, city.shadowDistance);
        EXPECT_EQ(Engine::Lighting::Current().shadows, city.shadows);
    }
}

// The component stays on its display once disposed of, and the scripts may still clear or place a lord through it. The
// place behind keeps its shadows: a clearing then switches off nothing of the display's, and a lord placed again casts
// its short shadow only until the display is disposed of once more.
TEST_F(ShowScenesTest, ALordDisplayDisposedOfLeavesThePlaceItsShadows) {
    const Engine::Lighting city = CityShadowsAtHigh();
    const Engine::Lighting& lighting = Engine::Lighting::Current();
    const auto lord = LordUp();
    lord->Dispose();
    ASSERT_EQ(lighting.shadows, city.shadows);
    for (const char* again : {"cleared", "disposed of"}) {
        SCOPED_TRACE(again);
        *again == 'c' ? lord->ClearCharacter() : lord->Dispose();
        EXPECT_EQ(lighting.shadows, city.shadows);
        EXPECT_EQ(lighting.shadowDistance, city.shadowDistance);
    }
    lord->SetShowCharacter(Hero(), true, false);
    EXPECT_EQ(lighting.shadowDistance, RzShadowCaster::kShadowDistance);
    lord->ClearCharacter();
    lord->Dispose();
    EXPECT_EQ(lighting.shadows, city.shadows);
    EXPECT_EQ(lighting.shadowDistance, city.shadowDistance);
    EXPECT_EQ(lighting.shadowResolution, city.shadowResolution);
}

// A display shown again fits its camera to the screen of the moment: the band of a tall screen goes once it is wide.
TEST_F(ShowScenesTest, ALordDisplayShownAgainAfterTheScreenGrewWideTakesTheWholeOfIt) {
    const auto display = SceneObject::Create("LordDisplay");
    const auto camera = Node("ShowCamera", display)->AddComponent<Engine::Camera>();
    const auto lord = SceneObject::Create("Root")->AddComponent<LordShow>();
    Engine::Screen::SetResolution(1000, 1000);
    client.Frames(1);
    lord->InitLordShowBg(display, nullptr);
    EXPECT_NEAR(camera->Viewport().height, 0.5622189f, 1e-4f);
    lord->EnableCamera(false);

    Engine::Screen::SetResolution(1600, 720);
    client.Frames(1);
    lord->EnableCamera(true);
    EXPECT_EQ(camera->Viewport(), (Engine::Rect{0, 0, 1, 1}));
    lord->EnableCamera(false);
}

// The scripts clear the lord and place the same model again in one go, as for a change of costume. The lord keeps an
// idle-action component: the one that the clearing took away must not be the one that the placement found, or the
// lord stands without its idle cycle and turns by drag while it walks in.
TEST_F(ShowScenesTest, ALordClearedAndPlacedAgainInOneFrameKeepsItsIdleActions) {
    const auto display = SceneObject::Create("LordDisplay");
    Node("ShowCamera", display)->AddComponent<Engine::Camera>();
    const auto lord = SceneObject::Create("Root")->AddComponent<LordShow>();
    lord->InitLordShowBg(display, nullptr);
    const auto hero = Hero();
    lord->SetShowCharacter(hero, true, false);
    client.Frames(1);

    lord->ClearCharacter();
    lord->SetShowCharacter(hero, true, true);
    client.Frames(1);
    const auto action = hero->GetTransform().Find("body")->Owner().GetComponent<CharacterAction>();
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->IsPlayWalk());
    lord->OnDragOnDragStart({0, 0, 0}, false);
    lord->OnDragUpdated({}, {50, 0, 0}, {});
    EXPECT_EQ(lord->RotateTarget()->LocalRotation(), Engine::Quaternion(1, 0, 0, 0)) << "it walks in";
    lord->Dispose();
}

// The end of a walk is told to the scripts and then taken as the last variation: a handler that fails has its error
// logged, and the next idle variation is still the one that follows a walk.
TEST_F(ShowScenesTest, AWalksEndThatAScriptFailsToHearStillCountsAsTheLastVariation) {
    const auto action = Hero()->GetTransform().Find("body")->Owner().AddComponent<CharacterAction>();
    action->Init(action->GetComponent<Engine::Animator>(), nullptr);
    action->OnMessage("onEndIdle1", {});
    ASSERT_EQ(action->LastState(), "Idle1");
    FailToHear("C_COMMANDER_ENDWALK");
    const Testing::LogCapture log;
    EXPECT_NO_THROW(action->OnMessage("onEndWalk", {}));
    EXPECT_TRUE(log.Contains("the handler fails"));
    EXPECT_EQ(client.TakeEvents(), "C_COMMANDER_ENDWALK()");
    EXPECT_EQ(action->LastState(), "walk");
}

// The city at High casts its sun's shadows far; a show's own short reach must not outlive the show.
TEST_F(ShowScenesTest, TheHeroAndLordShowsGiveTheCityItsShadowReachBack) {
    struct Show {
        const char* name;
        std::function<void()> open, close;
    };
    std::shared_ptr<OpenShow> hero;
    Handle<LordShow> lord;
    const Show shows[] = {
        {"hero",
         [&] {
             hero = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
             hero->OnEnterScene();
             hero->ShowSceneLoaded(ShowSet(), 1);
             Place(*hero, 100006);
         },
         [&] {
             // The hero's scene leaves the shadows off, and the city switches them on again when it is shown.
             hero->OnLeaveScene();
             DeviceQuality::Instance().ChangeShadowShow(true);
         }},
        // The lord's display stands in the city, which is not shown again when it goes.
        {"lord",
         [&] {
             const auto display = SceneObject::Create("LordDisplay");
             Node("ShowCamera", display)->AddComponent<Engine::Camera>();
             lord = SceneObject::Create("Root")->AddComponent<LordShow>();
             lord->InitLordShowBg(display, nullptr);
             lord->SetShowCharacter(Hero(), true, false);
         },
         [&] {
             lord->ClearCharacter();
             lord->Dispose();
         }},
    };
    Engine::Lighting& lighting = Engine::Lighting::Current();
    for (const QualityEnum quality : {QualityEnum::High, QualityEnum::Perfect}) {
        DeviceQuality::Instance().ChangeQuality(quality);
        DeviceQuality::Instance().ChangeShadowShow(true);
        const Engine::Lighting city = lighting;
        ASSERT_GT(city.shadowDistance, RzShadowCaster::kShadowDistance);
        for (const Show& show : shows) {
            SCOPED_TRACE(std::string(show.name) + " at " + ToString(quality));
            show.open();
            EXPECT_EQ(lighting.shadowDistance, RzShadowCaster::kShadowDistance);
            show.close();
            EXPECT_EQ(lighting.shadows, city.shadows);
            EXPECT_EQ(lighting.shadowDistance, city.shadowDistance);
            EXPECT_EQ(lighting.shadowResolution, city.shadowResolution);
        }
    }

    // A quality chosen during a show sets the shadows for its level; the stage keeps its own while it is up, and the
    // level's stay once it goes.
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    const Engine::Lighting middle = lighting;
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    shows[0].open();
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    EXPECT_EQ(lighting.shadowDistance, RzShadowCaster::kShadowDistance);
    shows[0].close();
    EXPECT_EQ(lighting.shadowDistance, middle.shadowDistance);
    EXPECT_EQ(lighting.shadowResolution, middle.shadowResolution);
}

// A set that is missing, or whose read is refused, leaves the scene empty rather than the loading screen up for ever.
TEST_F(ShowScenesTest, AHeroShowOrDrawWithoutItsSetOpensEmpty) {
    const Testing::LogCapture log;
    const auto show = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
    const auto draw = SceneManager::Instance()->RegistScene<OpenTenLuck>(SceneType::TheTenLuck);
    show->OnEnterScene();
    show->ShowSceneLoaded(nullptr, 1);
    draw->OnEnterScene();
    draw->ShowSceneLoaded(nullptr, 1);
    EXPECT_TRUE(show->HostEntered());
    EXPECT_TRUE(draw->HostEntered());
    EXPECT_TRUE(log.Contains("The hero show opens without its set"));
    EXPECT_TRUE(log.Contains("The ten-draw opens without its set"));
    // A hero asked for meanwhile is only remembered.
    show->SetCharacterShow(100006, true);
    EXPECT_FALSE(show->ShowCharacter());
    show->OnLeaveScene();
    draw->OnLeaveScene();
}

TEST_F(ShowScenesTest, TheTenDrawCallsBackBeforeTheEndOnceAndPutsTheShadowsBack) {
    const auto draw = SceneManager::Instance()->RegistScene<OpenTenLuck>(SceneType::TheTenLuck);
    ticking.push_back(draw);
    Engine::Lighting::Current().shadowDistance = 70;
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::Middle);
    draw->OnEnterScene();
    EXPECT_EQ(Engine::Lighting::Current().shadows, Engine::ShadowQuality::Off);
    EXPECT_EQ(Engine::Lighting::Current().shadowDistance, TheTenLuckScene::kShadowDistance);

    const auto set = SceneObject::Create("lucky_timeline");
    const auto timeline = std::make_shared<Engine::Timeline>();
    timeline->duration = 10;
    const auto director = set->AddComponent<Engine::Director>();
    director->SetTimeline(timeline);
    Node("Camera", Node("zebgl_lucky_scene", set))->AddComponent<Engine::Camera>();
    draw->ShowSceneLoaded(set, 1);

    std::vector<bool> calls;
    draw->PlayTimeLine([&](bool skipped) { calls.push_back(skipped); }, 1);
    draw->PlayTimeLine([&](bool) { calls.push_back(true); }, 5);
    Advance(8.9);
    EXPECT_TRUE(calls.empty());
    Advance(0.2);
    EXPECT_EQ(calls, std::vector<bool>{false});
    draw->SkipTimeline(true);
    EXPECT_EQ(calls, std::vector<bool>{false});

    draw->PlayTimeLine([&](bool skipped) { calls.push_back(skipped); }, 1);
    draw->SkipTimeline(true);
    Advance(10);
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));

    draw->EnableCamera(false);
    EXPECT_EQ(draw->ShowCamera()->CullingMask(), 0u);

    // Leaving puts back the mode that entering set for the quality, and the distance that this entry found: a draw
    // entered first from the world map, whose scripts cast over a short reach, must not give that reach to the city.
    draw->OnLeaveScene();
    const Engine::ShadowQuality restored = Engine::Lighting::Current().shadows;
    EXPECT_NE(restored, Engine::ShadowQuality::Off);
    EXPECT_EQ(Engine::Lighting::Current().shadowDistance, 70);
    Engine::Lighting::Current().shadowDistance = 20;
    draw->OnEnterScene();
    draw->OnLeaveScene();
    EXPECT_EQ(Engine::Lighting::Current().shadowDistance, 20);
    EXPECT_EQ(Engine::Lighting::Current().shadows, restored);
}

// The draw's set stands 30 ahead of the scene's root, a skip stops a hundredth of a second short of the end, so that
// the last frame holds, and the authored camera comes back whole. The loading screen is always the draw's own.
TEST_F(ShowScenesTest, TheTenDrawStandsItsSetSkipsShortOfTheEndAndGivesTheAuthoredCameraBack) {
    const auto draw = SceneManager::Instance()->RegistScene<OpenTenLuck>(SceneType::TheTenLuck);
    ticking.push_back(draw);
    draw->SetLoadingDetailType(5);
    EXPECT_EQ(draw->sceneDetailLoadingType, 2);
    draw->OnEnterScene();
    const auto [set, director, camera] = MakeDrawSet(10);
    camera->SetFieldOfView(35);
    camera->GetTransform().SetLocalPosition({1, 2, 3});
    camera->GetTransform().SetLocalEulerAngles({10, 20, 0});
    const auto brain = camera->Owner().AddComponent<Engine::CameraBrain>();
    brain->SetEnabled(false);
    draw->ShowSceneLoaded(set, 1);
    EXPECT_EQ(set->GetTransform().Position(), Engine::Vector3(0, 0, 30));

    draw->PlayTimeLine([](bool) {}, 1);
    EXPECT_TRUE(brain->Enabled()) << "a run blends the set's shots";
    Advance(1);
    camera->SetFieldOfView(60);
    camera->GetTransform().SetLocalPosition({4, 5, 6});
    camera->GetTransform().SetLocalEulerAngles({30, 40, 0});
    draw->SkipTimeline(true);
    EXPECT_NEAR(director->GetTime(), 9.99, 1e-9);

    draw->BackToOriCamera();
    EXPECT_FALSE(brain->Enabled());
    EXPECT_EQ(camera->FieldOfView(), 35);
    EXPECT_TRUE(Testing::Near(camera->GetTransform().LocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Testing::Near(camera->GetTransform().LocalEulerAngles(), {10, 20, 0}));
    draw->OnLeaveScene();
}

// The draw's camera clears to its colour over every camera before it, and its root stays active after it has gone.
// Hidden under another scene it must neither paint over that scene nor leave it the draw's shadows.
TEST_F(ShowScenesTest, ADrawHiddenUnderAnotherSceneDrawsNothingOverItAndGivesItTheShadowsBack) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    DeviceQuality::Instance().ChangeShadowShow(true);
    Engine::Lighting& lighting = Engine::Lighting::Current();
    const Engine::Lighting city = lighting;
    ASSERT_NE(city.shadows, Engine::ShadowQuality::Off);
    const auto draw = SceneManager::Instance()->RegistScene<OpenTenLuck>(SceneType::TheTenLuck);
    ticking.push_back(draw);
    draw->EnterScene({}, LoadSceneMode::Single);
    const auto [set, director, camera] = MakeDrawSet(2);
    draw->ShowSceneLoaded(set, 1);
    ASSERT_TRUE(camera->Owner().ActiveInHierarchy());
    bool called = false;
    draw->PlayTimeLine([&](bool) { called = true; }, 1);
    Advance(3);
    ASSERT_TRUE(called);
    ASSERT_EQ(director->GetTime(), 2) << "the prizes at rest";

    draw->LeaveScene({}, /*hide=*/true);
    EXPECT_FALSE(camera->Owner().ActiveInHierarchy() && camera->Enabled()) << "the scene above is not painted over";
    EXPECT_EQ(lighting.shadows, city.shadows);
    EXPECT_EQ(lighting.shadowDistance, city.shadowDistance);
    draw->EnterScene({}, LoadSceneMode::Additive);
    EXPECT_TRUE(camera->Owner().ActiveInHierarchy() && camera->Enabled());
    EXPECT_EQ(lighting.shadows, Engine::ShadowQuality::Off);
    EXPECT_EQ(lighting.shadowDistance, TheTenLuckScene::kShadowDistance);
    EXPECT_TRUE(director->IsPlaying());
    EXPECT_EQ(director->GetTime(), 2) << "the prizes still at rest";
    draw->OnLeaveScene();
    EXPECT_EQ(lighting.shadowDistance, city.shadowDistance);
}

// Hidden under another scene, the draw's timeline stands still; the moment it calls back must wait with it. Called back
// by the clock alone, the scripts would open the prizes' window over a chest that has not yet opened, or while another
// scene is up.
TEST_F(ShowScenesTest, ADrawHiddenDuringItsRunCallsBackAsLongBeforeItsEndAsAsked) {
    const auto [draw, director] = DrawUp(10);
    std::vector<bool> calls;
    draw->PlayTimeLine([&](bool skipped) { calls.push_back(skipped); }, 1);
    Advance(3);

    draw->LeaveScene({}, /*hide=*/true);
    Advance(10);
    EXPECT_TRUE(calls.empty()) << "nothing of the draw has played while it was hidden";
    draw->EnterScene({}, LoadSceneMode::Additive);
    Advance(5.8);
    EXPECT_TRUE(calls.empty());
    Advance(0.4);
    EXPECT_EQ(calls, std::vector<bool>{false});
    EXPECT_NEAR(director->GetTime(), 9, 0.25) << "a second before the end, as asked";

    // A draw hidden and shown again after its callback has nothing more to call.
    draw->LeaveScene({}, /*hide=*/true);
    draw->EnterScene({}, LoadSceneMode::Additive);
    Advance(2);
    EXPECT_EQ(calls, std::vector<bool>{false});

    // Skipped while hidden, it calls back at once, and shows its last frame when it is shown again.
    draw->PlayTimeLine([&](bool skipped) { calls.push_back(skipped); }, 1);
    Advance(2);
    draw->LeaveScene({}, /*hide=*/true);
    draw->SkipTimeline(true);
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
    draw->EnterScene({}, LoadSceneMode::Additive);
    Advance(1);
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
    EXPECT_NEAR(director->GetTime(), 10, 0.02) << "the prizes at rest";

    // Played while hidden, it begins when it is shown.
    draw->BackToOriCamera();
    draw->LeaveScene({}, /*hide=*/true);
    draw->PlayTimeLine([&](bool skipped) { calls.push_back(skipped); }, 1);
    Advance(10);
    draw->EnterScene({}, LoadSceneMode::Additive);
    Advance(8.8);
    EXPECT_EQ(calls.size(), 2u);
    Advance(0.4);
    EXPECT_EQ(calls, (std::vector<bool>{false, true, false}));
    draw->OnLeaveScene();
}

// A draw hidden while it holds the prizes of its last run at rest, which it goes on holding when shown. What the
// scripts ask of it meanwhile comes first: a new run begins at its start, and a timeline stopped stays stopped.
TEST_F(ShowScenesTest, ADrawPlayedOrStoppedWhileHiddenIsShownAsItWasAskedFor) {
    const auto [draw, director] = DrawUp(10);
    std::vector<bool> calls;
    const auto play = [&] { draw->PlayTimeLine([&](bool skipped) { calls.push_back(skipped); }, 1); };
    play();
    Advance(11);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_TRUE(director->IsPlaying()) << "holding its last frame";

    draw->LeaveScene({}, /*hide=*/true);
    play();
    draw->EnterScene({}, LoadSceneMode::Additive);
    Advance(1);
    EXPECT_NEAR(director->GetTime(), 1, 0.1) << "the new run from its start";
    Advance(10);
    EXPECT_EQ(calls, (std::vector<bool>{false, false}));

    draw->LeaveScene({}, /*hide=*/true);
    draw->BackToOriCamera();
    draw->EnterScene({}, LoadSceneMode::Additive);
    Advance(1);
    EXPECT_FALSE(director->IsPlaying());
    draw->OnLeaveScene();
}

// The draw gave its shadows and touch back when it was hidden; the scene above then sets its own, and the draw is left
// from under it. Given back again, they would overwrite what that scene chose.
TEST_F(ShowScenesTest, ADrawLeftWhileHiddenLeavesTheSceneAboveItsOwnShadows) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    DeviceQuality::Instance().ChangeShadowShow(true);
    Engine::Lighting& lighting = Engine::Lighting::Current();
    ASSERT_NE(lighting.shadows, Engine::ShadowQuality::Off);
    const auto draw = SceneManager::Instance()->RegistScene<OpenTenLuck>(SceneType::TheTenLuck);
    draw->EnterScene({}, LoadSceneMode::Single);
    draw->ShowSceneLoaded(SceneObject::Create("lucky_timeline"), 1);
    draw->LeaveScene({}, /*hide=*/true);
    // The scene above chooses its own.
    lighting.shadows = Engine::ShadowQuality::Off;
    lighting.shadowDistance = 33;
    CameraController& cameras = CameraController::Instance();
    cameras.SetTouchCameraEnabled(false);
    draw->LeaveScene({}, /*hide=*/false);
    EXPECT_EQ(lighting.shadows, Engine::ShadowQuality::Off);
    EXPECT_EQ(lighting.shadowDistance, 33);
    EXPECT_FALSE(cameras.TouchCameraEnabled());
}

// The reach that the draw gives back belongs to the quality it was read at. Once the player has chosen another quality,
// between two draws or during one, the place behind the draw keeps the new quality's reach rather than the old one's.
TEST_F(ShowScenesTest, TheTenDrawGivesBackTheShadowReachOfTheQualityNowChosen) {
    const auto draw = SceneManager::Instance()->RegistScene<OpenTenLuck>(SceneType::TheTenLuck);
    DeviceQuality& quality = DeviceQuality::Instance();
    quality.ChangeQuality(QualityEnum::Middle);
    const float middle = Engine::Lighting::Current().shadowDistance;
    quality.ChangeQuality(QualityEnum::High);
    const float high = Engine::Lighting::Current().shadowDistance;
    ASSERT_NE(middle, high);

    quality.ChangeQuality(QualityEnum::Middle);
    draw->OnEnterScene();
    draw->OnLeaveScene();
    EXPECT_EQ(Engine::Lighting::Current().shadowDistance, middle);
    quality.ChangeQuality(QualityEnum::High);
    draw->OnEnterScene();
    draw->OnLeaveScene();
    EXPECT_EQ(Engine::Lighting::Current().shadowDistance, high) << "chosen between two draws";

    quality.ChangeQuality(QualityEnum::Middle);
    draw->OnEnterScene();
    quality.ChangeQuality(QualityEnum::High);
    draw->OnLeaveScene();
    EXPECT_EQ(Engine::Lighting::Current().shadowDistance, high) << "chosen during a draw";
}

}  // namespace
}  // namespace GameFramework

namespace GameFramework {
namespace {

TEST_F(ShowScenesTest, ACampStoppedInMidLoadLeavesNothingAndItsLateReadsSpareTheNextDisplay) {
    const auto camp = CampWithReadsOut();

    // Stopped: the first read to arrive takes the display down, and the scripts still hear the end.
    camp->SetCampShowLoadStop(true);
    const auto soldier = SceneObject::Create("soldier");
    camp->SoldierLoaded(soldier, 3);
    EXPECT_FALSE(camp->Root());
    EXPECT_FALSE(camp->IsShow());
    EXPECT_EQ(client.TakeEvents(), "37()");

    // A new display without a soldier is asked for before the old background has answered.
    camp->InitCampShow("Camp/Root", "Camp/Bg2", std::nullopt);
    const auto lateBackground = SceneObject::Create("bg_old");
    camp->BackgroundLoaded(lateBackground, 2);
    EXPECT_TRUE(camp->IsShow());
    camp->ShowSceneLoaded(CampRoot(), 4);
    ASSERT_TRUE(camp->Root());
    EXPECT_EQ(client.TakeEvents(), "37()");

    // Late answers of the first display neither join the new one nor read its missing soldier path.
    const auto lateAgain = SceneObject::Create("bg_old2");
    camp->BackgroundLoaded(lateAgain, 2);
    const auto lateSoldier = SceneObject::Create("soldier_old");
    camp->SoldierLoaded(lateSoldier, 3);
    EXPECT_FALSE(camp->Background());
    EXPECT_FALSE(camp->Soldier());
    EXPECT_EQ(client.TakeEvents(), "");
    client.Frames(1);
    EXPECT_FALSE(soldier);
    EXPECT_FALSE(lateBackground);
    EXPECT_FALSE(lateAgain);
    EXPECT_FALSE(lateSoldier);
}

}  // namespace
}  // namespace GameFramework

namespace GameFramework {
namespace {

// Stopped, and the background answers before the soldier: the display goes with the background, and the scripts hear
// its end when the soldier's read answers, as they do when the soldier comes first.
TEST_F(ShowScenesTest, ACampStoppedWhileItsBackgroundComesFirstStillTellsTheScriptsOnce) {
    for (const bool soldierFails : {false, true}) {
        const auto camp = CampWithReadsOut();
        camp->SetCampShowLoadStop(true);
        const auto background = SceneObject::Create("bg");
        camp->BackgroundLoaded(background, 2);
        EXPECT_FALSE(camp->Root());
        EXPECT_EQ(client.TakeEvents(), "") << soldierFails;
        const auto soldier = soldierFails ? Handle<SceneObject>() : SceneObject::Create("soldier");
        camp->SoldierLoaded(soldier, soldierFails ? 0 : 3);
        EXPECT_EQ(client.TakeEvents(), "37()") << soldierFails;
        camp->SoldierLoaded(SceneObject::Create("again"), 3);
        EXPECT_EQ(client.TakeEvents(), "") << soldierFails;
        client.Frames(1);
        EXPECT_FALSE(background);
        EXPECT_FALSE(soldier);
        EXPECT_FALSE(camp->Soldier());
    }
}

// The scripts close a camp by destroying its root. The reads of that display still out then belong to no display, and
// must neither take down the next one nor tell the scripts that it is ready.
TEST_F(ShowScenesTest, ACampWhoseRootTheScriptsDestroyedLeavesItsLateReadsToNoDisplay) {
    const auto camp = CampWithReadsOut();
    camp->Root()->Destroy();
    client.Frames(1);

    camp->InitCampShow("Camp/Root", "Camp/Bg", std::string("Camp/Soldier"));
    const auto lateBackground = SceneObject::Create("bg_old");
    camp->BackgroundLoaded(lateBackground, 2);
    const auto lateSoldier = SceneObject::Create("soldier_old");
    camp->SoldierLoaded(lateSoldier, 3);
    EXPECT_TRUE(camp->IsShow()) << "the display asked for since is still to come";
    EXPECT_EQ(client.TakeEvents(), "") << "nothing of the new display is ready";
    client.Frames(1);
    EXPECT_FALSE(lateBackground);
    EXPECT_FALSE(lateSoldier);
}

// A camp root that lacks its "bg" or "Target" still owns the background and soldier it shows: they go when the scripts
// take the display down, and the next camp reads its own. Left at the top of the scene, they would stand in every later
// scene, and stand in for the next camp's.
TEST_F(ShowScenesTest, ACampWhoseRootLacksItsPartsTakesItsBackgroundAndSoldierDownWithIt) {
    const auto camp = std::make_shared<OpenCamp>();
    camp->InitCampShow("Camp/Root", "Camp/Bg", std::string("Camp/Soldier"));
    camp->ShowSceneLoaded(SceneObject::Create("bare_root"), 1);
    camp->Out(2, 3);
    const auto background = SceneObject::Create("bg");
    const auto soldier = SceneObject::Create("soldier");
    camp->BackgroundLoaded(background, 2);
    camp->SoldierLoaded(soldier, 3);
    ASSERT_TRUE(camp->Background() && camp->Soldier());
    client.TakeEvents();

    camp->Root()->Destroy();
    client.Frames(1);
    EXPECT_FALSE(background);
    EXPECT_FALSE(soldier);
    camp->InitCampShow("Camp/Root", "Camp/Bg", std::string("Camp/Soldier"));
    camp->ShowSceneLoaded(CampRoot(), 4);
    EXPECT_FALSE(camp->Soldier()) << "the new display reads its own soldier, which is not to be had here";
}

TEST_F(ShowScenesTest, AHeroSetThatAnswersAfterLeavingIsDroppedAndTheNextEntryKeepsOne) {
    const auto show = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
    show->OnEnterScene();
    show->OnLeaveScene();
    const auto late = ShowSet();
    show->ShowSceneLoaded(late, 1);
    EXPECT_FALSE(show->ShowRoot());
    client.Frames(1);
    EXPECT_FALSE(late) << "a set of a left scene would stand in the next one";

    show->OnEnterScene();
    const auto fresh = ShowSet();
    show->ShowSceneLoaded(fresh, 2);
    const auto twice = ShowSet();
    show->ShowSceneLoaded(twice, 3);
    EXPECT_EQ(show->ShowRoot(), fresh);
    client.Frames(1);
    EXPECT_FALSE(twice);
    show->OnLeaveScene();
}

// A scene laid over a hero show or an unlock hides it, and then draws with the client's main camera and casts its own
// shadows: what the show took for its hero (the camera's tag and light, the hero's short shadow) goes back while it is
// hidden, and is taken again when it is shown.
TEST_F(ShowScenesTest, AShowHiddenUnderAnotherSceneGivesItTheMainCameraAndTheShadowsAndTakesThemBackWhenShown) {
    const Engine::Lighting city = CityShadowsAtHigh();
    Engine::Lighting& lighting = Engine::Lighting::Current();
    ASSERT_GT(city.shadowDistance, RzShadowCaster::kShadowDistance);
    const Handle<Engine::Camera> shared = CameraController::Instance().mainCamera();
    ASSERT_TRUE(shared && Engine::Camera::Main() == shared);
    const auto hide = [](SceneBase& scene) { scene.LeaveScene({}, /*hide=*/true); };
    const auto show = [](SceneBase& scene) { scene.EnterScene({}, LoadSceneMode::Additive); };

    const auto hero = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
    hero->EnterScene({}, LoadSceneMode::Single);
    const auto set = ShowSet();
    const Handle<Engine::Camera> own = set->GetTransform().Find("ShowCamera")->Owner().GetComponent<Engine::Camera>();
    own->Owner().SetTag(std::string(Engine::Camera::kMainTag));
    hero->ShowSceneLoaded(set, 1);
    Place(*hero, 100007);
    ASSERT_EQ(Engine::Camera::Main(), own);
    ASSERT_EQ(lighting.shadowDistance, RzShadowCaster::kShadowDistance);
    hide(*hero);
    EXPECT_EQ(Engine::Camera::Main(), shared) << "the scene above has a main camera";
    EXPECT_EQ(lighting.shadowDistance, city.shadowDistance) << "and casts as far as it did before the hero";
    show(*hero);
    EXPECT_EQ(Engine::Camera::Main(), own);
    EXPECT_EQ(lighting.shadowDistance, RzShadowCaster::kShadowDistance);
    hero->OnLeaveScene();
    client.Frames(1);
    EXPECT_EQ(Engine::Camera::Main(), shared);
    EXPECT_EQ(lighting.shadowDistance, city.shadowDistance);

    const auto unlock = SceneManager::Instance()->RegistScene<OpenUnlock>(SceneType::UnLockLord);
    unlock->rootObj->SetActive(true);  // as entering makes it
    unlock->TakeSet(UnlockSet());
    const auto timeline = UnlockTimeline("body");
    const auto director = timeline->GetTransform().Find("commander")->Owner().AddComponent<Engine::Director>();
    director->SetTimeline(std::make_shared<Engine::Timeline>());
    director->GetTimeline()->duration = 5;
    director->playOnActivation = false;  // it waits for the hero
    unlock->onTimeLineLoaded(timeline, 2);
    ASSERT_TRUE(unlock->SceneInit());
    ASSERT_FALSE(shared->Owner().ActiveSelf());
    client.Frames(30);
    const double played = director->GetTime();
    ASSERT_GT(played, 0.5);
    hide(*unlock);
    EXPECT_TRUE(shared->Owner().ActiveSelf()) << "the scene above draws";
    EXPECT_EQ(Engine::Camera::Main(), shared);
    show(*unlock);
    EXPECT_FALSE(shared->Owner().ActiveSelf());
    EXPECT_TRUE(director->IsPlaying()) << "the unlock goes on from where it was";
    EXPECT_EQ(director->GetTime(), played);
    unlock->OnLeaveScene();
    EXPECT_TRUE(shared->Owner().ActiveSelf());
}

// A scene switched to with the mode that enters it before the scene beneath hides: the draw or the unlock comes up over
// the hero display, takes the shadows or the main camera for itself, and only then is the display hidden. What the
// display gives back then would take from the scene above what it has just set for itself.
TEST_F(ShowScenesTest, AShowHiddenOnlyAfterTheSceneAboveEnteredLeavesItWhatItTook) {
    const Engine::Lighting city = CityShadowsAtHigh();
    Engine::Lighting& lighting = Engine::Lighting::Current();
    const Handle<Engine::Camera> shared = CameraController::Instance().mainCamera();
    auto hero = HeroUp(true);
    const auto draw = SceneManager::Instance()->RegistScene<OpenTenLuck>(SceneType::TheTenLuck);
    draw->EnterScene({}, LoadSceneMode::AdditiveThenLeave);
    ASSERT_EQ(lighting.shadowDistance, TheTenLuckScene::kShadowDistance);
    hero->LeaveScene({}, /*hide=*/true);
    EXPECT_EQ(lighting.shadowDistance, TheTenLuckScene::kShadowDistance) << "the draw casts over its own reach";
    draw->LeaveScene({}, /*hide=*/false);
    hero->OnLeaveScene();
    client.Frames(1);
    EXPECT_EQ(lighting.shadowDistance, city.shadowDistance) << "and the city, once both have gone, over its own";

    hero = HeroUp(true);
    const auto unlock = UnlockUp(LoadSceneMode::AdditiveThenLeave);
    ASSERT_FALSE(shared->Owner().ActiveSelf());
    hero->LeaveScene({}, /*hide=*/true);
    EXPECT_FALSE(shared->Owner().ActiveSelf()) << "the unlock's set draws in the main camera's place";
    unlock->LeaveScene({}, /*hide=*/false);
    EXPECT_TRUE(shared->Owner().ActiveSelf());
    hero->OnLeaveScene();
}

// The hero display switched to over the draw with the mode that enters it first keeps the player's drags off the main
// camera: the draw, hidden after, does not give them back over it. Hidden before the display enters, it does.
TEST_F(ShowScenesTest, ADrawHiddenOnlyAfterTheSceneAboveEnteredLeavesItItsTouch) {
    CameraController& cameras = CameraController::Instance();
    for (const LoadSceneMode mode : {LoadSceneMode::AdditiveThenLeave, LoadSceneMode::Additive}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const auto draw = SceneManager::Instance()->RegistScene<OpenTenLuck>(SceneType::TheTenLuck);
        draw->EnterScene({}, LoadSceneMode::Single);
        ASSERT_FALSE(cameras.TouchCameraEnabled());
        const auto hero = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
        SceneManager::Instance()->curScene = hero;
        hero->isLoading = true;
        if (mode == LoadSceneMode::Additive) {
            draw->LeaveScene({}, /*hide=*/true);
            EXPECT_TRUE(cameras.TouchCameraEnabled()) << "the city beneath is the draw's to give back to";
        }
        hero->EnterScene({}, mode);
        hero->ShowSceneLoaded(ShowSet(), 1);
        hero->isLoading = false;
        if (mode == LoadSceneMode::AdditiveThenLeave) draw->LeaveScene({}, /*hide=*/true);
        EXPECT_FALSE(cameras.TouchCameraEnabled());
        hero->OnLeaveScene();
        draw->OnLeaveScene();
        SceneManager::Instance()->curScene = nullptr;
    }
}

// A scene is left from under another: a hero display hidden under an unlock, which the player leaves by a switch that
// keeps the unlock; a lord display that the scripts dispose of while a hero stage lies over the city it stands in.
// What the one beneath gives back would take from the one above its camera and shadows, and leave the place behind
// them with the one above's.
TEST_F(ShowScenesTest, ADisplayLeftFromUnderAnotherLeavesItItsCameraAndShadows) {
    const Engine::Lighting city = CityShadowsAtHigh();
    Engine::Lighting& lighting = Engine::Lighting::Current();
    const Handle<Engine::Camera> shared = CameraController::Instance().mainCamera();

    const auto hero = HeroUp(false);
    hero->LeaveScene({}, /*hide=*/true);
    const auto unlock = UnlockUp(LoadSceneMode::Additive);
    ASSERT_FALSE(shared->Owner().ActiveSelf());
    ASSERT_EQ(lighting.shadows, Engine::ShadowQuality::All);
    hero->OnLeaveScene();
    EXPECT_FALSE(shared->Owner().ActiveSelf()) << "the unlock's set draws in the main camera's place";
    EXPECT_EQ(lighting.shadows, Engine::ShadowQuality::All) << "and its hero casts";
    unlock->OnLeaveScene();
    EXPECT_TRUE(shared->Owner().ActiveSelf());
    EXPECT_EQ(lighting.shadowDistance, city.shadowDistance);

    DeviceQuality::Instance().ChangeShadowShow(true);
    const auto lord = LordUp();
    lord->EnableCamera(false);
    const auto stage = HeroUp(false, LoadSceneMode::Additive);
    lighting.shadowDistance = 12;  // the stage's hero casts over a reach of its own
    lord->Dispose();
    EXPECT_EQ(lighting.shadowDistance, 12) << "the stage keeps its hero's shadow";
    stage->OnLeaveScene();
    EXPECT_EQ(lighting.shadowDistance, city.shadowDistance) << "and the city gets its own back";
}

// A hero stage or an unlock left while the draw lies over it, hidden under it or not yet hidden when the draw entered.
// The draw keeps the player's drags off the main camera, and the show beneath gives them back only when it goes from
// the top.
TEST_F(ShowScenesTest, AShowLeftFromUnderTheDrawLeavesItTheTouchThatItSet) {
    CameraController& cameras = CameraController::Instance();
    const auto draw = SceneManager::Instance()->RegistScene<OpenTenLuck>(SceneType::TheTenLuck);
    for (const bool unlock : {false, true}) {
        for (const bool hiddenFirst : {true, false}) {
            SCOPED_TRACE(std::string(unlock ? "unlock" : "hero") + (hiddenFirst ? ", hidden first" : ""));
            cameras.SetTouchCameraEnabled(true);
            const std::shared_ptr<SceneBase> show =
                unlock ? std::shared_ptr<SceneBase>(UnlockUp(LoadSceneMode::Single)) : HeroUp(false);
            if (hiddenFirst) show->LeaveScene({}, /*hide=*/true);
            draw->EnterScene({}, hiddenFirst ? LoadSceneMode::Additive : LoadSceneMode::AdditiveThenLeave);
            ASSERT_FALSE(cameras.TouchCameraEnabled());
            show->LeaveScene({}, /*hide=*/false);
            EXPECT_FALSE(cameras.TouchCameraEnabled());
            draw->LeaveScene({}, /*hide=*/false);
            EXPECT_TRUE(cameras.TouchCameraEnabled());
        }
    }
}

// A return to login while two shows are up, the unlock entered over the hero display before that one was hidden: both
// leave, the one beneath first. The city that the next game shows casts as it did before either, and draws with the
// client's main camera.
TEST_F(ShowScenesTest, AReturnToLoginWithTwoShowsUpGivesTheCityItsShadowsAndCameraBack) {
    const Engine::Lighting city = CityShadowsAtHigh();
    Engine::Lighting& lighting = Engine::Lighting::Current();
    const Handle<Engine::Camera> shared = CameraController::Instance().mainCamera();
    const auto hero = HeroUp(true);
    const auto unlock = UnlockUp(LoadSceneMode::AdditiveThenLeave);
    lighting.shadowDistance = 12;  // the unlock's hero casts over a reach of its own

    hero->LeaveScene({}, /*hide=*/false);
    EXPECT_FALSE(shared->Owner().ActiveSelf()) << "the unlock, still up, draws with its own";
    EXPECT_EQ(lighting.shadowDistance, 12);
    unlock->LeaveScene({}, /*hide=*/false);
    EXPECT_TRUE(shared->Owner().ActiveSelf());
    EXPECT_EQ(shared->Owner().Tag(), Engine::Camera::kMainTag);
    EXPECT_EQ(lighting.shadowDistance, city.shadowDistance);
    EXPECT_EQ(lighting.shadowResolution, city.shadowResolution);
}

// A level chosen while a hero stage lies over a lord display in the city, the stage having been up once before the
// display ever was: both set their shadows again for the level, and each gives back what it found as the new level has
// it, the stage the display's and the display the city's, whichever of them heard of levels first.
TEST_F(ShowScenesTest, ALevelChosenWhileAStageLiesOverALordDisplayLeavesEachItsOwnForTheNewLevel) {
    CityShadowsAtHigh();
    Engine::Lighting& lighting = Engine::Lighting::Current();
    const auto stage = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
    const auto visit = [&] {
        stage->EnterScene({}, LoadSceneMode::Additive);
        stage->ShowSceneLoaded(ShowSet(), 1);
        Place(*stage, 100007);
    };
    visit();
    stage->OnLeaveScene();
    DeviceQuality::Instance().ChangeShadowShow(true);

    const auto lord = LordUp();
    visit();
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Perfect);
    const float perfect = 250;
    ASSERT_EQ(lighting.shadowDistance, RzShadowCaster::kShadowDistance);
    stage->OnLeaveScene();
    EXPECT_EQ(lighting.shadowDistance, RzShadowCaster::kShadowDistance) << "the display's lord casts as before";
    lord->Dispose();
    EXPECT_EQ(lighting.shadowDistance, perfect) << "and the city as the new level has it";
    EXPECT_EQ(lighting.shadowResolution, 2048);
}

// A timeline that carries its own hero has a body without a "body" of its own. Its skin is softened when it stands, and
// again when the unlock is shown after another scene lay over it: set up on a "body" below it, which it lacks, the
// skin would be released and made again on nothing.
TEST(ShowSkinTest, AnUnlocksOwnHeroKeepsItsSoftenedSkinWhenShownAgain) {
    Testing::TestClient client({.graphics = true});
    client.EnterGame();
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    const auto unlock = SceneManager::Instance()->RegistScene<OpenUnlock>(SceneType::UnLockLord);
    unlock->TakeSet(UnlockSet());
    unlock->EnterScene({}, LoadSceneMode::Single);
    const auto timeline = UnlockTimeline("body");
    const auto body = timeline->GetTransform().Find("commander/body");
    const auto skin = body->Owner().AddComponent<SkinSSSTaPostEffect>();
    unlock->onTimeLineLoaded(timeline, 2);
    ASSERT_TRUE(skin->Running());
    unlock->LeaveScene({}, /*hide=*/true);
    unlock->EnterScene({}, LoadSceneMode::Additive);
    EXPECT_TRUE(skin->Running());
    unlock->OnLeaveScene();
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
}

/// A lord's display at High, with its camera and nothing placed on it yet.
class LordSkinTest : public testing::Test {
protected:
    LordSkinTest() {
        client.EnterGame();
        DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
        lord->InitLordShowBg(display, nullptr);
    }
    ~LordSkinTest() override {
        lord->Dispose();
        DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
    }

    /// A model named so, whose "body" carries a skin that scatters.
    static std::pair<Handle<SceneObject>, Handle<SkinSSSTaPostEffect>> Model(std::string name) {
        const auto model = SceneObject::Create(std::move(name));
        return {model, Node("body", model)->AddComponent<SkinSSSTaPostEffect>()};
    }
    bool CameraScatters() const { return !camera->CommandLists(Engine::CameraStage::AfterOpaque).empty(); }

    Testing::TestClient client{{.graphics = true}};
    const Handle<SceneObject> display = SceneObject::Create("LordDisplay");
    const Handle<Engine::Camera> camera = Node("ShowCamera", display)->AddComponent<Engine::Camera>();
    const Handle<LordShow> lord = SceneObject::Create("Root")->AddComponent<LordShow>();
};

// The scripts put another model on the lord's display, and keep the one they took away. Its softened skin must leave
// the display's camera with it, or the camera goes on copying its picture for a body that it no longer shows.
TEST_F(LordSkinTest, ALordPutInAnothersPlaceTakesTheOthersSkinOffTheCamera) {
    const auto [first, firstSkin] = Model("first");
    const auto [second, secondSkin] = Model("second");
    lord->SetShowCharacter(first, true, false);
    ASSERT_TRUE(firstSkin->Running());
    lord->SetShowCharacter(second, true, false);
    EXPECT_FALSE(firstSkin->Running());
    EXPECT_TRUE(secondSkin->Running());
    EXPECT_EQ(camera->CommandLists(Engine::CameraStage::AfterOpaque).size(), 1u);
}

// A lord cleared from the display is the scripts' again, who may keep it. A level chosen before the next lord comes
// sets the display's own light and shadows again, but not the cleared lord's skin: on the display's camera it would
// draw that body's skin into the display's picture wherever the body stands now.
TEST_F(LordSkinTest, ALevelChosenAfterTheLordWasClearedLeavesItsSkinOffTheCamera) {
    const auto [model, skin] = Model("lord");
    lord->SetShowCharacter(model, true, false);
    ASSERT_TRUE(skin->Running());
    lord->ClearCharacter();
    ASSERT_FALSE(skin->Running());
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Perfect);
    EXPECT_FALSE(skin->Running()) << "the cleared lord's skin stays off the display's camera";
    EXPECT_FALSE(CameraScatters());
    lord->SetShowCharacter(model, true, false);
    EXPECT_TRUE(skin->Running()) << "placed again, it is the display's lord";
}

// What answers after the unlock was left is dropped. A hero placed then would switch off the main camera of the scene
// that followed, and take the first-time set-up away from the next visit.
TEST_F(ShowScenesTest, AnUnlockSetTimelineOrHeroThatAnswersAfterLeavingIsDropped) {
    const auto unlock = SceneManager::Instance()->RegistScene<OpenUnlock>(SceneType::UnLockLord);
    unlock->OnEnterScene();
    unlock->OnLeaveScene();
    const Handle<Engine::Camera> camera = CameraController::Instance().mainCamera();
    ASSERT_TRUE(camera && camera->Owner().ActiveSelf());
    client.TakeEvents();
    const auto lateSet = UnlockSet();
    unlock->UnlockSceneLoaded(lateSet, 1);
    const auto lateTimeline = UnlockTimeline("");
    unlock->onTimeLineLoaded(lateTimeline, 2);
    const auto lateHero = Hero();
    unlock->onShowCharacterLoaded(lateHero, 3);
    EXPECT_FALSE(unlock->ShowRoot());
    EXPECT_FALSE(unlock->ShowCharacter());
    EXPECT_FALSE(unlock->SceneInit());
    EXPECT_TRUE(camera->Owner().ActiveSelf());
    EXPECT_EQ(client.TakeEvents(), "");
    client.Frames(1);
    EXPECT_FALSE(lateSet);
    EXPECT_FALSE(lateTimeline);
    EXPECT_FALSE(lateHero);

    // The next entry reads its own set, and keeps only one.
    unlock->OnEnterScene();
    const auto fresh = UnlockSet();
    unlock->UnlockSceneLoaded(fresh, 3);
    const auto twice = UnlockSet();
    unlock->UnlockSceneLoaded(twice, 4);
    EXPECT_EQ(unlock->ShowRoot(), fresh);
    client.Frames(1);
    EXPECT_FALSE(twice);
}

}  // namespace
}  // namespace GameFramework

namespace GameFramework {
namespace {

/// Boots with the content served and enters the game, where the resource table names `resources`.
void ServeAndEnter(Testing::TestClient& client, const Testing::TestContent& content,
                   std::optional<Testing::ServedResources>& served, Data::RResource_config::Map resources) {
    client.Boot();
    served.emplace(content.Release());
    client.EnterGame();
    Data::MSPConfigManager::MspConfigs().resource_config.dic =
        std::make_shared<Data::RResource_config::Map>(std::move(resources));
    PathConverterManager::Instance()->InitData("resource_config");
}

/// The unlock scene in a client served the test's `content`.
class ServedUnlockTest : public testing::Test {
protected:
    /// Publishes the content, serves it and enters the game, where the resource table names `resources`.
    void Serve(Data::RResource_config::Map resources) {
        content.Publish("1.0");
        ServeAndEnter(client, content, served, std::move(resources));
        unlock = SceneManager::Instance()->RegistScene<OpenUnlock>(SceneType::UnLockLord);
    }

    Testing::TestContent content;
    Testing::TestClient client;
    std::optional<Testing::ServedResources> served;
    std::shared_ptr<OpenUnlock> unlock;
};

/// An unlock timeline known by resource id, whose hero model is in a bundle of its own and so answers in a later
/// frame. The set and the timeline are handed over by the test.
class LateUnlockHeroTest : public ServedUnlockTest {
protected:
    static constexpr int kTimelineId = 400911;

    LateUnlockHeroTest() {
        const std::string model = "assets/resourcesassets/prefabs/timelineprefabs/unlock_high_in.prefab";
        content.Bundle("prefabs/timelineprefabs/unlock_high_in", TemplateBundle("unlock_high_in", model), {model});
        Serve({{kTimelineId, {kTimelineId, 36, "unlock_shell", ""}}});
    }

    /// Enters, hands over the set and a timeline with a "target", and leaves the hero's read out.
    Handle<SceneObject> Enter() {
        unlock->SetLoadIds(100001, kTimelineId);
        unlock->OnEnterScene();
        unlock->UnlockSceneLoaded(UnlockSet(), 1);
        const auto timeline = UnlockTimeline("target");
        unlock->onTimeLineLoaded(timeline, 2);
        EXPECT_FALSE(unlock->ShowCharacter()) << "the hero is to come in a later frame";
        return timeline;
    }
};

// Left and entered again before the hero of the first entry has come: that hero belongs to no entry, and placed it
// would stand beside the hero of the second.
TEST_F(LateUnlockHeroTest, AHeroAskedForByAnEarlierEntryIsNotPlacedInTheNextOne) {
    Enter();
    unlock->OnLeaveScene();
    const Handle<SceneObject> timeline = Enter();
    client.TakeEvents();
    ASSERT_TRUE(client.RunUntilLoaded([&] { return static_cast<bool>(unlock->ShowCharacter()); }));
    int frames = 0;
    client.RunUntilLoaded([&] { return ++frames > 10; });  // both reads have answered
    const Handle<Transform> target = timeline->GetTransform().Find("commander/target");
    EXPECT_EQ(target->ChildCount(), 1);
    EXPECT_EQ(unlock->ShowCharacter()->GetTransform().Parent(), target);
    EXPECT_EQ(client.TakeEvents(), "C_CHARACTER_LOAD_COMPLETE()");
    unlock->OnLeaveScene();
}

// The hero's model is named by the timeline's path with "_shell" replaced. A timeline whose path has no "_shell"
// names no model: read as one, it was the timeline again, which stood inside itself, playing, and no hero came.
TEST_F(ServedUnlockTest, ATimelineWhosePathNamesNoModelOpensWithoutTheHero) {
    constexpr int kTimelineId = 400912;
    const std::string path = "assets/resourcesassets/prefabs/timelineprefabs/unlock_plain.prefab";
    using Engine::Value;
    Engine::AssetWriter stored;
    const Value::Record commander{{"name", "commander"}, {"children", Value::List{Value::Record{{"name", "target"}}}}};
    Value(Value::Record{{"name", "unlock_plain"}, {"children", Value::List{commander}}}).Write(stored);
    content.Bundle("prefabs/timelineprefabs/unlock_plain",
                   Engine::BundleWriter().Add(path, Engine::ObjectTemplate::kKind, stored), {path});
    Serve({{kTimelineId, {kTimelineId, 36, "unlock_plain", ""}}});
    const Testing::LogCapture log;
    unlock->SetLoadIds(100001, kTimelineId);
    unlock->OnEnterScene();
    unlock->UnlockSceneLoaded(UnlockSet(), 1);
    ASSERT_TRUE(client.RunUntilLoaded([&] { return unlock->HostEntered(); }));
    client.FramesAfterLoads(5);
    const Handle<SceneObject> timeline = unlock->TimeLine();
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->GetTransform().Find("commander/target")->ChildCount(), 0);
    EXPECT_FALSE(unlock->ShowCharacter());
    EXPECT_TRUE(log.Contains("without its hero, as it has no model"));
    unlock->OnLeaveScene();
}

}  // namespace
}  // namespace GameFramework

namespace GameFramework {
namespace {

/// Two heroes and the level-up effect, each in a bundle of its own, so that their reads answer in a later frame. The
/// model of one is missing from its bundle, whose read then fails, also in a later frame.
class LateShowReadsTest : public testing::Test {
protected:
    static constexpr int kGone = 100901;
    static constexpr int kLate = 100902;
    /// Another hero of the same model as `kLate`.
    static constexpr int kTwin = 100903;
    static constexpr const char* kFolder = "assets/resourcesassets/prefabs/character/commander/";

    LateShowReadsTest() {
        const std::string gone = std::string(kFolder) + "hero_gone.prefab";
        const std::string late = std::string(kFolder) + "hero_late.prefab";
        const std::string levelUp = "assets/resourcesassets/prefabs/effect/character/sfx_3d_commander_level_up.prefab";
        content
            .Bundle("prefabs/character/commander/hero_gone",
                    TemplateBundle("hero_other", std::string(kFolder) + "hero_other.prefab"), {gone})
            .Bundle("prefabs/character/commander/hero_late", HeroTemplate("hero_late", late), {late})
            .Bundle("prefabs/effect/character/sfx_3d_commander_level_up",
                    TemplateBundle("sfx_3d_commander_level_up", levelUp), {levelUp})
            .Publish("1.0");
        ServeAndEnter(client, content, served,
                      {{kGone, {kGone, 2, "hero_gone", ""}},
                       {kLate, {kLate, 2, "hero_late", ""}},
                       {kTwin, {kTwin, 2, "hero_late", ""}}});
        show = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
        show->ShowSceneLoaded(ShowSet(), 1);
        client.TakeEvents();
    }

    Testing::TestContent content;
    Testing::TestClient client;
    std::optional<Testing::ServedResources> served;
    std::shared_ptr<OpenShow> show;
};

// The scripts pass over a hero whose model can't be read, and ask for the next before its read has failed. That
// failure answers for no hero the scripts still wait for: taken for the next one's answer, it would leave the display
// empty and the next model, when it came, unwanted.
TEST_F(LateShowReadsTest, AHeroWhoseModelFailsToReadGivesWayToOneAskedForAfterIt) {
    show->SetCharacterShow(kGone, true);
    show->SetCharacterShow(kLate, true);
    EXPECT_FALSE(show->ShowCharacter()) << "the models are to come in a later frame";
    ASSERT_TRUE(client.RunUntilLoaded([&] { return static_cast<bool>(show->ShowCharacter()); }));
    int frames = 0;
    client.RunUntilLoaded([&] { return ++frames > 10; });  // both reads have answered
    ASSERT_TRUE(show->ShowCharacter());
    EXPECT_EQ(show->ShowCharacter()->Name(), "hero_late");
    EXPECT_EQ(show->CurrentCharacterID(), kLate);
    EXPECT_EQ(client.TakeEvents(), "C_CHARACTER_LOAD_COMPLETE() C_MOVE_COMPLETE(1)");
    show->OnLeaveScene();
}

// The scripts ask again for a hero whose model could not be read, as a player does who taps him once more. No read is
// under way to answer for him, so the model is read again, and the scripts hear of the hero as the first time: a
// request left unanswered would keep them waiting for good.
TEST_F(LateShowReadsTest, AHeroWhoseModelFailedToReadIsReadAgainWhenAskedForAgain) {
    const auto settled = [&] {
        int frames = 0;
        client.RunUntilLoaded([&] { return ++frames > 10; });
    };
    show->SetCharacterShow(kGone, true);
    settled();
    ASSERT_FALSE(show->ShowCharacter());
    ASSERT_EQ(client.TakeEvents(), "C_CHARACTER_LOAD_COMPLETE() C_MOVE_COMPLETE(1)");

    show->SetCharacterShow(kGone, true);
    settled();
    EXPECT_EQ(client.TakeEvents(), "C_CHARACTER_LOAD_COMPLETE() C_MOVE_COMPLETE(1)");
    EXPECT_EQ(show->CurrentCharacterID(), kGone);
    show->OnLeaveScene();
}

// The player picks a hero, then another of the same model before the model has come. The model on its way serves
// both, and the scripts hear of it once, when it stands: told at once, they would frame a hero who is not there yet,
// and take the arrival for news they had had.
TEST_F(LateShowReadsTest, AHeroOfTheModelOnItsWayIsToldOfWhenTheModelStands) {
    show->SetCharacterShow(kLate, true);
    show->SetCharacterShow(kTwin, true);
    EXPECT_EQ(client.TakeEvents(), "") << "no hero stands yet";
    ASSERT_TRUE(client.RunUntilLoaded([&] { return static_cast<bool>(show->ShowCharacter()); }));
    int frames = 0;
    client.RunUntilLoaded([&] { return ++frames > 10; });
    EXPECT_EQ(client.TakeEvents(), "C_CHARACTER_LOAD_COMPLETE() C_MOVE_COMPLETE(1)");
    EXPECT_EQ(show->ShowCharacter()->Name(), "hero_late");
    EXPECT_EQ(show->CurrentCharacterID(), kLate) << "the model's first hero stays the current one";
    show->OnLeaveScene();
}

// The player leaves the hero display for a scene laid over it while the hero's model is still on its way. The model
// stands when it comes, but the hero's light and short shadows wait until the display is shown again: set at once, the
// scene above would cast no farther than the hero's stage, and would take the hero's light.
TEST_F(LateShowReadsTest, AHeroThatComesWhileTheShowIsHiddenLeavesTheSceneAboveItsShadows) {
    const Engine::Lighting city = CityShadowsAtHigh();
    Engine::Lighting& lighting = Engine::Lighting::Current();
    ASSERT_GT(city.shadowDistance, RzShadowCaster::kShadowDistance);
    show->EnterScene({}, LoadSceneMode::Single);
    show->SetCharacterShow(kLate, true);
    ASSERT_FALSE(show->ShowCharacter()) << "the model is to come in a later frame";
    show->LeaveScene({}, /*hide=*/true);
    DeviceQuality::Instance().ChangeShadowShow(true);  // as the scene above does for itself
    ASSERT_EQ(lighting.shadowDistance, city.shadowDistance);

    ASSERT_TRUE(client.RunUntilLoaded([&] { return static_cast<bool>(show->ShowCharacter()); }));
    EXPECT_EQ(lighting.shadowDistance, city.shadowDistance) << "the scene above casts as far as it did";
    EXPECT_EQ(lighting.shadows, city.shadows);

    show->EnterScene({}, LoadSceneMode::Additive);
    EXPECT_EQ(lighting.shadowDistance, RzShadowCaster::kShadowDistance) << "shown again, the hero casts its own";
    EXPECT_NE(lighting.shadows, Engine::ShadowQuality::Off);
    show->OnLeaveScene();
}

// A level-up asked for just before the display was left belongs to that visit: it neither plays in the next one, nor
// keeps the next one's level-up from coming.
TEST_F(LateShowReadsTest, ALevelUpAskedForBeforeLeavingComesOnlyWhenTheNextVisitAsks) {
    show->PlayUpAction();
    show->OnLeaveScene();
    show->OnEnterScene();
    show->ShowSceneLoaded(ShowSet(), 2);
    const auto effect = [&] { return show->ShowRoot()->GetTransform().Find("sfx_3d_commander_level_up"); };
    int frames = 0;
    client.RunUntilLoaded([&] { return ++frames > 10; });
    EXPECT_FALSE(effect()) << "no level-up was asked for in this visit";

    show->PlayUpAction();
    ASSERT_TRUE(client.RunUntilLoaded([&] { return static_cast<bool>(effect()); }));
    show->OnLeaveScene();
}

}  // namespace
}  // namespace GameFramework

namespace GameFramework {
namespace {

/// A camp root of another kind, which its tag tells apart.
Engine::BundleWriter TentTemplate(const std::string& path) {
    Engine::AssetWriter stored;
    Engine::Value(Engine::Value::Record{{"name", "camp_tent"}, {"tag", "Tent"}}).Write(stored);
    return Engine::BundleWriter().Add(path, Engine::ObjectTemplate::kKind, stored);
}

/// A camp's root and a background, each in a bundle of its own, and a background missing from a bundle that needs
/// twelve others, so that its read fails only after all of those have loaded.
class LateCampReadsTest : public testing::Test {
protected:
    LateCampReadsTest() {
        const std::string root = "assets/resourcesassets/camp/root.prefab";
        const std::string sea = "assets/resourcesassets/camp/sea.prefab";
        std::vector<std::string> needs;
        for (int index = 0; index < 12; ++index) {
            content.Text("Camp/Need" + std::to_string(index) + ".txt", "needed");
            needs.push_back("camp/need" + std::to_string(index));
        }
        const std::string tent = "assets/resourcesassets/camp/tent.prefab";
        content.Bundle("camp/root", TemplateBundle("camp_root", root), {root})
            .Bundle("camp/tent", TentTemplate(tent), {tent})
            .Bundle("camp/sea", TemplateBundle("bg_sea", sea), {sea})
            .Bundle("camp/gone", TemplateBundle("bg_other", "assets/resourcesassets/camp/other.prefab"),
                    {"assets/resourcesassets/camp/gone.prefab"}, needs)
            .Publish("1.0");
        ServeAndEnter(client, content, served, {});
    }

    Testing::TestContent content;
    Testing::TestClient client;
    std::optional<Testing::ServedResources> served;
};

// The scripts take a camp down and build the next while the first one's background is still being read, and that
// read fails. Its failure is no answer to the next camp's read: taken for one, it would leave the next camp without
// the background that then arrives.
TEST_F(LateCampReadsTest, AFailedReadOfACampTakenDownSparesTheNextOnesBackground) {
    const auto camp = std::make_shared<OpenCamp>();
    camp->InitCampShow("Camp/Root", "Camp/Gone", std::nullopt);
    ASSERT_TRUE(client.RunUntilLoaded([&] { return static_cast<bool>(camp->Root()); }));
    camp->Root()->Destroy();
    client.Frames(1);
    camp->InitCampShow("Camp/Root", "Camp/Sea", std::nullopt);
    int frames = 0;
    client.RunUntilLoaded([&] { return ++frames > 30; });  // every read has answered
    ASSERT_TRUE(camp->Root());
    ASSERT_TRUE(camp->Background());
    EXPECT_EQ(camp->Background()->Name(), "bg_sea");
}

// The scripts ask for a camp on another root while the first camp's root is still on its way: the camp stands on the
// root asked for last, as its background and soldier are the last asked for.
TEST_F(LateCampReadsTest, ACampAskedForOnAnotherRootWhileTheFirstLoadsStandsOnTheLastOne) {
    const auto camp = std::make_shared<OpenCamp>();
    client.TakeEvents();
    camp->InitCampShow("Camp/Root", "Camp/Sea", std::nullopt);
    camp->InitCampShow("Camp/Tent", "Camp/Sea", std::nullopt);
    ASSERT_TRUE(client.RunUntilLoaded([&] { return camp->Root() && camp->Background(); }));
    int frames = 0;
    client.RunUntilLoaded([&] { return ++frames > 10; });  // both roots have answered
    ASSERT_TRUE(camp->Root());
    EXPECT_EQ(camp->Root()->Tag(), "Tent") << "the root asked for last";
    EXPECT_EQ(client.TakeEvents(), "37()");
    int roots = 0;
    for (const Handle<Transform>& node : SceneManager::Instance()->m_sceneRoot->GetTransform().Children())
        roots += node && node->Owner().Name() == "CampShow";
    EXPECT_EQ(roots, 1);
}

// The scripts ask again for a camp that stands, naming another background and no soldier, while its own are still on
// their way. They hear at once, the display keeps what comes, and what comes keeps the bundle it was read from:
// registered under the paths asked for since, the background would lose its own, and the soldier would have no path.
TEST_F(LateCampReadsTest, WhatComesForACampAskedForAgainKeepsTheBundleItWasReadFrom) {
    const auto camp = std::make_shared<OpenCamp>();
    camp->InitCampShow("Camp/Root", "Camp/Sea", std::string("Camp/Tent"));
    ASSERT_TRUE(client.RunUntilLoaded([&] { return static_cast<bool>(camp->Root()); }));
    ASSERT_FALSE(camp->Background() || camp->Soldier()) << "the background and soldier are to come in a later frame";
    client.TakeEvents();

    camp->InitCampShow("Camp/Root", "Camp/Root", std::nullopt);
    EXPECT_EQ(client.TakeEvents(), "37()");
    ASSERT_TRUE(client.RunUntilLoaded([&] { return camp->Background() && camp->Soldier(); }));
    EXPECT_EQ(client.TakeEvents(), "37()");
    EXPECT_EQ(camp->Background()->Name(), "bg_sea");
    const Engine::Handle<Hzn::Framework::Managers::ResourceMgr> manager =
        Hzn::Framework::Managers::ResourceMgr::Instance();
    manager->ImmediatelyUnload();
    for (const char* bundle : {"camp/sea", "camp/tent"})
        EXPECT_TRUE(manager->GetResItemByBundleName({}, bundle)->Bundle()) << bundle << " is held by what it gave";
}

// The scripts take a camp down and ask for it again in the same frame. The root they destroyed stands until the frame
// ends, but it is no camp that stands: the scripts hear of the new one when it has come, not at once of one that goes.
TEST_F(LateCampReadsTest, ACampAskedForInTheFrameItsRootWasDestroyedIsBuiltAnew) {
    const auto camp = std::make_shared<OpenCamp>();
    camp->InitCampShow("Camp/Root", "Camp/Sea", std::nullopt);
    ASSERT_TRUE(client.RunUntilLoaded([&] { return camp->Root() && camp->Background(); }));
    const Handle<SceneObject> first = camp->Root();
    client.TakeEvents();

    first->Destroy();
    camp->InitCampShow("Camp/Root", "Camp/Sea", std::nullopt);
    EXPECT_EQ(client.TakeEvents(), "") << "the camp asked for is still to come";
    ASSERT_TRUE(client.RunUntilLoaded([&] { return camp->Root() && camp->Root() != first && camp->Background(); }));
    EXPECT_EQ(client.TakeEvents(), "37()");
    EXPECT_FALSE(first);
    EXPECT_TRUE(camp->Background()->GetTransform().IsChildOf(camp->Root()->GetTransform()));
}

// The game returns to login while a camp's root is being read, and the return to login abandons that read, whose answer
// then never comes. The next game's camp is read all the same, and the scripts hear that it is ready.
TEST_F(LateCampReadsTest, ACampWhoseRootReadAReturnToLoginCutShortComesInTheNextGame) {
    const auto camp = std::make_shared<OpenCamp>();
    camp->InitCampShow("Camp/Root", "Camp/Sea", std::nullopt);
    ASSERT_FALSE(camp->Root()) << "the root is to come in a later frame";
    // As the return to login does, at once.
    Hzn::Framework::Managers::ResourceMgr::Instance()->AbandonRequests();
    EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
    client.EnterGame();
    client.TakeEvents();

    camp->InitCampShow("Camp/Root", "Camp/Sea", std::nullopt);
    ASSERT_TRUE(client.RunUntilLoaded([&] { return camp->Root() && camp->Background(); }));
    EXPECT_EQ(camp->Background()->Name(), "bg_sea");
    EXPECT_EQ(client.TakeEvents(), "37()");
}

}  // namespace
}  // namespace GameFramework

namespace GameFramework {
namespace {

/// The unlock's baked settings in a bundle that needs "show/shared", like "Show/Other": while a read of that loads it,
/// the unlock's read of its settings answers only once it has loaded. They light the set's rock with lightmap 3, and
/// the scene with a grey ambient light.
class LateUnlockSettingsTest : public ServedUnlockTest {
protected:
    static constexpr float kGrey = 0.5f;

    LateUnlockSettingsTest() {
        Data::CharacterShowSceneInfo info;
        const std::uint16_t grey = Data::ToLightingCode(kGrey);
        info.lighting = Data::scene_lighting{.ambientColorR = grey, .ambientColorG = grey, .fambientColorB = grey};
        info.lightmapData["rock"] = {{.arrayIndex = 0, .lightmapIndex = 3, .lightmapScaleOffsetX = 0.5f}};
        content.Text("Show/Shared.txt", "shared")
            .Text("Show/Other.txt", "other", {"show/shared"})
            .Text("Config/Config_Pack/UnlockCharacterSettings.bytes",
                  std::string(Engine::AsText(Data::Serialize(info))), {"show/shared"});
        Serve({});
    }

    /// Enters while another read loads what the settings need.
    void EnterWithTheSettingsLate() {
        Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<Engine::TextAsset>(nullptr, "Show/Other",
                                                                                   [](auto&&...) {});
        unlock->OnEnterScene();  // no set is served: the scene opens without its hero
        ASSERT_NE(Engine::Lighting::Current().ambient.r, kGrey) << "the settings are to come later";
    }

    void UntilEveryReadHasAnswered() {
        int frames = 0;
        client.RunUntilLoaded([&] { return ++frames > 30; });
    }

    /// The unlock's set, with a rock among the built objects that its settings light.
    static Handle<SceneObject> SetWithARock() {
        const auto set = UnlockSet();
        const auto builds = Node("show_build01", Node("Show_model", set));
        Node("rock", builds)->AddComponent<Engine::MeshRenderer>();
        return set;
    }

    const Testing::LogCapture log;
};

// Settings that come after the unlock was left belong to no visit: applied, they would light the scene that followed
// with the unlock's ambient light and lightmaps.
TEST_F(LateUnlockSettingsTest, SettingsThatAnswerAfterLeavingLightNothing) {
    EnterWithTheSettingsLate();
    unlock->OnLeaveScene();
    Engine::Lighting::Current().ambient = {0, 0, 0, 1};  // as leaving leaves it
    UntilEveryReadHasAnswered();
    EXPECT_EQ(Engine::Lighting::Current().ambient.r, 0);
}

// Settings that come after the set still light the set's objects, as they do when they come first.
TEST_F(LateUnlockSettingsTest, SettingsThatAnswerAfterTheSetStillLightItsObjects) {
    EnterWithTheSettingsLate();
    const auto set = SetWithARock();
    unlock->UnlockSceneLoaded(set, 1);
    UntilEveryReadHasAnswered();
    EXPECT_NEAR(Engine::Lighting::Current().ambient.r, kGrey, 1e-3f);
    const auto rock =
        set->GetTransform().Find("Show_model/show_build01/rock")->Owner().GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(rock->LightmapIndex(), 3);
    unlock->OnLeaveScene();
}

}  // namespace
}  // namespace GameFramework

namespace GameFramework {
namespace {

/// The hero's set in a bundle that needs another, which a read of something else is loading: the entry's read of the
/// set then answers frames after the entry, once the scripts have been told that the scene is entering.
class LateShowSetTest : public testing::Test {
protected:
    LateShowSetTest() {
        const std::string set = "assets/resourcesassets/prefabs/scene/show/show_2d.prefab";
        content.Text("Show/Shared.txt", "shared")
            .Text("Show/Other.txt", "other", {"show/shared"})
            .Bundle("prefabs/scene/show/show_2d", TemplateBundle("Show_2D", set), {set}, {"show/shared"})
            .Publish("1.0");
        ServeAndEnter(client, content, served, {});
        show = SceneManager::Instance()->RegistScene<OpenShow>(SceneType::Character);
        Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<Engine::TextAsset>(nullptr, "Show/Other",
                                                                                   [](auto&&...) {});
    }

    Testing::TestContent content;
    Testing::TestClient client;
    std::optional<Testing::ServedResources> served;
    std::shared_ptr<OpenShow> show;
};

// The scripts ask for their hero as the scene enters, as they would once its set had come within the entry. The
// request is carried out when the set comes: only remembered, the hero would never stand and the scripts never hear.
TEST_F(LateShowSetTest, AHeroAskedForWhileTheSetIsStillOnItsWayStandsOnceItComes) {
    show->OnEnterScene();
    ASSERT_FALSE(show->SceneInit()) << "the set is to come in a later frame";
    client.TakeEvents();
    show->SetCharacterShow(100001, true);
    // Framed before it stands, as the scripts may: the framing is that hero's, and stays when the request is carried
    // out.
    show->SetScalceConfig(0.09f, 0.42f, 1.7f, {0, 1, -3}, {0, 1, 0}, {1, 1, -3}, {0.5f, 1, 0}, 35);
    EXPECT_EQ(client.TakeEvents(), "");
    ASSERT_TRUE(client.RunUntilLoaded([&] { return show->SceneInit(); }));
    EXPECT_EQ(show->CurrentCharacterID(), 100001);
    EXPECT_EQ(client.TakeEvents(), "C_CHARACTER_LOAD_COMPLETE() C_MOVE_COMPLETE(1)");
    EXPECT_TRUE(show->FramingConfigured());

    show->OnLeaveScene();
    client.Frames(1);
}

// Left before its set has come, the entry takes its request with it: the next entry shows no hero unasked.
TEST_F(LateShowSetTest, AHeroAskedForWhileTheSetWasOnItsWayStaysWithTheVisitThatAskedForIt) {
    show->OnEnterScene();
    ASSERT_FALSE(show->SceneInit());
    show->SetCharacterShow(100001, true);
    show->OnLeaveScene();
    int frames = 0;
    client.RunUntilLoaded([&] { return ++frames > 10; });  // the set has answered, and was dropped
    client.TakeEvents();
    show->OnEnterScene();
    ASSERT_TRUE(show->SceneInit()) << "loaded by now, the set comes within the entry";
    EXPECT_EQ(show->CurrentCharacterID(), 0);
    EXPECT_EQ(client.TakeEvents(), "");
    show->OnLeaveScene();
}

/// The ten-draw's set in a bundle of its own, so that its read answers in a later frame.
class LateDrawSetTest : public ServedUnlockTest {
protected:
    LateDrawSetTest() {
        const std::string set = "assets/resourcesassets/prefabs/scene/lucky/lucky_timeline.prefab";
        content.Bundle("prefabs/scene/lucky/lucky_timeline", TemplateBundle("lucky_timeline", set), {set});
        Serve({});
        draw = SceneManager::Instance()->RegistScene<OpenTenLuck>(SceneType::TheTenLuck);
    }

    std::shared_ptr<OpenTenLuck> draw;
};

// The game returns to login while the draw's set is being read, and the return to login abandons that read, whose
// answer then never comes. The scene outlives the game: in the next one it reads its set again and opens, where
// waiting for the abandoned read it would hold the loading screen for good.
TEST_F(LateDrawSetTest, ADrawWhoseSetReadAReturnToLoginCutShortOpensInTheNextGame) {
    draw->OnEnterScene();
    ASSERT_FALSE(draw->HostEntered()) << "the set is to come in a later frame";
    // As the return to login does, at once.
    Hzn::Framework::Managers::ResourceMgr::Instance()->AbandonRequests();
    EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
    draw->OnLeaveScene();
    client.EnterGame();

    draw->OnEnterScene();
    EXPECT_TRUE(client.RunUntilLoaded([&] { return draw->HostEntered() && draw->ShowRoot(); }));
    draw->OnLeaveScene();
    client.Frames(1);
}

// The hero turns with the finger that came down alone: a second finger is no jump of the turn to where it lands, and
// lifting it leaves the first finger turning the hero.
TEST_F(ShowScenesTest, ASecondFingerOnTheStageNeitherTurnsTheHeroNorEndsTheTurn) {
    const auto show = ReadyShow();
    Place(*show, 100004);
    client.Lua().DoString(
        "HostLuaHelper = HostLuaHelper or {} function HostLuaHelper.GetGlobalVariables() return 400 end");
    show->InitCharacterRotate();
    show->SetIsCharacterRotate(true);
    Advance(5);  // past the walk-in
    const auto yaw = [&] { return show->Anchor()->LocalEulerAngles().y; };
    Engine::Input::Inject::TouchDown(0, {400, 300});
    Advance(0.1);
    EXPECT_NE(client.TakeEvents().find("C_COMMANDER_TOUCH_BEGIN_ROTATE((400, 420))"), std::string::npos);
    Tool::LuaHelper::SetCharacterRotatePosition({400, 420});
    Engine::Input::Inject::TouchMove(0, {410, 300});
    Advance(0.1);
    EXPECT_NEAR(yaw(), 356, 0.01);  // 0.4 degrees a pixel

    Engine::Input::Inject::TouchDown(1, {900, 300});
    Advance(0.1);
    EXPECT_NEAR(yaw(), 356, 0.01);
    Engine::Input::Inject::TouchUp(1);
    Advance(0.1);
    EXPECT_FALSE(show->IsSpringingBack());
    Engine::Input::Inject::TouchMove(0, {430, 300});
    Advance(0.1);
    EXPECT_NEAR(yaw(), 348, 0.01);

    Engine::Input::Inject::TouchUp(0);
    Advance(0.1);
    EXPECT_EQ(show->Anchor()->LocalRotation(), Engine::Quaternion(1, 0, 0, 0));
}

}  // namespace
}  // namespace GameFramework

namespace GameFramework {
namespace {

// The camp's root brings its own cameras. The one tagged as the main camera keeps to the band of a tall screen, as
// every other scene camera does; the others keep the part of the screen that they were given.
TEST_F(ShowScenesTest, ACampsMainCameraKeepsToTheBandOfATallScreen) {
    Engine::Screen::SetResolution(1000, 1000);
    client.Frames(1);
    auto camp = std::make_shared<OpenCamp>();
    camp->InitCampShow("Camp/Root", "Camp/Bg", std::string("Camp/Soldier"));
    const auto root = CampRoot();
    const auto main = Node("MainCam", root)->AddComponent<Engine::Camera>();
    main->Owner().SetTag(std::string(Engine::Camera::kMainTag));
    const auto other = Node("Other", root)->AddComponent<Engine::Camera>();
    camp->ShowSceneLoaded(root, 1);
    camp->Out(2, 3);
    camp->BackgroundLoaded(SceneObject::Create("bg"), 2);
    EXPECT_NEAR(main->Viewport().height, 0.5622189f, 1e-4f);
    EXPECT_EQ(other->Viewport(), (Engine::Rect{0, 0, 1, 1}));
    root->Destroy();
    client.Frames(1);
}

}  // namespace
}  // namespace GameFramework
