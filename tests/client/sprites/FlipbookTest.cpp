#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "client/camera/CameraController.h"
#include "client/data/world/WorldConfigKVMgr.h"
#include "client/framework/boot/Framework.h"
#include "client/sprites/SpriteContent.h"
#include "client/sprites/flipbook/SpriteAnimationManager.h"
#include "client/sprites/flipbook/SpriteAnimationPool.h"
#include "client/sprites/flipbook/WorldSpriteAnimator.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "tests/client/sprites/EnteredGame.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/resources/ServedResources.h"

namespace GameFramework {
namespace {

using namespace Engine;

// The sample's "CityRole" atlas names its frames "Walk-1-1" ...: its flip-books are "Walk-1" ..., and a unit facing
// right and down plays "Walk-1".
class FlipbookTest : public Testing::EnteredGame {
protected:
    Handle<WorldSpriteAnimator> Unit(const std::string& atlas, const std::string& extraAtlas) {
        const auto unit = SceneObject::Create("unit")->AddComponent<WorldSpriteAnimator>();
        unit->_altas = atlas;
        unit->_extraAltas = extraAtlas;
        return unit;
    }

    static const Vector3 kRightDown;
};

const Vector3 FlipbookTest::kRightDown{1, 0, -1};

// The renumbering of the directions is an integer list of the world's settings, read as every other one is: blanks
// around a number are allowed, and an item that is no number reads 0. A list without a number for each direction
// renumbers nothing.
TEST_F(FlipbookTest, TheDirectionsAreRenumberedByTheSettingsIntegerList) {
    const struct {
        const char* order;
        int right;
    } cases[] = {
        {"0|8|7|6|5|4|3|2|1", 1},
        {" 0 | 8 | 7 | 6 | 5 | 4 | 3 | 2 | 1 ", 1},
        {"0|8|7|6|5|4|3|2|one", 0},
        {"0|8|7|6|5|4|3|2", 8},
        {"", 8},
    };
    for (const auto& each : cases) {
        Data::WorldConfigKVMgr& settings = SpriteContent::Settings();
        settings = {};
        settings.SetKVConfig({{"order", {"SORIDER_SPRITE_ANIMA_ORDER", each.order}}});
        const auto unit = Unit("CityRole", "");
        unit->Play("Walk", {1, 0, 0});
        EXPECT_EQ(unit->GetDirectionIndex(), each.right) << '"' << each.order << '"';
        unit->Owner().Destroy();
    }
}

// Without settings a unit takes a diagonal within 25 degrees of it, and else the nearer axis: on a tie the vertical.
TEST_F(FlipbookTest, AUnitTakesADiagonalWithin25DegreesAndElseTheNearerAxis) {
    SpriteContent::Settings() = {};
    const auto unit = Unit("CityRole", "");
    const struct {
        Vector3 facing;
        int number;
    } cases[] = {
        {{-1, 0, -0.45f}, 3}, {{0.45f, 0, -1}, 1}, {{-0.45f, 0, 1}, 5}, {{1, 0, 0.45f}, 7},  // 21 degrees off
        {{-1, 0, -0.2f}, 4},  {{-0.2f, 0, -1}, 2}, {{0.2f, 0, -1}, 2},  {{1, 0, -0.2f}, 8},  // 34 degrees off
        {{-1, 0, 0.2f}, 4},   {{-0.2f, 0, 1}, 6},  {{0.2f, 0, 1}, 6},   {{1, 0, 0.2f}, 8},
    };
    for (const auto& [facing, number] : cases) {
        unit->Play("Walk", Math::Normalize(facing));
        EXPECT_EQ(unit->GetDirectionIndex(), number) << facing.x << ", " << facing.z;
        unit->Play("", {});
    }
}

// A unit reads its diagonal's angle when it is made: one made before the world's settings have come turns by the
// default for its life, and one made after turns by the settings, whatever was made before it.
TEST_F(FlipbookTest, AUnitTurnsByTheSettingsThatHadComeWhenItWasMade) {
    SpriteContent::Settings() = {};
    const Vector3 offTheDiagonal{1, 0, -0.2f};  // 34 degrees off
    const auto early = Unit("CityRole", "");
    early->Play("Walk", offTheDiagonal);
    SpriteContent::Settings().SetKVConfig({{"angle", {"INTERNAL_ANGLE", "40"}}});
    const auto late = Unit("CityRole", "");
    late->Play("Walk", offTheDiagonal);
    early->Play("Idle", offTheDiagonal);
    EXPECT_EQ(early->GetDirectionIndex(), 8);
    EXPECT_EQ(late->GetDirectionIndex(), 1);
}

// A unit whose two layers draw on one atlas gives its renderers back to one pool, and takes them again for its next
// animation the other way round: the layer that takes the tinted one's renderer shows none of its tint, order or look.
TEST_F(FlipbookTest, ARendererTakenAgainShowsNothingOfTheLayerThatHadIt) {
    const auto unit = Unit("CityRole", "CityRole");
    unit->ExtraColor = Color(1, 0, 0, 1);
    unit->Play("Walk", kRightDown);
    ASSERT_TRUE(unit->BaseLayer() && unit->ExtraLayer());
    const Handle<SpriteRenderer> tinted = unit->ExtraLayer()->Renderer;
    tinted->GetTransform().SetLocalScale(Vector3(3));

    unit->Play("Idle", kRightDown);
    ASSERT_TRUE(unit->BaseLayer() && unit->ExtraLayer());
    const SpriteRenderer& base = *unit->BaseLayer()->Renderer;
    ASSERT_EQ(&base, tinted.Get()) << "the free renderers are taken last in, first out";
    EXPECT_EQ(base.GetColor(), Color::White());
    EXPECT_EQ(base.SortingOrder(), 0);
    EXPECT_EQ(base.GetTransform().LocalScale(), Vector3(1));
    EXPECT_EQ(unit->ExtraLayer()->Renderer->GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(unit->ExtraLayer()->Renderer->SortingOrder(), 1);
}

// A unit drawn by its base layer alone, as one whose tinted atlas lacks the animation is, goes where the unit goes.
TEST_F(FlipbookTest, ALayerThatPlaysAloneFollowsItsUnit) {
    const auto unit = Unit("CityRole", "");
    unit->Play("Walk", kRightDown);
    ASSERT_TRUE(unit->BaseLayer());
    ASSERT_FALSE(unit->ExtraLayer());
    unit->GetTransform().SetPosition({4, 0, -2});
    unit->GetTransform().SetLocalScale(Vector3(2));
    client.Frames(1);
    EXPECT_EQ(unit->BaseLayer()->Renderer->GetTransform().Position(), Vector3(4, 0, -2));
    EXPECT_EQ(unit->BaseLayer()->Renderer->GetTransform().LocalScale(), Vector3(2));
}

// A unit hidden while it plays, as one that its pool takes back or whose scene lies under another, is not drawn where
// it was left: its layers are not its children. Shown again, it is drawn where it is, its animation going on.
TEST_F(FlipbookTest, AUnitHiddenWhileItPlaysIsNotDrawnUntilItIsShownAgain) {
    const auto scene = SceneObject::Create("scene");
    const auto unit = Unit("CityRole", "CityRole");
    unit->GetTransform().SetParent(scene->GetTransform());
    unit->Play("Walk", kRightDown);
    ASSERT_TRUE(unit->BaseLayer() && unit->ExtraLayer());
    const auto drawn = [&unit] {
        return unit->BaseLayer()->Renderer->IsActiveAndEnabled() && unit->ExtraLayer()->Renderer->IsActiveAndEnabled();
    };
    const auto hidden = [&unit] {
        return !unit->BaseLayer()->Renderer->IsActiveAndEnabled() &&
               !unit->ExtraLayer()->Renderer->IsActiveAndEnabled();
    };
    client.Frames(1);
    ASSERT_TRUE(drawn());

    for (const Handle<SceneObject> hiding : {Handle<SceneObject>(unit->Owner()), scene}) {
        hiding->SetActive(false);
        client.Frames(2);
        EXPECT_TRUE(hidden()) << hiding->Name();
        // An animation told while the unit is hidden waits for it too.
        const std::string animation = hiding == scene ? "Idle" : "Walk";
        unit->Play(animation, kRightDown);
        EXPECT_TRUE(hidden()) << hiding->Name();
        unit->GetTransform().SetPosition({3, 0, 1});
        hiding->SetActive(true);
        client.Frames(1);
        EXPECT_TRUE(drawn()) << hiding->Name();
        EXPECT_EQ(unit->BaseLayer()->Name, animation + "-1");
        EXPECT_EQ(unit->BaseLayer()->Renderer->GetTransform().Position(), Vector3(3, 0, 1));
        unit->GetTransform().SetPosition(Vector3(0));
    }
}

// A unit told its animation while its object is still inactive, as one made hidden and shown later is, plays it once
// the object is shown, in the direction that the settings renumber, though it is not asked again: the same animation
// asked for again changes nothing.
TEST_F(FlipbookTest, AUnitToldItsAnimationBeforeItIsShownPlaysItWhenItIsShown) {
    SpriteContent::Settings().SetKVConfig({{"order", {"SORIDER_SPRITE_ANIMA_ORDER", "0|8|7|6|5|4|3|2|1"}}});
    const auto object = SceneObject::Create("unit");
    object->SetActive(false);
    const auto unit = object->AddComponent<WorldSpriteAnimator>();
    unit->_altas = "CityRole";
    unit->Play("Walk", {1, 0, 0});
    EXPECT_FALSE(unit->BaseLayer());

    object->SetActive(true);
    unit->Play("Walk", {1, 0, 0});
    ASSERT_TRUE(unit->BaseLayer());
    EXPECT_EQ(unit->BaseLayer()->Name, "Walk-1") << "facing right, renumbered";
}

// A unit that plays while another read is still loading its atlas's bundle shows its animation once the atlas has
// come, though it is not asked again: the same animation asked for again would change nothing.
TEST_F(FlipbookTest, AUnitPlayedWhileItsAtlasLoadsForAnotherReadShowsItOnceItHasCome) {
    bool loaded = false;
    SpriteContent::ResourceLoader::ReadSprites(
        nullptr, SpriteContent::CONTENT_ROOT_STR + "CityRole", [&](auto&&...) { loaded = true; }, false);
    const auto unit = Unit("CityRole", "");
    unit->Play("Walk", kRightDown);
    ASSERT_FALSE(unit->BaseLayer()) << "the atlas is still loading";

    ASSERT_TRUE(client.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return loaded;
        },
        5000));
    client.Frames(2);
    ASSERT_TRUE(unit->BaseLayer());
    EXPECT_EQ(unit->BaseLayer()->Name, "Walk-1");
    ASSERT_TRUE(unit->BaseLayer()->Renderer->GetSprite());
    EXPECT_EQ(unit->BaseLayer()->Renderer->GetSprite()->Name(), "Walk-1-1");
}

// An atlas that the game doesn't have is read as one that can't be read, at once and for good: a unit whose tinted
// layer names one plays its base layer, dressed as usual, and frame after frame, not waiting for the missing one.
TEST_F(FlipbookTest, ALayerWhoseAtlasTheGameLacksIsSkippedAndTheOtherPlaysOn) {
    const Testing::LogCapture log;
    const auto unit = Unit("CityRole", "Nowhere");
    unit->FrameTime = 0.1f;
    EXPECT_NO_THROW(unit->Play("Walk", kRightDown));
    ASSERT_TRUE(unit->BaseLayer());
    EXPECT_FALSE(unit->ExtraLayer());
    EXPECT_EQ(unit->BaseLayer()->FrameTime, 0.1f);
    EXPECT_TRUE(log.Contains("Cannot find altas!"));
    EXPECT_FALSE(SpriteAnimationPool::IsLoading("Nowhere"));
    const SpriteAnimation* base = unit->BaseLayer().get();
    client.Frames(16);
    EXPECT_EQ(unit->BaseLayer().get(), base) << "played once";
    EXPECT_GE(unit->BaseLayer()->Index, 4) << "and its frames go on";
}

// At a frame time of one step, an animation shows frame 1 at once and then a frame a step: 1 again, 2, ... and after
// its last frame 1 again, until its repeats are done, when it is taken back instead. Out of view it shows nothing new
// but keeps its time.
TEST_F(FlipbookTest, AnAnimationStepsThroughItsFramesRepeatsSoManyTimesAndKeepsTimeOutOfView) {
    SpriteAnimationManager& manager =
        *Framework::Instance().GetManager<SpriteAnimationManager>(ManagerType::SpriteAnim);
    const Transform& camera = CameraController::Instance().mainCamera()->GetTransform();
    const Vector3 seen = camera.Position() + 10.0f * camera.Forward();
    const auto shown = [](const SpriteAnimationManager::SpriteAnimationPointer& animation) {
        const auto& sprite = animation->Renderer->GetSprite();
        return sprite ? sprite->Name() : std::string("none");
    };
    for (const int loop : {0, 2}) {
        const auto animation = manager.PlayAnimation("CityRole", "Walk-1", loop, seen);
        ASSERT_TRUE(animation);
        animation->FrameTime = 1.0f / 30;
        const int frames = animation->Frames;
        ASSERT_GT(frames, 1);
        std::vector<std::string> expected{"Walk-1-1"}, seenFrames{shown(animation)};
        for (int play = 0; play <= loop; ++play) {
            for (int frame = 1; frame <= frames; ++frame) expected.push_back("Walk-1-" + std::to_string(frame));
        }
        while (seenFrames.size() < expected.size() + 2 && std::ranges::count(manager.Playing(), animation)) {
            client.Frames(1);
            if (std::ranges::count(manager.Playing(), animation)) seenFrames.push_back(shown(animation));
        }
        EXPECT_EQ(seenFrames, expected) << "loop " << loop;
        EXPECT_FALSE(std::ranges::count(manager.Playing(), animation)) << "taken back when it would wrap";
    }

    const auto animation = manager.PlayAnimation("CityRole", "Walk-1", -1, camera.Position() - camera.Forward());
    animation->FrameTime = 1.0f / 30;
    client.Frames(2);
    EXPECT_EQ(shown(animation), "Walk-1-1") << "behind the camera";
    animation->Renderer->GetTransform().SetPosition(seen);
    client.Frames(1);
    EXPECT_EQ(shown(animation), "Walk-1-3");
}

// Marches leave together: each stop takes one animation's place out of the list, at no cost for the others, which play
// on in the order they were played, and a stop of one that no longer plays does nothing.
TEST_F(FlipbookTest, AnimationsThatStopTogetherLeaveTheOthersPlayingInTheirOrder) {
    SpriteAnimationManager& manager =
        *Framework::Instance().GetManager<SpriteAnimationManager>(ManagerType::SpriteAnim);
    std::vector<SpriteAnimationManager::SpriteAnimationPointer> played;
    for (int unit = 0; unit < 6; ++unit) played.push_back(manager.PlayAnimation("CityRole", "Walk-1", -1, Vector3(0)));
    ASSERT_TRUE(std::ranges::all_of(played, [](const auto& animation) { return animation != nullptr; }));
    for (const int stopped : {1, 3, 3, 4}) manager.StopAnimation(played[stopped]);
    client.Frames(1);
    manager.StopAnimation(played[0]);
    const auto next = manager.PlayAnimation("CityRole", "Idle-1", -1, Vector3(0));
    EXPECT_EQ(next, played[0]) << "the free renderers are taken last in, first out";
    manager.StopAnimation(played[4]);
    EXPECT_EQ(manager.Playing(), (std::vector{played[2], played[5], next}));
    const int index = played[2]->Index;
    client.Frames(6);
    EXPECT_GT(played[2]->Index, index) << "it plays on";
    EXPECT_EQ(played[5]->Index, played[2]->Index);
}

}  // namespace
}  // namespace GameFramework
