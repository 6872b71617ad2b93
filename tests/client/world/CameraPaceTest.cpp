#include <optional>

#include <gtest/gtest.h>

#include "client/world/map/CameraPace.h"
#include "engine/base/Time.h"

namespace GameFramework {
namespace {

constexpr float kFrame = 0.1f;
constexpr float kHideAfter = 0.025f, kHideSpeed = 35, kShowAfter = 0.2f;

struct CameraPaceTest : ::testing::Test {
    CameraPaceTest() {
        Engine::Time::Reset();
        Engine::Time::BeginFrame(kFrame);
    }
    ~CameraPaceTest() override { Engine::Time::Reset(); }

    /// One frame with the camera at `x`; what the interface is told.
    std::optional<bool> At(float x) {
        pace.Observe({x, 10, 0});
        return pace.MainUiChange(kHideAfter, kHideSpeed, kShowAfter);
    }

    CameraPace pace;
};

TEST_F(CameraPaceTest, AFastDragHidesTheInterfaceOnceAndARestBringsItBackOnce) {
    EXPECT_EQ(At(0), std::nullopt);  // From rest at the origin's height: a first move.
    EXPECT_EQ(At(5), true);          // 50 units a second
    EXPECT_FLOAT_EQ(pace.Speed(), 50);
    EXPECT_EQ(At(10), std::nullopt);
    // Standing: the stop time counts fixed steps, and the interface comes back once it passes its limit.
    int frames = 0;
    std::optional<bool> told;
    while (!told && frames < 100) {
        told = At(10);
        ++frames;
    }
    EXPECT_EQ(told, false);
    EXPECT_GE(frames, 10);  // fixed steps of 0.02 s, until they pass 0.2 s
    EXPECT_LE(frames, 11);
    EXPECT_EQ(pace.Speed(), 0);
    EXPECT_EQ(At(10), std::nullopt);
}

TEST_F(CameraPaceTest, ASlowOrTinyMoveNeitherHidesNorCountsAsRunning) {
    At(0);
    At(0);
    EXPECT_EQ(At(1), std::nullopt);  // 10 units a second
    EXPECT_FLOAT_EQ(pace.Speed(), 10);
    EXPECT_EQ(At(1.04f), std::nullopt);
    EXPECT_EQ(pace.Speed(), 0);
    EXPECT_GT(pace.StopTime(), 0);
}

// A camera is still while it stays within 0.05 of where it last moved, however many frames it takes to drift that far;
// one that moves at less than a hundredth of a unit a second is still from its second frame on.
TEST_F(CameraPaceTest, StillnessIsReckonedFromWhereTheCameraLastMoved) {
    At(0);
    At(0);
    At(0.1f);
    EXPECT_FLOAT_EQ(pace.Speed(), 1) << "a tenth of a unit is a move";
    At(0.13f);
    EXPECT_EQ(pace.Speed(), 0);
    At(0.16f);
    EXPECT_FLOAT_EQ(pace.Speed(), 0.6f) << "two drifts of 0.03 from where it last moved";

    // With the game held still, a move takes no time and has no speed; moving on from there counts as still.
    Engine::Time::SetScale(0);
    Engine::Time::BeginFrame(kFrame);
    At(0.3f);
    ASSERT_EQ(pace.Speed(), 0);
    ASSERT_EQ(pace.StopTime(), 0);
    At(0.4f);
    EXPECT_GT(pace.StopTime(), 0);
}

}  // namespace
}  // namespace GameFramework
