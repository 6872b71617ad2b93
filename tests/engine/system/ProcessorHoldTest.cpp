/*
 * Checks on which processors the drawing thread may run, by reading its affinity from the system.
 * Hooks in the input and render phases record it during a frame, and the tests look again between
 * frames, after the window has gone and in a thread started during a hold.
 */
#include <future>
#include <thread>

#include <gtest/gtest.h>
#include <sched.h>

#include "engine/scene/Scene.h"
#include "engine/system/ProcessorHold.h"
#include "engine/system/Window.h"

namespace Engine {
namespace {

// Zero stands for the calling thread; a failed query counts as no processors.
int Processors() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

bool IsOnlyOn(int processor) {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) == 1 && CPU_ISSET(processor, &set);
}

class ProcessorHoldTest : public testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves out the test's body, but TearDown still runs.
        if (m_processors < 2) GTEST_SKIP() << "one processor leaves nothing to hold to";
    }
    void TearDown() override {
        ProcessorHold::LetGo();
        Scene::Reset();
    }

    // Read when the fixture is built, before any hold, so it is the number to return to.
    const int m_processors = Processors();
};

TEST_F(ProcessorHoldTest, TheThreadThatDrawsKeepsToOneProcessorFromItsPicturesToTheNextFramesLogic) {
    std::vector<int> seen;
    const FrameHook logic(FramePhase::Input, [&] { seen.push_back(Processors()); });
    const FrameHook pictures(FramePhase::Render, [&] { seen.push_back(IsOnlyOn(sched_getcpu()) ? 1 : 0); });
    {
        const Window window({.width = 64, .height = 32, .offscreen = true});
        Scene::Step(1.0 / 30);
        // Between frames, where the driver is waited for, the thread stays where it drew.
        const int processor = ProcessorHold::HeldProcessor();
        ASSERT_GE(processor, 0);
        EXPECT_TRUE(IsOnlyOn(processor));
        Scene::Step(1.0 / 30);
        // Two frames of two entries each: the input hook's count of processors, then 1 for a
        // render hook held to a single one.
        EXPECT_EQ(seen, (std::vector{m_processors, 1, m_processors, 1})) << "the logic runs on every processor";
    }
    EXPECT_EQ(ProcessorHold::HeldProcessor(), -1) << "without a window nothing waits for a driver";
    EXPECT_EQ(Processors(), m_processors);

    Scene::Step(1.0 / 30);
    EXPECT_EQ(ProcessorHold::HeldProcessor(), -1);
    EXPECT_EQ(Processors(), m_processors);
}

TEST_F(ProcessorHoldTest, AThreadStartedWhileTheHoldStandsIsGivenEveryProcessorBack) {
    ProcessorHold::Hold();
    ASSERT_TRUE(IsOnlyOn(ProcessorHold::HeldProcessor()));
    std::promise<void> letGo;
    // A new thread inherits the affinity of the one that starts it, here a single processor. It
    // waits until the hold is let go before it looks, so it must have been widened from outside.
    std::thread started([&, wait = letGo.get_future()] {
        wait.wait();
        EXPECT_EQ(Processors(), m_processors);
    });
    ProcessorHold::LetGo();
    letGo.set_value();
    started.join();
    EXPECT_EQ(Processors(), m_processors);
    EXPECT_EQ(ProcessorHold::HeldProcessor(), -1);
}

}  // namespace
}  // namespace Engine
