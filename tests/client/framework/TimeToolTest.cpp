/*
 * Records timers as text: each callback adds a letter to a shared string, each frame ends with a
 * dot, and the tests compare the result with the expected timeline. Letters therefore belong to
 * the frame whose dot follows them. The first frame counts as no elapsed time, so a half-second
 * delay fires in the third.
 */
#include <gtest/gtest.h>

#include "client/framework/tools/TimeTool.h"
#include "engine/base/Time.h"
#include "engine/scene/Scene.h"
#include "tests/support/common/LogCapture.h"

namespace GameFramework::Timer {
namespace {

/// Frames last a quarter of a second, and each leaves a dot in `calls` when it is over.
class TimeToolTest : public testing::Test {
protected:
    ~TimeToolTest() override { Engine::Scene::Reset(); }

    Action Note(char mark) {
        return [this, mark] { calls += mark; };
    }

    std::string Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Engine::Scene::Step(0.25);
            calls += '.';
        }
        // Emptying the string makes the next run start clean; marks made before a run's first
        // frame still lead its result.
        return std::exchange(calls, {});
    }

    Engine::Handle<TimeTool> timers = TimeTool::Instance();
    std::string calls;
};

TEST_F(TimeToolTest, DelaysFireOnceInTheOrderTheyAreDueAndAreForgotten) {
    EXPECT_EQ(timers->Delay(0.5f, Note('a')), 1);
    EXPECT_EQ(timers->Delay(0.3f, Note('b')), 2);
    timers->RemoveTimeEvent(timers->Delay(0.3f, Note('x')));
    timers->Delay(
        0, [this](char mark) { calls += mark; }, 'c');
    timers->Delay(0.1f, nullptr);
    EXPECT_EQ(Run(5), "c..ba...");
    EXPECT_EQ(timers->PendingCount(), 0u);
}

TEST_F(TimeToolTest, RepeatsUntilRemovedFromInsideOrOut) {
    const int slow = timers->Countdown(0.5f, Note('s'));
    int runs = 0;
    // The callback needs its own id before the call returns it, so this relies on ids being
    // consecutive.
    timers->Countdown(0.0f, [&, self = slow + 1] {
        calls += 'f';
        if (++runs == 2) timers->RemoveTimeEvent(self);
    });
    EXPECT_EQ(Run(6), "f.f.s..s..");
    timers->RemoveTimeEvent(slow);
    EXPECT_EQ(Run(3), "...");
}

TEST_F(TimeToolTest, ACountdownCallsNowAndAfterEachSecondButAtLeastOne) {
    timers->Countdown(2, Note('t'), Note('D'));
    // The first mark precedes every frame; one second later is the fifth frame, two seconds the
    // ninth, where the last tick comes before the completion.
    EXPECT_EQ(Run(10), "t....t....tD..");
    timers->Countdown(0, Note('t'), Note('D'));
    EXPECT_EQ(Run(10), "t....tD......");
}

TEST_F(TimeToolTest, NeitherAFailureNorAPauseLosesTheOthers) {
    const Testing::LogCapture log;
    timers->Delay(0.25f, [] { throw std::runtime_error("broken"); });
    timers->Delay(0.25f, Note('a'));
    Engine::Time::SetScale(0);
    EXPECT_EQ(Run(3), "...");
    Engine::Time::SetScale(1);
    timers->Owner().SetActive(false);
    EXPECT_EQ(Run(2), "..");
    timers->Owner().SetActive(true);
    EXPECT_EQ(Run(1), "a.");
    EXPECT_TRUE(log.Contains("broken"));
}

}  // namespace
}  // namespace GameFramework::Timer
