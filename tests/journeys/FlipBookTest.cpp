/*
 * Plays sprite animations in a logged-in game and compares two things: the frame each has reached
 * in time and the sprite its renderer holds. The tests ask the manager for an animation by atlas,
 * name and loop number, step the game by whole frames, then read the handle they got back. The
 * last test goes through a unit's animator, which turns an action and a facing into an animation
 * name.
 */
#include <gtest/gtest.h>

#include "client/camera/CameraController.h"
#include "client/framework/boot/Framework.h"
#include "client/sprites/flipbook/SpriteAnimationManager.h"
#include "client/sprites/flipbook/SpriteAnimationPool.h"
#include "client/sprites/flipbook/WorldSpriteAnimator.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/journey/Journey.h"

namespace {

using namespace Engine;
using namespace GameFramework;

class FlipBookTest : public testing::Test {
protected:
    FlipBookTest() { game.LogIn(); }
    void TearDown() override { EXPECT_EQ(game.TakeProblems(), ""); }

    static SpriteAnimationManager& Manager() {
        return *Framework::Instance().GetManager<SpriteAnimationManager>(ManagerType::SpriteAnim);
    }
    // A negative distance gives a point behind the camera, which puts an animation out of view.
    static Vector3 Ahead(float metres) {
        const Transform& eye = CameraController::Instance().mainCamera()->GetTransform();
        return eye.Position() + metres * eye.Forward();
    }
    static std::string Shown(const SpriteAnimation& animation) {
        const auto& sprite = animation.Renderer->GetSprite();
        return sprite ? sprite->Name() : "";
    }

