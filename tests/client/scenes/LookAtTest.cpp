#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "client/scenes/show/AnimatorHeadLookAtCtrl.h"
#include "client/scenes/show/CharacterLookatShowCamera.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {
namespace {

using Engine::Handle;
using Engine::SceneObject;
using Engine::Vector3;

/// A figure with a spine, neck and head stacked at the origin, and a target that the test places.
class LookAtTest : public testing::Test {
protected:
    ~LookAtTest() override { Engine::Scene::Reset(); }

    Handle<AnimatorHeadLookAtCtrl> LookAt(Handle<SceneObject> first, float responsiveness = 5) {
        const auto look = figure->AddComponent<AnimatorHeadLookAtCtrl>();
        look->HeadTargetObj = target->GetTransform();
        BendingSegment segment;
        segment.firstTransform = first->GetTransform();
        segment.lastTransform = head->GetTransform();
        segment.responsiveness = responsiveness;
        look->segments = {segment};
        look->SetUp();
        look->enableLookAt = true;
        return look;
    }

    /// A second chain after the look's first, from the spine to the neck, set as the first is until the caller changes
    /// it.
    BendingSegment& AddSpineChain(AnimatorHeadLookAtCtrl& look) {
        BendingSegment second = look.segments[0];
        second.firstTransform = spine->GetTransform();
        second.lastTransform = neck->GetTransform();
        look.segments.push_back(second);
        return look.segments.back();
    }

    void Aim(float degrees, float distance = 10) {
        const float radians = glm::radians(degrees);
        target->GetTransform().SetPosition({distance * std::sin(radians), 0, distance * std::cos(radians)});
    }

