#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/base/Curve.h"
#include "engine/base/Geometry.h"
#include "engine/base/Gradient.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "tests/support/common/Near.h"

namespace Engine {
namespace {

using Testing::Near;

TEST(Math, RotationsAreLeftHandedAndReadBack) {
    EXPECT_TRUE(Near(Math::FromEuler(0, 90, 0) * Math::kForward, Math::kRight));
    EXPECT_TRUE(Near(Math::FromEuler(90, 0, 0) * Math::kForward, -Math::kUp));
    for (const Vector3 angles : {Vector3(13, 90, 0), {320, 200, 45}, {90, 30, 0}, {270, 30, 0}}) {
        EXPECT_TRUE(Near(Math::ToEuler(Math::FromEuler(angles)), angles));
    }
    EXPECT_EQ(Math::ToEuler(Math::FromEuler(0, 123, 77)).x, 0);
    EXPECT_NEAR(Math::SignedAngle(Math::kRight, Math::kForward, Math::kUp), -90, 1e-3);
    EXPECT_EQ(Math::DeltaAngle(350, 10), 20);
}

TEST(Math, DegenerateInputGivesNoNaN) {
    EXPECT_EQ(Math::Normalize(Vector3(0)), Vector3(0));
    EXPECT_EQ(Math::LookRotation(Vector3(0)), Quaternion(1, 0, 0, 0));
    for (const Vector3 direction : {Math::kUp, -Math::kUp, -Math::kForward, Math::Normalize(Vector3(1, 2, 3))}) {
        EXPECT_TRUE(Near(Math::LookRotation(direction) * Math::kForward, direction));
        EXPECT_TRUE(Near(Math::FromToRotation(direction, -direction) * direction, -direction));
    }
    EXPECT_EQ(Math::RoundToInt(2.5), 2);
    EXPECT_EQ(Math::RoundToInt(NAN), INT32_MIN);
}

// A direction as long as no float holds, to a target very far off (a camera aimed at a look point raised beyond
// 1e19), is still a direction: it once came out as none, and the camera turned to face the world's forward instead.
TEST(Math, ADirectionTooLongForAFloatStillPointsTheWayItGoes) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    for (const Vector3 far : {Vector3(1e30f, 1e30f, 0), Vector3(0, kLargest, -kLargest), Vector3(-3e20f, 0, 4e20f)}) {
        EXPECT_TRUE(Near(Math::Normalize(far), Vector3(glm::normalize(glm::dvec3(far))))) << far.x << " " << far.z;
    }
    EXPECT_TRUE(Near(Math::LookRotation({0, 1e30f, -4.8f}) * Math::kForward, Math::kUp));
    const Vector2 flat = Math::Normalize(Vector2(3e30f, -4e30f));
    EXPECT_NEAR(flat.x, 0.6f, 1e-6f);
    EXPECT_NEAR(flat.y, -0.8f, 1e-6f);
}

// A vector that is to place or turn something is one whose every component is a number and none is infinite.
TEST(Math, AVectorIsFiniteOnlyWhenEveryComponentIs) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(), kInfinity = std::numeric_limits<float>::infinity();
    constexpr float kLargest = std::numeric_limits<float>::max(), kTiniest = std::numeric_limits<float>::denorm_min();
    EXPECT_TRUE(Math::IsFinite(Vector3(0)));
    EXPECT_TRUE(Math::IsFinite(Vector3(kLargest, -kLargest, kTiniest)));
    for (const float wrong : {kNaN, kInfinity, -kInfinity}) {
        for (int axis = 0; axis < 3; ++axis) {
            Vector3 v(1, 2, 3);
            v[axis] = wrong;
            EXPECT_FALSE(Math::IsFinite(v)) << wrong << " on axis " << axis;
        }
    }
}

TEST(Geometry, RaysPlanesAndFrusta) {
    EXPECT_EQ(Plane().Raycast(Ray({0, 5, 0}, {0, 1, 0})), -5.0f);
    EXPECT_FALSE(Plane().Raycast(Ray({0, 5, 0}, {1, 0, 0})));

    const Bounds box{{0, 0, -5}, {1, 1, 1}};
    EXPECT_EQ(box.Raycast(Ray({}, {0, 0, -1})), 4.0f);
    EXPECT_FALSE(box.Raycast(Ray({}, {0, 0, 1})));
    const Frustum frustum = Frustum::FromMatrix(glm::perspective(Math::kPi / 2, 1.0f, 1.0f, 10.0f));
    EXPECT_TRUE(frustum.Intersects(box));
    for (const Vector3 away : {Vector3(8, 0, 0), {0, -8, 0}, {0, 0, 7}, {0, 0, -7}}) {
        EXPECT_FALSE(frustum.Intersects({box.center + away, box.extents}));
    }
}

