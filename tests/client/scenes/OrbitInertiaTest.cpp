#include <gtest/gtest.h>

#include "client/scenes/show/OrbitInertia.h"

namespace GameFramework {
namespace {

// The hero show clamps a long drag to its largest step, the lord's display turns by the whole move.
TEST(OrbitInertia, ADragTurnsByItsMoveAndALongOneIsClampedOnlyWhenAsked) {
    const struct {
        bool clamped;
        float turned;
    } cases[] = {{true, 35 * 0.2f}, {false, 100 * 0.2f}};
    for (const auto& [clamped, turned] : cases) {
        OrbitInertia orbit;
        orbit.Start(500);
        EXPECT_FALSE(orbit.Drag(500.005f, 0.2f, clamped)) << "within the dead zone nothing turns";
        EXPECT_FLOAT_EQ(*orbit.Drag(510, 0.2f, clamped), 2);
        EXPECT_FLOAT_EQ(*orbit.Drag(610, 0.2f, clamped), turned);
        EXPECT_FLOAT_EQ(orbit.LastAroundStep(), turned);
    }
}

// Once the finger lifts, the last step shrinks to nothing over the coast's time, turning the way the drag went.
TEST(OrbitInertia, TheCoastShrinksTheLastStepToNothingAndAHaltEndsIt) {
    OrbitInertia orbit;
    orbit.Start(500);
    ASSERT_TRUE(orbit.Drag(490, 0.2f, true));
    EXPECT_FALSE(orbit.Coast(0.1f)) << "no coast while the finger is down";
    orbit.Release();
    EXPECT_TRUE(orbit.IsDragStopping());
    float previous = 2;
    int frames = 0;
    while (const auto step = orbit.Coast(0.1f)) {
        EXPECT_LT(*step, 0) << "the way the drag went";
        EXPECT_LE(-*step, previous);
        previous = -*step;
        ASSERT_LT(++frames, 20);
    }
    EXPECT_EQ(frames, 8) << "0.8 s of coast at ten frames a second";
    EXPECT_FALSE(orbit.IsDragStopping());

    orbit.Start(500);
    orbit.Drag(520, 0.2f, true);
    orbit.Release();
    orbit.Halt();
    EXPECT_FALSE(orbit.Coast(0.1f));
    EXPECT_EQ(orbit.LastAroundStep(), 0);
}

}  // namespace
}  // namespace GameFramework