    Handle<SceneObject> figure = SceneObject::Create("Figure");
    Handle<SceneObject> spine = SceneObject::Create("Spine", figure->GetTransform());
    Handle<SceneObject> neck = SceneObject::Create("Neck", spine->GetTransform());
    Handle<SceneObject> head = SceneObject::Create("Head", neck->GetTransform());
    Handle<SceneObject> target = SceneObject::Create("Target");
};

TEST_F(LookAtTest, TheFirstChainFollowsInsideItsLimitsHoldsAtTheEdgeAndReturnsBeyond) {
    struct Case {
        float aim;
        float angleAfter;  ///< From 10 degrees, after a step that goes half the way.
    };
    for (const Case& test : {Case{79.7f, 44.85f}, Case{79.9f, 10}, Case{81, 5}, Case{-81, 5}}) {
        const auto look = LookAt(head);
        Aim(test.aim);
        look->segments[0].angleH = 10;
        look->Step(0.1f);
        EXPECT_NEAR(look->segments[0].angleH, test.angleAfter, 1e-3f) << test.aim;
        EXPECT_EQ(look->segments[0].needBack, std::abs(test.aim) > 80) << test.aim;
        look->DestroyNow();
        head->GetTransform().SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    }
}

TEST_F(LookAtTest, ATargetStraightAheadLeavesThePoseAndAChainSharesItsTurnEvenly) {
    const auto still = LookAt(head);
    Aim(0);
    still->Step(0.1f);
    EXPECT_EQ(still->segments[0].angleH, 0);
    EXPECT_NEAR(Engine::Math::Angle(head->GetTransform().Rotation(), Engine::Quaternion(1, 0, 0, 0)), 0, 1e-3f);
    still->DestroyNow();

    const auto chain = LookAt(spine, 10);
    EXPECT_EQ(chain->segments[0].chainLength, 3);
    Aim(30);
    chain->Step(0.1f);
    EXPECT_NEAR(head->GetTransform().EulerAngles().y, 30, 1e-2f);
    EXPECT_NEAR(spine->GetTransform().EulerAngles().y, 10, 1e-2f);
    EXPECT_NEAR(neck->GetTransform().EulerAngles().y, 20, 1e-2f);
}

// A target so far off that the square of its distance is more than a float holds is looked at all the same, as one
// near by in the same direction.
TEST_F(LookAtTest, ATargetFarBeyondTheSquareOfAFloatIsLookedAtLikeANearOne) {
    for (const float distance : {10.0f, 3e19f, 1e38f}) {
        const auto look = LookAt(spine, 10);
        Aim(30, distance);
        look->Step(0.1f);
        EXPECT_NEAR(head->GetTransform().EulerAngles().y, 30, 1e-2f) << distance;
        look->DestroyNow();
        for (const auto& bone : {spine, neck, head})
            bone->GetTransform().SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    }
}

// A template whose chain names a first bone that does not stand above its last: the chain ends at the character, whose
// stage (and the camera on it) the bending would otherwise turn further every frame, and whose rest pose a chain that
// puts its set-up pose back would set again, undoing a finger's turn of the stage.
TEST_F(LookAtTest, AChainWhoseFirstBoneIsNotAboveItsLastEndsAtTheCharacter) {
    const auto stage = SceneObject::Create("Stage");
    figure->GetTransform().SetParent(stage->GetTransform());
    const auto hip = SceneObject::Create("Hip", figure->GetTransform());
    for (const bool overrideAnimation : {false, true}) {
        const auto look = LookAt(hip, 10);
        look->overrideAnimation = overrideAnimation;
        EXPECT_EQ(look->segments[0].chainLength, 3) << "head, neck and spine";
        stage->GetTransform().SetLocalEulerAngles({0, 40, 0});  // turned by a finger after the set-up
        Aim(70);
        for (int frame = 0; frame < 5; ++frame) look->Step(0.1f);
        EXPECT_NEAR(stage->GetTransform().LocalEulerAngles().y, 40, 1e-3f) << overrideAnimation;
        EXPECT_NEAR(Engine::Math::Angle(figure->GetTransform().LocalRotation(), Engine::Quaternion(1, 0, 0, 0)), 0,
                    1e-3f)
            << overrideAnimation;
        look->DestroyNow();
        stage->GetTransform().SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
        for (const auto& bone : {spine, neck, head})
            bone->GetTransform().SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    }
    EXPECT_EQ(LookAt(figure)->segments[0].chainLength, 4) << "a first bone above the last: the character's own node";
}

// A target above or below the line of sight bends the chain up or down as well as sideways, within its vertical
// limits.
TEST_F(LookAtTest, TheChainLooksUpAndDownAtATargetAboveOrBelowItsEyes) {
    struct Case {
        Vector3 target;
        Vector3 looking;  ///< Where the head faces after a step that reaches the goal.
    };
    const Vector3 above = glm::normalize(Vector3(0, 5, 10));
    const Vector3 belowRight = glm::normalize(Vector3(3, -4, 10));
    for (const Case& test : {Case{{0, 5, 10}, above}, Case{{3, -4, 10}, belowRight}}) {
        const auto look = LookAt(head, 10);
        target->GetTransform().SetPosition(test.target);
        look->Step(0.1f);
        const Vector3 forward = head->GetTransform().Forward();
        EXPECT_NEAR(glm::dot(forward, test.looking), 1, 1e-4f) << forward.x << " " << forward.y << " " << forward.z;
        look->DestroyNow();
        head->GetTransform().SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    }
}

// A target whose position is for a while no number, or endless, gives goals that read as straight ahead, so that no
// chain, the first or a later one, keeps an angle that is no number and every one follows the next target.
TEST_F(LookAtTest, ATargetThatIsNoNumberForAWhileLeavesEveryChainFreeToFollowTheNext) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kEndless = std::numeric_limits<float>::infinity();
    for (const Vector3 lost : {Vector3(kNaN, 0, 10), Vector3(0, -kEndless, 10), Vector3(kEndless, 0, kEndless)}) {
        const auto look = LookAt(head, 10);
        AddSpineChain(*look);
        look->SetUp();
        Aim(30);
        look->Step(0.1f);
        target->GetTransform().SetPosition(lost);
        for (int frame = 0; frame < 2; ++frame) look->Step(0.1f);
        Aim(-20);
        look->Step(0.1f);
        for (const BendingSegment& segment : look->segments) {
            EXPECT_LT(segment.angleH, 0) << lost.x << " " << lost.y;
            EXPECT_TRUE(std::isfinite(segment.angleV) && std::isfinite(segment.dirUp.y)) << lost.x << " " << lost.y;
        }
        EXPECT_LT(head->GetTransform().EulerAngles().y, 360) << lost.x << " " << lost.y;
        look->DestroyNow();
        for (const auto& bone : {spine, neck, head})
            bone->GetTransform().SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    }
}

// A second chain that follows the first back returns with it when the target leaves the first's limits, here behind
// the head, and follows again when the target comes back within them.
TEST_F(LookAtTest, AChainThatFollowsThePreviousBackReturnsWithIt) {
    for (const bool follows : {true, false}) {
        const auto look = LookAt(head, 10);
        look->overrideAnimation = true;  // no clip poses the bones again between the steps
        look->segments[0].maxBendingAngle = {-40, 40, -80, 80};
        BendingSegment& second = AddSpineChain(*look);
        second.maxBendingAngle = {-80, 80, -80, 80};
        second.followPrevBack = follows;
        look->SetUp();
        Aim(30);
        look->Step(0.1f);
        ASSERT_GT(look->segments[1].angleH, 0) << follows;
        // Beyond the first's limits (the neck has taken 30 of the 78 degrees), within the second's; then behind.
        for (const float aim : {78.0f, 180.0f}) {
            Aim(aim);
            const float before = look->segments[1].angleH;
            look->Step(0.05f);
            const bool back = follows || aim > 80;
            EXPECT_TRUE(look->segments[0].needBack) << follows << " " << aim;
            EXPECT_EQ(look->segments[1].needBack, back) << follows << " " << aim;
            EXPECT_EQ(look->segments[1].angleH < before, back) << follows << " " << aim;
            EXPECT_TRUE(std::isfinite(look->segments[1].angleH) && std::isfinite(look->segments[1].angleV)) << aim;
        }
        Aim(20);
        look->Step(0.1f);
        EXPECT_FALSE(look->segments[0].needBack || look->segments[1].needBack) << follows;
        look->DestroyNow();
        for (const auto& bone : {spine, neck, head})
            bone->GetTransform().SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    }
}