TEST(Geometry, GridCellsRunAlongEachRowFromTheTopLeft) {
    EXPECT_EQ(Rect::GridCell(0, 4, 2), (Rect{0, 0.5f, 0.25f, 0.5f}));
    EXPECT_EQ(Rect::GridCell(3, 4, 2), (Rect{0.75f, 0.5f, 0.25f, 0.5f}));
    EXPECT_EQ(Rect::GridCell(5, 4, 2), (Rect{0.25f, 0, 0.25f, 0.5f}));
    EXPECT_EQ(Rect::GridCell(0, 1, 1), (Rect{0, 0, 1, 1}));
}

TEST(Curve, InterpolatesWrapsAndSteps) {
    Curve curve = Curve::Linear(1, 0, 3, 4);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 1);
    for (const auto& [mode, value] : {std::pair{WrapMode::Clamp, 4}, {WrapMode::Loop, 1}, {WrapMode::PingPong, 3}}) {
        curve.SetWrapAfter(mode);
        EXPECT_FLOAT_EQ(curve.Evaluate(3.5f), value);
    }
    EXPECT_FLOAT_EQ(Curve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f);
    EXPECT_EQ(Curve({{0, 1, 0, INFINITY}, {1, 2}}).Evaluate(0.9f), 1);
    EXPECT_EQ(Gradient({{1, Color::White()}, {0, Color::Black()}}).Evaluate(0.25f), Color(0.25f, 0.25f, 0.25f));
}

TEST(Curve, AFoldedTimeReadsAsTheTimeDoesAndStaysWithinTwoSpans) {
    Curve curve({{1, 0.5f, 0, 2}, {1.5f, 2}, {3, 1}});
    for (const WrapMode mode : {WrapMode::Clamp, WrapMode::Loop, WrapMode::PingPong}) {
        curve.SetWrapAfter(mode);
        for (const float time : {0.0f, 2.0f, 3.0f, 4.5f, 5.0f, 7.0f, 40.25f, 1000.5f}) {
            const float folded = curve.Fold(time);
            EXPECT_FLOAT_EQ(curve.Evaluate(folded), curve.Evaluate(time)) << time << " in mode " << int(mode);
            if (mode == WrapMode::Clamp || time <= 3)
                EXPECT_EQ(folded, time);
            else
                EXPECT_LT(folded, 5) << time;
        }
    }
    EXPECT_EQ(Curve().Fold(7), 7);
}

TEST(Color, ReadsHtml) {
    EXPECT_EQ(Color::FromHtml("#f80")->ToHtml(), "#FF8800FF");
    EXPECT_EQ(Color::FromHtml("#10203040")->ToHtml(), "#10203040");
    EXPECT_EQ(Color::FromHtml("Red"), Color(1, 0, 0));
    for (const char* bad : {"", "#", "#12", "#12345", "ff0000", "#gggggg"}) EXPECT_FALSE(Color::FromHtml(bad)) << bad;
}

TEST(Random, IntegersExcludeTheUpperEndAndFloatsIncludeIt) {
    Random::SetSource([] { return 1.0; });
    EXPECT_EQ(Random::Range(2, 5), 4);
    EXPECT_EQ(Random::Range(INT32_MIN, INT32_MAX), INT32_MAX - 1);
    EXPECT_EQ(Random::Range(2.0f, 5.0f), 5.0f);
    Random::SetSource(nullptr);
}

TEST(WallClock, CountsTicksFromYearOneInAnyZone) {
    EXPECT_EQ(DateTime().ToTicks(), 0);
    EXPECT_FALSE((DateTime{2023, 2, 29}.ToTicks()));
    WallClock::SetSource([] { return *DateTime{2024, 2, 28, 23, 30}.ToTicks(); });
    WallClock::SetUtcOffset(std::chrono::hours(8));
    EXPECT_EQ(WallClock::UnixSeconds(), 1709163000);
    EXPECT_EQ(WallClock::LocalNow(), (DateTime{2024, 2, 29, 7, 30}));
    WallClock::SetSource(nullptr);
    WallClock::SetUtcOffset(std::nullopt);
}

}  // namespace
}  // namespace Engine