    Driver::Game game{Testing::SampleGame(640, 360)};
};

// The journey steps 1/30 s, so a frame of 0.05 s lasts two steps.
TEST_F(FlipBookTest, PlaysItsFramesInTimeAndOnceAroundWithALoopOfNothing) {
    const auto forever = Manager().PlayAnimation("CityRole", "Walk-1", -1, Ahead(8));
    const auto once = Manager().PlayAnimation("CityRole", "Idle-2", 0, Ahead(8));
    ASSERT_TRUE(forever && once);
    EXPECT_EQ(forever->Frames, 6);
    std::vector<std::string> shown{Shown(*forever)};
    // The first entry is taken before any step, so 17 are compared. The walk is back at its first
    // frame at entries 7 and 13, counted from 0: the two rounds in Count.
    for (int step = 0; step < 16; ++step) {
        game.GetPilot().Frames(2);
        shown.push_back(Shown(*forever));
    }
    const std::vector<std::string> expected = {"Walk-1-1", "Walk-1-1", "Walk-1-2", "Walk-1-3", "Walk-1-4", "Walk-1-5",
                                               "Walk-1-6", "Walk-1-1", "Walk-1-2", "Walk-1-3", "Walk-1-4", "Walk-1-5",
                                               "Walk-1-6", "Walk-1-1", "Walk-1-2", "Walk-1-3", "Walk-1-4"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(forever->Count, 2);

    // Two frames, shown once each after the first: it was recycled when it would have wrapped.
    EXPECT_EQ(std::ranges::count(Manager().Playing(), once), 0);
    EXPECT_FALSE(once->Renderer->Enabled());
    const auto again = Manager().PlayAnimation("CityRole", "Cheer-3", 2, Ahead(8));
    EXPECT_EQ(again, once) << "the free renderer is reused";
    // A reused handle starts afresh, with its rounds at zero and the new first frame already
    // showing.
    EXPECT_EQ(again->Count, 0);
    EXPECT_EQ(Shown(*again), "Cheer-3-1");
    EXPECT_TRUE(Manager().PlayAnimation("CityRole", "Fly-1", -1, Ahead(8)) == nullptr);
}

TEST_F(FlipBookTest, AFreeRendererDestroyedFromOutsideIsNotHandedOutAgain) {
    const auto first = Manager().PlayAnimation("CityRole", "Walk-1", -1, Ahead(8));
    const auto second = Manager().PlayAnimation("CityRole", "Walk-1", -1, Ahead(8));
    ASSERT_TRUE(first && second);
    Manager().StopAnimation(first);
    Manager().StopAnimation(second);
    // Held by reference, so the later count is the current one: a single take brings it from 2 to
    // 0, one handed out and one dropped.
    const SpriteAnimationPool& pool = SpriteAnimationPool::GetSpriteAnimationPool("CityRole", Manager(), 0);
    ASSERT_EQ(pool.FreeCount(), 2);
    second->Renderer->Owner().Destroy();  // as a script or a scene change may, while it lies free
    game.GetPilot().Frames(1);

    const auto again = Manager().PlayAnimation("CityRole", "Idle-2", -1, Ahead(8));
    ASSERT_TRUE(again) << "the atlas has the animation";
    EXPECT_EQ(again, first) << "the live free renderer is taken";
    EXPECT_EQ(Shown(*again), "Idle-2-1");
    EXPECT_EQ(pool.FreeCount(), 0) << "the dead one is dropped";
    const auto fresh = Manager().PlayAnimation("CityRole", "Idle-2", -1, Ahead(8));
    ASSERT_TRUE(fresh && fresh->Renderer);
    EXPECT_NE(fresh, second);
}

TEST_F(FlipBookTest, KeepsTimeOffScreenAndShowsTheRightFrameOnComingBack) {
    const auto seen = Manager().PlayAnimation("CityRole", "Walk-2", -1, Ahead(8));
    const auto unseen = Manager().PlayAnimation("CityRole", "Walk-2", -1, Ahead(-8));
    game.GetPilot().Frames(6);
    EXPECT_EQ(Shown(*unseen), "Walk-2-1");
    EXPECT_EQ(unseen->Index, seen->Index);
    // Index ran on while the sprite stood still, so coming into view must catch up, not carry on
    // from the first frame.
    unseen->Renderer->GetTransform().SetPosition(Ahead(8));
    game.GetPilot().Frames(2);
    EXPECT_EQ(Shown(*unseen), Shown(*seen));
    EXPECT_NE(Shown(*seen), "Walk-2-1");
}

TEST_F(FlipBookTest, AUnitPlaysBothLayersInTheDirectionItFaces) {
    const auto unit = SceneObject::Create("unit")->AddComponent<WorldSpriteAnimator>();
    struct Case {
        Vector3 facing;
        int number;
    };
    // With x to the right and z up, the numbers run clockwise in steps of 45 degrees, from 1 at
    // (1, -1) to 8 along x. The nearest one wins: (1, 0.1) is about 6 degrees off the x axis and
    // still gives 8. No facing gives 0.
    for (const Case& c : {Case{{1, 0, 0.1f}, 8},
                          {{-1, 0, 0}, 4},
                          {{1, 0, -1}, 1},
                          {{0, 0, -1}, 2},
                          {{-1, 0, -1}, 3},
                          {{-1, 0, 1}, 5},
                          {{0, 0, 1}, 6},
                          {{1, 0, 1}, 7},
                          {{0, 0, 0}, 0}}) {
        unit->Play("probe", c.facing);
        EXPECT_EQ(unit->GetDirectionIndex(), c.number) << c.facing.x << "," << c.facing.z;
        // Playing the name already playing keeps the current animation, as the walk below shows,
        // so the name is cleared between cases.
        unit->Play("", {});
    }
    // The table turns direction n into 9 - n and leaves 0 alone, so facing along x, direction 8,
    // gives 1.
    unit->REAL_INDICES = std::vector{0, 8, 7, 6, 5, 4, 3, 2, 1};
    unit->Play("probe", {1, 0, 0});
    EXPECT_EQ(unit->GetDirectionIndex(), 1);
    // With the table still set, facing (1, -1) would turn from 1 into 8 and miss Walk-1 below.
    unit->REAL_INDICES.reset();

    unit->_altas = unit->_extraAltas = "CityRole";
    unit->Play("Walk", {1, 0, -1});
    ASSERT_TRUE(unit->BaseLayer() && unit->ExtraLayer());
    EXPECT_EQ(unit->BaseLayer()->Name, "Walk-1");
    EXPECT_EQ(unit->ExtraLayer()->Renderer->SortingOrder(), 1);
    EXPECT_EQ(unit->ExtraLayer()->Renderer->GetColor(), Color(1, 0, 0, 1));
    const auto base = unit->BaseLayer();
    unit->Play("Walk", {-1, 0, 0});
    EXPECT_EQ(unit->BaseLayer(), base) << "the same animation whatever the facing";
    unit->Play("Idle", {1, 0, -1});
    EXPECT_EQ(unit->BaseLayer()->Name, "Idle-1");

    // The count includes the unit's two layers, and destroying their owner must take both off the
    // manager's list.
    const size_t playing = Manager().Playing().size();
    unit->Owner().Destroy();
    game.GetPilot().Frames(1);
    EXPECT_EQ(Manager().Playing().size(), playing - 2);
}

}  // namespace
