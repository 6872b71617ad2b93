#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

#include "client/world/badge/BadgeAnimatorManager.h"
#include "engine/base/Time.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/Graph.h"
#include "engine/gui/widgets/Root.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"
#include "tests/support/client/TestClient.h"

namespace GameFramework {
namespace {

using namespace Engine;

constexpr double kFrame = 1.0 / 30;

class BadgeShowcase : public testing::Test {
protected:
    void TearDown() override { Scene::Reset(); }

    float Angle() const { return m_badge->GetTransform().LocalEulerAngles().y; }
    /// Steps until the state changes, or for at most that many seconds; gives the new state.
    BadgeRotateState RunUntilChange(float seconds) {
        const BadgeRotateState from = m_manager->BadgeState();
        for (int frame = 0; frame < seconds / kFrame && m_manager->BadgeState() == from; ++frame) Step();
        return m_manager->BadgeState();
    }
    void Step() {
        Scene::Step(kFrame);
        m_manager->OnUpdate();
        m_lowest = std::min(m_lowest, Angle() > 180 ? Angle() - 360 : Angle());
        m_highest = std::max(m_highest, Angle() > 180 ? Angle() - 360 : Angle());
    }

    const Handle<SceneObject> m_badge = SceneObject::Create("badge");
    const std::shared_ptr<BadgeAnimatorManager> m_manager =
        std::make_shared<BadgeAnimatorManager>(Handle<Transform>(m_badge->GetTransform()));
    float m_lowest = 0, m_highest = 0;
};

TEST_F(BadgeShowcase, AnUnlockedBadgeWobblesReturnsSpinsTwiceAndWobblesAgain) {
    EXPECT_EQ(m_manager->BadgeState(), BadgeRotateState::Spin) << "before any start";
    m_manager->StartUnlockBadgeAnimator();
    EXPECT_EQ(m_manager->BadgeState(), BadgeRotateState::Jumping);
    EXPECT_EQ(RunUntilChange(30), BadgeRotateState::Restore1);
    EXPECT_NEAR(m_lowest, -30, 1.5f);
    EXPECT_NEAR(m_highest, 30, 1.5f);
    EXPECT_NEAR(Angle(), 30, 2) << "four reversals end near +30";
    EXPECT_EQ(RunUntilChange(30), BadgeRotateState::Spin);
    EXPECT_LT(std::min(Angle(), 360 - Angle()), 2) << "at rest";
    const int frames = [&] {
        int count = 0;
        for (; m_manager->BadgeState() == BadgeRotateState::Spin && count < 1000; ++count) Step();
        return count;
    }();
    EXPECT_NEAR(frames * kFrame, 720.0 / 30, 0.1) << "two whole turns at 30 degrees a second";
    EXPECT_EQ(m_manager->BadgeState(), BadgeRotateState::Jumping);

    m_manager->EndBadgeAnimatorMgr();
    const float stopped = Angle();
    Step();
    EXPECT_EQ(Angle(), stopped);
}

// The wobble starts at 30 degrees a second and slows by half a degree a second each frame down to 8; the return to
// rest starts at 8 and gathers speed the same way; a spin turns at 30.
TEST_F(BadgeShowcase, TheWobbleSlowsDownAndTheReturnToRestSpeedsUp) {
    const auto turn = [&] {
        const float before = Angle();
        Step();
        const float turned = std::abs(Angle() - before);
        return std::min(turned, 360 - turned) / static_cast<float>(kFrame);
    };
    m_manager->StartUnlockBadgeAnimator();
    EXPECT_NEAR(turn(), 29.5f, 0.01f) << "the first frame of the wobble";
    float last = 0;
    while (m_manager->BadgeState() == BadgeRotateState::Jumping) last = turn();
    EXPECT_NEAR(last, 8, 0.01f) << "the wobble's last frame";
    ASSERT_EQ(m_manager->BadgeState(), BadgeRotateState::Restore1);
    EXPECT_NEAR(turn(), 8.5f, 0.01f) << "the first frame of the return";
    EXPECT_NEAR(turn(), 9, 0.01f);
    while (m_manager->BadgeState() == BadgeRotateState::Restore1) turn();
    EXPECT_NEAR(turn(), 30, 0.01f) << "a spin";
}

TEST_F(BadgeShowcase, ALockedBadgeWobblesUntilToldAndThenTakesTheShortWayBack) {
    m_manager->StartLockBadgeAnimator(2);
    EXPECT_EQ(RunUntilChange(40), BadgeRotateState::Jumping) << "without end";
    m_badge->GetTransform().SetLocalEulerAngles({0, 300, 0});
    m_manager->LockBadgeJumpintToRestore2();
    EXPECT_EQ(m_manager->BadgeState(), BadgeRotateState::Restore2);
    int frames = 0;
    for (; m_manager->BadgeState() == BadgeRotateState::Restore2 && frames < 200; ++frames) Step();
    EXPECT_NEAR(frames * kFrame, 2, 0.1);
    EXPECT_LT(std::min(Angle(), 360 - Angle()), 1.5f);
    EXPECT_EQ(m_manager->BadgeState(), BadgeRotateState::None) << "the rest of a locked badge does nothing";
    const float resting = Angle();
    Step();
    EXPECT_EQ(Angle(), resting);

    // A restore time of nothing returns in one step rather than at an endless speed, also when it is told in a frame
    // in which no time passed (a paused game), and at any angle.
    for (const auto& [seconds, from, stillFrame] : {std::tuple{0.0f, 40.0f, false},
                                                    {0.0f, 40.0f, true},
                                                    {0.0f, 300.0f, true},
                                                    {-1.0f, 100.0f, true},
                                                    {NAN, 200.0f, true}}) {
        m_manager->StartLockBadgeAnimator(seconds);
        m_badge->GetTransform().SetLocalEulerAngles({0, from, 0});
        if (stillFrame) Scene::Step(0);
        m_manager->LockBadgeJumpintToRestore2();
        m_manager->OnUpdate();
        EXPECT_EQ(m_manager->BadgeState(), BadgeRotateState::None) << seconds << " from " << from;
        EXPECT_LT(std::min(Angle(), 360 - Angle()), 0.01f) << seconds << " from " << from;
        Step();
        EXPECT_EQ(m_manager->BadgeState(), BadgeRotateState::None) << seconds << " from " << from;
    }

    // One told when it is exactly at rest has nothing to turn, and rests.
    for (const float seconds : {2.0f, 0.0f}) {
        m_manager->StartLockBadgeAnimator(seconds);
        m_badge->GetTransform().SetLocalEulerAngles({0, 0, 0});
        m_manager->LockBadgeJumpintToRestore2();
        Step();
        Step();
        EXPECT_EQ(m_manager->BadgeState(), BadgeRotateState::None) << seconds;
        EXPECT_EQ(Angle(), 0) << seconds;
    }
}

// However long the frames, as after a stall or on a fast screen, a badge on its way back stops at rest rather than a
// step past it, where a locked one would stay; a frame in which no time passes moves it not at all.
TEST_F(BadgeShowcase, ABadgeOnItsWayBackStopsAtRestWhateverTheFramesLength) {
    const auto rest = [&] { return std::min(Angle(), 360 - Angle()); };
    for (const double frame : {2.0, 1.0 / 3, 1.0 / 30, 1.0 / 240, 0.0005}) {
        for (const bool locked : {true, false}) {
            if (locked) {
                m_manager->StartLockBadgeAnimator(1.9f);
            } else {
                m_manager->StartUnlockBadgeAnimator();
            }
            m_badge->GetTransform().SetLocalEulerAngles({0, locked ? 300.0f : 40.0f, 0});
            m_manager->SetBadgeState(locked ? BadgeRotateState::Restore2 : BadgeRotateState::Restore1);
            const BadgeRotateState returning = m_manager->BadgeState();
            Scene::Step(0);
            const float before = Angle();
            m_manager->OnUpdate();
            EXPECT_EQ(Angle(), before) << frame << (locked ? " locked" : " unlocked") << ": no time, no turn";
            double seconds = 0;
            for (int frames = 0; m_manager->BadgeState() == returning && frames < 20000; ++frames) {
                Scene::Step(frame);
                m_manager->OnUpdate();
                seconds += Time::Delta();
            }
            EXPECT_NE(m_manager->BadgeState(), returning) << frame;
            EXPECT_LT(rest(), 0.01f) << frame << (locked ? " locked" : " unlocked");
            if (locked) {
                EXPECT_NEAR(seconds, 1.9, std::min(frame, 1.0 / 3) + 1e-3)
                    << frame << ": back in the time it was given";
            }
        }
    }
}

// A slide begins only on its rectangle, and turns the badge by 0.6 degrees against each unit that its finger moves. The
// badge follows the finger that began the slide: a second finger elsewhere neither jumps it to where that finger landed
// nor, lifted, ends the slide. Let go, the badge rests for a second before it returns.
TEST(BadgeSlide, ASlideFollowsTheFingerThatBeganItOnItsRectangle) {
    Testing::TestClient client;
    client.EnterGame();
    const auto badge = SceneObject::Create("badge");
    const auto manager = std::make_shared<BadgeAnimatorManager>(Handle<Transform>(badge->GetTransform()));
    Gui::Root& root = Gui::Root::Instance();
    const auto rect = std::make_shared<Gui::Graph>();
    rect->SetName(BadgeAnimatorManager::SlidingRect);
    rect->SetSize({root.Size().x / 2, root.Size().y});
    rect->DrawRect(Color::White());
    root.AddChild(rect);
    manager->StartUnlockBadgeAnimator();
    const auto step = [&] {
        client.Frames(1);
        manager->OnUpdate();
    };
    const auto angle = [&] { return badge->GetTransform().LocalEulerAngles().y; };
    const Vector2 on(Screen::Width() * 0.2f, Screen::Height() * 0.5f);

    // Only the rectangle of that name starts a slide; a touch on another part of the UI does not.
    const auto other = std::make_shared<Gui::Graph>();
    other->SetName("BadgeOtherRect");
    other->SetSize({root.Size().x / 4, root.Size().y});
    other->SetPosition({root.Size().x * 3 / 4, 0});
    other->DrawRect(Color::White());
    root.AddChild(other);
    Input::Inject::TouchDown(0, {Screen::Width() * 0.9f, on.y});
    step();
    EXPECT_EQ(manager->BadgeState(), BadgeRotateState::Jumping);
    Input::Inject::TouchUp(0);
    step();
    step();
    badge->GetTransform().SetLocalEulerAngles({0, 0, 0});

    Input::Inject::TouchDown(0, on);
    step();
    ASSERT_EQ(manager->BadgeState(), BadgeRotateState::Sliding);
    // Ten units to the right turn the badge by six degrees the other way.
    const float x = Gui::Stage::Instance().TouchPosition(0).x;
    Input::Inject::TouchMove(0, on + Vector2(10, 0));
    step();
    ASSERT_NEAR(Gui::Stage::Instance().TouchPosition(0).x - x, 10, 1e-3f) << "a unit of the stage is a pixel";
    const float slid = angle();
    EXPECT_NEAR(slid, 354, 1e-3f);
    Input::Inject::TouchDown(1, {Screen::Width() * 0.8f, on.y});
    step();
    step();
    EXPECT_EQ(angle(), slid);
    Input::Inject::TouchUp(1);
    step();
    step();
    EXPECT_EQ(manager->BadgeState(), BadgeRotateState::Sliding);
    Input::Inject::TouchUp(0);
    step();
    EXPECT_EQ(manager->BadgeState(), BadgeRotateState::Static);
    // It rests for a second once let go, and then returns.
    int frames = 0;
    for (; manager->BadgeState() == BadgeRotateState::Static && frames < 100; ++frames) step();
    EXPECT_EQ(manager->BadgeState(), BadgeRotateState::Restore1);
    EXPECT_NEAR(frames * kFrame, 1, 1.5 * kFrame);
}

}  // namespace
}  // namespace GameFramework
