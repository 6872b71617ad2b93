/*
 * Checks that an animator and a simpler clip player pose a bone, fire clip events and change state
 * as time is stepped by hand, and that clip data with bad key times is refused on reading. The
 * fixture builds one controller with three states; a test sets triggers, bools or speed, lets
 * After advance some steps and compares the number it returns with the expected pose. Clip events
 * and state changes gather as text in ear, and Take hands that text over and empties it, so a
 * later check sees only what came since.
 */
#include <limits>

#include "engine/assets/AssetReader.h"
#include "engine/assets/AssetWriter.h"
#include "engine/base/Time.h"
#include "engine/motion/AnimationPlayer.h"
#include "engine/motion/Animator.h"
#include "tests/engine/motion/MotionTest.h"
#include "tests/support/common/LogCapture.h"

namespace Engine {
namespace {

struct Herald : StateBehaviour {
    void Reflect(Fields&) override {}
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info) override {
        animator.Owner().SendMessage("+" + info.name, {});
    }
    void OnStateExit(Animator& animator, const AnimatorStateInfo& info) override {
        animator.Owner().SendMessage("-" + info.name, {});
    }
};

const DataClass<Herald> kHerald;

class AnimatorTest : public MotionTest {
protected:
    AnimatorTest() {
        // Walk and Idle share this one Herald. Hit has none, so entering or leaving it adds
        // nothing to the heard text.
        const std::vector<std::shared_ptr<StateBehaviour>> herald{std::make_shared<Herald>()};
        // A transition gives its target, conditions, exit time and fade length. Walk fades to Idle
        // over 0.5 with no exit time; Idle waits for 0.5 of its clip, then cuts to Walk, and
        // "!Tired" needs that bool to be false.
        controller->states = {
            {"Walk", Slide(0, 4, true, {{0, "lift"}, {1, "land"}}), 1, {{"Idle", {"Halt"}, {}, 0.5f}}, herald},
            {"Idle", Slide(10, 10, true), 1, {{"Walk", {"Go", "!Tired"}, 0.5f, 0}}, herald},
            {"Hit", Slide(20, 24, false, {{1, "over"}}), 2, {{"Idle", {}, {}, 0}}},
        };
        controller->fromAnyState = {{"Hit", {"Hit"}, {}, 0}};
        animator->SetController(controller);
    }

    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    Handle<Animator> animator = object->AddComponent<Animator>();
};

TEST_F(AnimatorTest, LoopsWithItsEventsAndCrossFadesOnATrigger) {
    EXPECT_EQ(After(5), 1);
    EXPECT_EQ(ear->Take(), "+Walk lift land lift ");
    EXPECT_TRUE(animator->CurrentState().IsName("Base Layer.Walk"));
    // Five steps of a quarter clip make 1.25: whole loops count here, while the pose uses the
    // remaining 0.25, so 4 * 0.25 = 1.
    EXPECT_EQ(animator->CurrentState().normalizedTime, 1.25f);

    animator->SetTrigger("Halt");
    EXPECT_EQ(After(1), 2);
    EXPECT_EQ(ear->Take(), "+Idle ");
    // Halfway through the fade Walk has reached 3 and Idle stands at 10, giving 6.5. Walk keeps
    // playing and firing events until the fade ends, hence "land lift" before "-Walk".
    EXPECT_EQ(After(1), (3 + 10) / 2.0f);
    EXPECT_EQ(After(1), 10);
    EXPECT_EQ(ear->Take(), "land lift -Walk ");
}

TEST_F(AnimatorTest, TransitionsWaitForBoolsAndExitTimes) {
    animator->Play("Idle", 0, 0.6f);
    animator->SetBool("Go", true);
    // Starting at 0.6 has missed this loop's exit time. Three steps reach 1.35; the fourth reaches
    // 1.6, past 1.5, and enters Walk at 0.
    EXPECT_EQ(After(3), 10);
    EXPECT_EQ(After(1), 0);

    // Go stays true, so Tired is what keeps Idle from leaving for Walk after the hit.
    animator->SetBool("Tired", true);
    animator->SetTrigger("Hit");
    EXPECT_EQ(After(1), 20);
    ear->Take();
    EXPECT_EQ(After(1), 22);
    EXPECT_EQ(After(9), 10);
    EXPECT_EQ(ear->Take(), "over +Idle ");
}

TEST_F(AnimatorTest, PosesAtOnceHoldsWhenDisabledAndRestartsWithItsObject) {
    const Testing::LogCapture log;
    animator->Play("Nowhere");
    EXPECT_TRUE(log.Contains("no state Nowhere"));
    animator->Play("Hit", -1, 0.25f);
    animator->Update(0);
    EXPECT_EQ(After(0), 21);

    animator->SetEnabled(false);
    EXPECT_EQ(After(4), 21);
    animator->SetEnabled(true);
    animator->SetSpeed(0.5f);
    // A step of 0.25 * animator speed 0.5 * state speed 2 moves the time from 0.25 to 0.5, so 20 +
    // 4 * 0.5 = 22. The disabled steps added nothing.
    EXPECT_EQ(After(1), 22);

    object->SetActive(false);
    object->SetActive(true);
    Time::SetScale(0);
    EXPECT_EQ(After(1), 0);
    animator->SetUnscaled(true);
    // The restart returned to Walk but kept speed 0.5: 4 * 0.25 * 0.5 = 0.5.
    EXPECT_EQ(After(1), 0.5f);
}

TEST_F(AnimatorTest, RotationsBlendTheShortWayAndUndrivenBonesGoBackToRest) {
    const auto turned = [](float degrees, float sign) {
        const Quaternion q = Math::FromEuler(0, degrees, 0);
        const AnimationTrack track{
            .path = "Bone", .property = "rotation", .times = {0}, .values = {Vector4(q.x, q.y, q.z, q.w) * sign}};
        return std::make_shared<AnimationClip>(AnimationClipData{1, true, {track}, {}});
    };
    controller->states[0].clip = turned(20, 1);
    // A negated quaternion is the same rotation, so halfway from 20 to 60 degrees must still read
    // 40.
    controller->states[1].clip = turned(60, -1);
    animator->SetTrigger("Halt");
    After(1);
    bone->GetTransform().SetLocalPosition({7, 0, 0});
    EXPECT_EQ(After(1), 0);
    EXPECT_NEAR(bone->GetTransform().LocalEulerAngles().y, 40, 0.01);
}

// A script gives the speed. One that is no number, or endless, took the animation's time there for good: the model
// stood in one pose whatever speed came after. It is refused, and the speed before it stands.
TEST_F(AnimatorTest, ASpeedThatIsNoNumberOrEndlessLeavesTheAnimationWhereItWas) {
    for (const float speed : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()}) {
        animator->Play("Walk", 0, 0.5f);
        EXPECT_EQ(After(1), 3);
        const Testing::LogCapture log;
        animator->SetSpeed(speed);
        EXPECT_TRUE(log.Contains("cannot play at a speed of")) << speed;
        EXPECT_EQ(After(1), 0) << speed << ": the clip loops on";
        EXPECT_EQ(After(2), 2) << speed;
    }
}