// Past its dead zone an angle is scaled by the chain's share, and a chain always takes at least what lies beyond its
// largest difference; out of its limits it returns to neutral at its own speed.
TEST_F(LookAtTest, AGoalAnglePassesTheDeadZoneTakesItsShareAndReturnsAtItsOwnSpeed) {
    struct Case {
        float aim, threshold, multiplier, maxDifference, exceed, start;
        float after;  ///< From `start`, after a step that reaches a goal within the limits.
    };
    for (const Case& test :
         {Case{30, 10, 1, 100, 5, 0, 20}, Case{30, 0, 0.5f, 100, 5, 0, 15}, Case{60, 0, 0.5f, 20, 5, 0, 40},
          Case{-60, 0, 0.5f, 20, 5, 0, -40}, Case{81, 0, 1, 100, 2, 10, 8}}) {
        const auto look = LookAt(head, 10000);
        BendingSegment& segment = look->segments[0];
        segment.thresholdAngleDifference = test.threshold;
        segment.bendingMultiplier = test.multiplier;
        segment.maxAngleDifference = test.maxDifference;
        segment.responsivenessExceed = test.exceed;
        segment.angleH = test.start;
        Aim(test.aim);
        look->Step(0.1f);
        EXPECT_NEAR(segment.angleH, test.after, 1e-3f) << test.aim << " " << test.threshold << " " << test.multiplier;
        look->DestroyNow();
        head->GetTransform().SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    }
}

// The blend timer that all look-ats share rises by the frame's time while the body stands in plain idle and falls in
// any other state, once for each chain, and each chain's share is the blend curve at the timer over the blend length.
TEST_F(LookAtTest, TheSharedBlendTimerRisesInIdleFallsOtherwiseAndGivesEachChainItsShare) {
    const auto controller = std::make_shared<Engine::AnimatorController>();
    for (const char* name : {"Idle", "Walk"}) controller->states.push_back({.name = name});
    const auto animator = figure->AddComponent<Engine::Animator>();
    animator->SetController(controller);
    const auto look = LookAt(head);
    AddSpineChain(*look);
    look->SetUp();
    Aim(20);

    AnimatorHeadLookAtCtrl::blendTimeCount = 1;
    look->Step(0.5f);
    EXPECT_FLOAT_EQ(AnimatorHeadLookAtCtrl::blendTimeCount, 2);
    EXPECT_FLOAT_EQ(look->segments[0].bendingMultiplier, look->blendSpeed.Evaluate(1.5f / 5));
    EXPECT_FLOAT_EQ(look->segments[1].bendingMultiplier, look->blendSpeed.Evaluate(2.0f / 5));

    animator->Play("Walk");
    animator->Update(0);
    look->Step(0.25f);
    EXPECT_FLOAT_EQ(AnimatorHeadLookAtCtrl::blendTimeCount, 1.5f);
    EXPECT_FLOAT_EQ(look->segments[1].bendingMultiplier, look->blendSpeed.Evaluate(1.5f / 5));
    AnimatorHeadLookAtCtrl::blendTimeCount = 0;
}

// A joint kept out of the bending with an effect of 0 points to its first child as before the step; with 1 it follows
// the bending fully.
TEST_F(LookAtTest, AJointKeptOutOfTheBendingKeepsItsDirectionByItsEffect) {
    neck->GetTransform().SetLocalPosition({0, 0, 1});
    for (const float effect : {0.0f, 1.0f}) {
        const auto look = LookAt(spine, 10);
        look->nonAffectedJoints = {{.joint = spine->GetTransform(), .effect = effect}};
        Aim(30);
        look->Step(0.1f);
        const Vector3 pointing = neck->GetTransform().Position() - spine->GetTransform().Position();
        const float turned = Engine::Math::Angle(pointing, {0, 0, 1});
        if (effect == 0) {
            EXPECT_NEAR(turned, 0, 1e-2f);
        } else {
            EXPECT_GT(turned, 5);
        }
        look->DestroyNow();
        for (const auto& bone : {spine, neck, head})
            bone->GetTransform().SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    }
}

