#include <numeric>

#include <gtest/gtest.h>

#include "engine/base/Time.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"

namespace Engine {
namespace {

namespace Inject = Input::Inject;

class InputTest : public testing::Test {
protected:
    // The wheel's pinch spreads by the screen's width, which a window of an earlier test may have left otherwise.
    void SetUp() override {
        Input::Reset();
        Screen::Reset(1280, 720);
    }

    /// The touches of the next frame, as "id phase x".
    static std::string NextTouches() {
        static constexpr const char* kPhases[] = {"began", "moved", "still", "ended", "canceled"};
        Input::BeginFrame();
        std::string text;
        for (const Touch& touch : Input::Touches())
            text += fmt::format("[{} {} {}]", touch.fingerId, kPhases[int(touch.phase)], touch.position.x);
        return text;
    }
};

TEST_F(InputTest, ClicksWithinOneFrameAreEachSeenWhole) {
    for (const float x : {10.0f, 50.0f}) {
        Inject::MouseMove({x, 5});
        Inject::MouseDown(MouseButton::Left);
        Inject::MouseUp(MouseButton::Left);
    }
    EXPECT_EQ(NextTouches(), "[0 began 10]");
    EXPECT_TRUE(Input::WasPressed(MouseButton::Left));
    EXPECT_EQ(NextTouches(), "[0 ended 10]");
    EXPECT_TRUE(Input::WasReleased(MouseButton::Left));
    // A frame with the finger up lies between, or the two would read as one touch.
    EXPECT_EQ(NextTouches(), "");
    EXPECT_FALSE(Input::IsHeld(MouseButton::Left));
    EXPECT_EQ(NextTouches(), "[0 began 50]");
    EXPECT_EQ(NextTouches(), "[0 ended 50]");
    EXPECT_EQ(NextTouches(), "");
    EXPECT_FALSE(Input::WasReleased(MouseButton::Left));
}

TEST_F(InputTest, FingersMoveApartAndOnlyTheFirstIsTheMouse) {
    Inject::TouchDown(0, {10, 0});
    Inject::TouchDown(1, {90, 0});
    Inject::TouchMove(0, {15, 0});
    Inject::TouchMove(0, {22, 0});
    EXPECT_EQ(NextTouches(), "[0 began 10][1 began 90]");
    EXPECT_EQ(NextTouches(), "[0 moved 22][1 still 90]");
    EXPECT_EQ(Input::Touches()[0].delta.x, 12);
    EXPECT_EQ(Input::MousePosition().x, 22);

    Inject::TouchUp(1);
    EXPECT_EQ(NextTouches(), "[0 still 22][1 ended 90]");
    EXPECT_TRUE(Input::IsHeld(MouseButton::Left));
}

// Positions are the screen's pixels: when the screen takes another size, as at a change of quality or a turn, a finger
// held still stays on the point of the picture that it was on, and so does a move measured before the size took. Kept
// in the old pixels, it would stand elsewhere on the picture, or off it, and leap when it next moved.
TEST_F(InputTest, FingersHeldAcrossAChangeOfTheScreensSizeStayOnTheirPointOfThePicture) {
    const auto next = [] {
        Screen::BeginFrame();
        Input::BeginFrame();
    };
    Inject::TouchDown(0, {1000, 600});
    Inject::TouchDown(1, {200, 100});
    next();
    next();
    Screen::SetResolution(640, 360);
    Inject::TouchMove(1, {1280, 720});
    next();
    ASSERT_EQ(Input::Touches().size(), 2u);
    EXPECT_EQ(Input::Touches()[0].position, Vector2(500, 300));
    EXPECT_EQ(Input::MousePosition(), Vector2(500, 300));
    EXPECT_EQ(Input::Touches()[1].position, Vector2(640, 360));
    EXPECT_EQ(Input::Touches()[1].delta, Vector2(540, 310));
    Inject::TouchMove(0, {100, 50});
    next();
    EXPECT_EQ(Input::Touches()[0].position, Vector2(100, 50));
    EXPECT_EQ(Input::Touches()[0].delta, Vector2(-400, -250));
}

// Each notch is a pinch of its own, a third of a second or more after the one before, so that a zoom that steps once a
// pinch steps once a notch however quickly the wheel spins; a turn back drops what the first turn had still to play.
TEST_F(InputTest, TheWheelIsAPinchANotchThatNeverLeavesOneFinger) {
    struct Case {
        std::vector<float> turns;
        std::vector<float> spreads;
    };
    for (const auto& [turns, spreads] : {Case{{2}, {1, 1}}, Case{{-3}, {-1, -1, -1}}, Case{{1, 1}, {1, 1}},
                                         Case{{2.5f}, {1, 1, 1}}, Case{{3, -1}, {-1}}}) {
        SCOPED_TRACE(testing::PrintToString(turns));
        Input::Reset();
        Inject::MouseMove({400, 300});
        for (const float notches : turns) Inject::Wheel(notches);
        std::vector<float> seen;
        float spanAtLanding = 0;
        double landedAt = -1, lastLanding = -1;
        for (int frame = 0; frame < 300; ++frame) {
            Time::BeginFrame(1.0 / 30);
            Input::BeginFrame();
            const auto touches = Input::Touches();
            if (touches.empty()) continue;
            ASSERT_EQ(touches.size(), 2u);
            EXPECT_EQ(Input::WheelDelta(), frame == 0 ? std::accumulate(turns.begin(), turns.end(), 0.0f) : 0);
            EXPECT_NEAR(touches[0].position.x + touches[1].position.x, 800, 0.01);
            EXPECT_FALSE(Input::IsHeld(MouseButton::Left));
            const float span = touches[1].position.x - touches[0].position.x;
            if (touches[0].phase == TouchPhase::Began) {
                EXPECT_TRUE(lastLanding < 0 || Time::PreciseUnscaled() - lastLanding > 0.3) << lastLanding;
                lastLanding = landedAt = Time::PreciseUnscaled();
                spanAtLanding = span;
            } else if (touches[0].phase == TouchPhase::Canceled) {
                seen.push_back(span > spanAtLanding ? 1.0f : -1.0f);
            }
        }
        EXPECT_EQ(seen, spreads);
        EXPECT_GE(landedAt, 0);
    }
}

TEST_F(InputTest, AClickEndsThePinchAndAHeldButtonPreventsOne) {
    Inject::Wheel(1);
    Input::BeginFrame();
    Inject::MouseDown(MouseButton::Left);
    EXPECT_EQ(NextTouches(), "[100 canceled -256][101 canceled 256]");
    EXPECT_EQ(NextTouches(), "");
    EXPECT_EQ(NextTouches(), "[0 began 0]");
    Inject::Wheel(1);
    EXPECT_EQ(NextTouches(), "[0 still 0]");
}

TEST_F(InputTest, TypingKeepsItsOrderAndRepeatsAreNotPresses) {
    Inject::KeyDown(Key::LeftShift);
    Inject::Text("é");
    Inject::KeyDown(Key::Left);
    Input::BeginFrame();
    ASSERT_EQ(Input::Keystrokes().size(), 3u);
    EXPECT_EQ(Input::Keystrokes()[1].text, "é");
    EXPECT_TRUE(Input::Keystrokes()[2].shift);
    EXPECT_TRUE(Input::WasPressed(Key::Left));

    Inject::KeyDown(Key::Left);
    Input::BeginFrame();
    EXPECT_EQ(Input::Keystrokes().size(), 1u);
    EXPECT_FALSE(Input::WasPressed(Key::Left));
}

TEST_F(InputTest, LosingTheFocusLetsGoOfEverything) {
    Inject::KeyDown(Key::A);
    Inject::TouchDown(0, {7, 7});
    Inject::ReleaseAll();
    EXPECT_EQ(NextTouches(), "[0 began 7]");
    EXPECT_EQ(NextTouches(), "[0 canceled 7]");
    EXPECT_TRUE(Input::WasReleased(Key::A));
    EXPECT_FALSE(Input::IsAnyHeld());
}

}  // namespace
}  // namespace Engine