TEST_F(AnimatorTest, AnEventMayDoAnythingToItsAnimator) {
    const Testing::LogCapture log;
    // Destroying the object comes last because the other actions need it alive.
    for (const std::function<void()>& act : std::vector<std::function<void()>>{
             [&] { animator->Update(1); },
             [&] { animator->SetController(controller); },
             [&] { controller->states[0].clip->Destroy(); },
             [&] { object->DestroyNow(); },
         }) {
        ear->onMessage = act;
        animator->Play("Walk");
        After(5);
    }
    EXPECT_FALSE(object);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MotionTest, APlayerHoldsItsLastFrameAndStartsAgainWithItsObject) {
    const auto player = object->AddComponent<AnimationPlayer>();
    player->SetClips({Slide(0, 4, false, {{1, "end"}})});
    player->completed.Add([&] { ear->heard += "completed "; });
    for (int run = 0; run < 2; ++run) {
        object->SetActive(false);
        object->SetActive(true);
        EXPECT_EQ(After(1), 1);
        EXPECT_EQ(After(6), 4);
        EXPECT_EQ(ear->Take(), "end completed ");
    }
    EXPECT_FALSE(player->Play("Other"));
}

// A clip from another packer whose keys are not in order of time is refused: one that is no number passed the order's
// test, and the bone it moved went to positions that are no numbers.
TEST(AnimationClip, ATrackWhoseKeysAreNotInOrderOfTimeIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    for (const std::vector<float>& times : {std::vector<float>{1, 0}, {0, nan, 1}, {-infinity, 0}, {0, infinity}}) {
        // One value per key, so only the times can be the reason for refusal.
        const AnimationTrack track{
            .path = "Bone", .property = "position", .times = times, .values = std::vector<Vector4>(times.size())};
        AssetWriter writer;
        AnimationClipData{1, false, {track}, {}}.Write(writer);
        AssetReader reader(writer.Data());
        EXPECT_THROW(AnimationClipData::Read(reader), FormatError) << times[1];
    }
}

}  // namespace
}  // namespace Engine