// Outside its cone of 40 degrees, or told to look ahead, the neck eases back to its animated pose: twice as fast while
// it would look at the camera.
TEST_F(LookAtTest, ANeckOutsideItsConeOrToldToLookAheadEasesBackToItsPose) {
    const auto camera = SceneObject::Create("ShowCamera");
    const auto follow = camera->AddComponent<CharacterLookatShowCamera>();
    follow->characterNeckTrans = neck->GetTransform();
    struct Case {
        float cameraAngle;
        bool lookCamera;
        float yawAfter;  ///< From 40 degrees towards the pose of 0, in a quarter of a second.
    };
    for (const Case& test : {Case{60, true, 20}, Case{60, false, 30}, Case{0, false, 30}}) {
        const float radians = glm::radians(test.cameraAngle);
        camera->GetTransform().SetPosition({5 * std::sin(radians), 0, 5 * std::cos(radians)});
        follow->isLookCamera = test.lookCamera;
        follow->currentRotation = Engine::Math::FromEuler(0, 40, 0);
        neck->GetTransform().SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
        follow->Step(0.25f);
        EXPECT_NEAR(
            Engine::Math::Angle(neck->GetTransform().LocalRotation(), Engine::Math::FromEuler(0, test.yawAfter, 0)), 0,
            1e-2f)
            << test.cameraAngle << " " << test.lookCamera;
    }
}

TEST_F(LookAtTest, AnglesAboutAnAxisAreSignedByItsSide) {
    using Look = AnimatorHeadLookAtCtrl;
    EXPECT_NEAR(Look::AngleAroundAxis({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90, 1e-4f);
    EXPECT_NEAR(Look::AngleAroundAxis({0, 0, 1}, {-1, 5, 1}, {0, 1, 0}), -45, 1e-4f);
    EXPECT_EQ(Look::AngleAroundAxis({0, 0, 1}, {0, 1, 0}, {0, 1, 0}), 0);
}

TEST_F(LookAtTest, SwitchingOnSnapsTheFirstChainOntoItsGoalWithoutOvershooting) {
    const auto look = LookAt(head);
    look->enableLookAt = false;
    Aim(40);
    look->EnableLookAt(true);
    EXPECT_NEAR(look->segments[0].angleH, 40, 1e-3f);
    EXPECT_NEAR(head->GetTransform().EulerAngles().y, 40, 1e-2f);
}

TEST_F(LookAtTest, ASwitchOffWaitsForTheFrameAndEasesBack) {
    const auto look = LookAt(head);
    look->enableLookAt = false;
    Aim(40);
    look->EnableLookAt(true);
    EXPECT_TRUE(look->enableLookAt);
    look->EnableLookAt(false);
    EXPECT_FALSE(look->IsEasingBack());
    Engine::Scene::Step(0.1);
    EXPECT_TRUE(look->IsEasingBack());
    look->EnableLookAt(true);  // ignored: the ease back completes
    for (int i = 0; i < 200 && look->enableLookAt; ++i) Engine::Scene::Step(0.1);
    EXPECT_FALSE(look->enableLookAt);
    EXPECT_NEAR(Engine::Math::Angle(head->GetTransform().LocalRotation(), Engine::Quaternion(1, 0, 0, 0)), 0, 0.01f);
}

// A name that reads as no usable number ("nan", "inf", one past the float range) adds no roll: it would turn the neck
// into no rotation at all, which it then keeps for good.
TEST_F(LookAtTest, ANeckParentNamedByANumberAddsItsRoll) {
    const auto camera = SceneObject::Create("ShowCamera");
    camera->GetTransform().SetPosition({0, 0, 5});
    const auto follow = camera->AddComponent<CharacterLookatShowCamera>();
    for (const auto& [name, roll] : {std::pair{"nan", 15.0f}, {"-inf", 15.0f}, {"Infinity", 15.0f}, {"1e39", 15.0f}}) {
        const auto bone = SceneObject::Create("Neck", SceneObject::Create(name)->GetTransform());
        follow->characterNeckTrans = bone->GetTransform();
        follow->currentRotation = Engine::Quaternion(1, 0, 0, 0);
        follow->Step(1);
        EXPECT_NEAR(bone->GetTransform().LocalEulerAngles().z, roll, 1e-3f) << name;
    }
    const auto parent = SceneObject::Create("10");
    const auto neckBone = SceneObject::Create("Neck", parent->GetTransform());
    follow->characterNeckTrans = neckBone->GetTransform();
    follow->currentRotation = Engine::Quaternion(1, 0, 0, 0);
    follow->Step(1);
    EXPECT_NEAR(neckBone->GetTransform().LocalEulerAngles().z, 25, 1e-3f);

    follow->LookForward();
    follow->Step(1);
    EXPECT_NEAR(neckBone->GetTransform().LocalEulerAngles().z, 25, 1e-3f);  // eases to the animated pose it has
}

}  // namespace
}  // namespace GameFramework
