/*
 * Steps a scene by hand in quarter-second frames to check the battle's small components: the
 * timeline helper, the camera shake, the time scale and the effect triggers of animator states.
 * The timeline tests share a fixture whose callbacks append words to one string, so a single
 * comparison shows both which callbacks came and in what order. The trigger tests either call the
 * state's methods directly or let animators play a small controller with an attack of one second.
 * Time scale and scene are global, so the base fixture puts both back after each test.
 */
#include <functional>
#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "client/camera/ShakeCamera.h"
#include "client/scenes/battle/BattleEffectStateTrigger.h"
#include "client/scenes/battle/LuaBattleTimelineHelp.h"
#include "client/scenes/battle/TimeScaleUtility.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Director.h"
#include "engine/motion/TimelineTracks.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/common/LogCapture.h"

namespace GameFramework {
namespace {

using Engine::Handle;
using Engine::SceneObject;

class BattleComponentsTest : public testing::Test {
protected:
    ~BattleComponentsTest() override {
        Engine::Time::SetScale(1);
        Engine::Scene::Reset();
    }
    // The default step makes a second four frames, and the frame counts in the tests rest on that.
    static void Frames(int count, double seconds = 0.25) {
        for (; count > 0; --count) Engine::Scene::Step(seconds);
    }
};

class TimelineHelpTest : public BattleComponentsTest {
protected:
    TimelineHelpTest() {
        // Two seconds are eight default frames: an early callback with 0.5 s of slack is due at
        // 1.5 s, the sixth, and the end at the eighth.
        timeline->duration = 2;
        director->playOnActivation = false;
        director->SetTimeline(timeline);
    }

    std::shared_ptr<Engine::ActivationTrack> Track(const std::string& stream) {
        auto track = std::make_shared<Engine::ActivationTrack>();
        track->streamName = stream;
        timeline->tracks.push_back(track);
        return track;
    }

    std::shared_ptr<Engine::Timeline> timeline = std::make_shared<Engine::Timeline>();
    // The order of these members matters: director and help are added to object while the fixture
    // is being built, so object must be declared before them.
    Handle<SceneObject> object = SceneObject::Create("Battle");
    Handle<Engine::Director> director = object->AddComponent<Engine::Director>();
    Handle<Tool::LuaBattleTimelineHelp> help = object->AddComponent<Tool::LuaBattleTimelineHelp>();
    std::string heard;
};

TEST_F(TimelineHelpTest, CallsBackEarlyThenAtTheEndAndIgnoresASecondPlay) {
    help->PlayTimeLine([this] { heard += "end "; }, [this] { heard += "early "; }, 0.5f);
    // A slack of 2 s equals the whole duration, so if this play were accepted, its early callback
    // would be due at once and show in the first check below.
    help->PlayTimeLine([this] { heard += "second "; }, [this] { heard += "second-early "; }, 2);
    // The checks stand a frame to either side of the due times: 1.25 s and 1.75 s around the early
    // callback at 1.5 s, then 2.25 s after the end at 2 s.
    Frames(5);
    EXPECT_EQ(heard, "");
    Frames(2);
    EXPECT_EQ(heard, "early ");
    Frames(2);
    EXPECT_EQ(heard, "early end ");
    EXPECT_FALSE(help->IsPlaying());

    // With no slack both come on the same frame, the early one first.
    heard.clear();
    help->PlayTimeLine([this] { heard += "end "; }, [this] { heard += "early "; }, 0);
    Frames(7);
    EXPECT_EQ(heard, "");
    Frames(2);
    EXPECT_EQ(heard, "early end ");
}

TEST_F(TimelineHelpTest, APlayerStoppedShortOfItsEndEndsThePlaySilentlyAndTheNextPlayRuns) {
    const std::vector<std::pair<std::string, std::function<void()>>> stops = {
        {"stopped", [this] { director->Stop(); }},
        {"switched off and on",
         [this] {
             director->SetEnabled(false);
             Frames(1);
             director->SetEnabled(true);
         }},
        {"its object switched off and on",
         [this] {
             object->SetActive(false);
             Frames(1);
             object->SetActive(true);
         }},
    };
    for (const auto& [how, stop] : stops) {
        SCOPED_TRACE(how);
        heard.clear();
        help->PlayTimeLine([this] { heard += "end "; }, [this] { heard += "early "; }, 0.5f);
        // At 0.75 s neither callback is due yet. The 12 frames after the stop add 3 s, enough for
        // both to have come if the play had gone on.
        Frames(3);
        stop();
        Frames(12);
        EXPECT_EQ(heard, "");
        EXPECT_FALSE(help->IsPlaying());

        // A play left marked as running would make the helper ignore this one, as it ignores a
        // second play.
        help->PlayTimeLine([this] { heard += "end "; }, [this] { heard += "early "; }, 0.5f);
        Frames(9);
        EXPECT_EQ(heard, "early end ");
    }

    // A pause is no stop: the play goes on from where it stood.
    heard.clear();
    help->PlayTimeLine([this] { heard += "end "; }, [this] { heard += "early "; }, 0.5f);
    Frames(3);
    director->Pause();
    Frames(12);
    EXPECT_TRUE(help->IsPlaying());
    director->Resume();
    // Three frames before the pause and six after it make 2.25 s of playing, past the end. The 12
    // paused frames alone would have outlasted the timeline.
    Frames(6);
    EXPECT_EQ(heard, "early end ");
}

TEST_F(TimelineHelpTest, RebindsStreamsByTheNameAfterTheFirstUnderscore) {
    // Cutting at the first underscore gives "Hero_01", where the last would give "01".
    const auto hero = Track("rebind_Hero_01");
    // The marker need not open the name: what follows the first underscore here is "rebind_X", the
    // name of an object below.
    const auto odd = Track("a_rebind_X");
    const auto missing = Track("rebind_Nobody");
    const auto plain = Track("Hero_01");
    const auto unnamed = Track("rebind_");
    const auto heroObject = SceneObject::Create("Hero_01");
    const auto rebindX = SceneObject::Create("rebind_X");
    const auto kept = SceneObject::Create("Kept");
    SceneObject::Create();  // no name names it
    // Bound beforehand, so that a name that finds no object, or an empty one, can be seen to leave
    // the old binding alone.
    director->SetBinding(missing, kept);
    director->SetBinding(unnamed, kept);
    help->ReBindingTrackObject();
    EXPECT_EQ(director->Binding(hero), heroObject);
    EXPECT_EQ(director->Binding(odd), rebindX);
    EXPECT_EQ(director->Binding(missing), kept);
    EXPECT_EQ(director->Binding(unnamed), kept);
    EXPECT_NE(director->Binding(plain), heroObject);

    const auto camera = SceneObject::Create("Shot")->AddComponent<Engine::Camera>();
    // This overload takes the whole stream name, so it reaches the track without the marker, and
    // binds the object that owns the given component.
    help->ReBindingTrackObject("Hero_01", camera);
    EXPECT_EQ(director->Binding(plain), &camera->Owner());
}

TEST_F(BattleComponentsTest, AShakeLastsNineFramesAndEndsWhereItBegan) {
    const auto object = SceneObject::Create("Camera");
    object->GetTransform().SetPosition({1, 2, 3});
    const auto shake = object->AddComponent<ShakeCamera>();
    int moved = 0;
    // Twelve frames outlast the shake, so the loop also sees it switch itself off and leave the
    // camera at rest.
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        const Engine::Vector3 position = object->GetTransform().Position();
        // The shake may move x and y by 0.1 at most, with a little room for rounding; z must not
        // change at all.
        EXPECT_LE(std::abs(position.x - 1), 0.1f + 1e-5f);
        EXPECT_LE(std::abs(position.y - 2), 0.1f + 1e-5f);
        EXPECT_EQ(position.z, 3);
        if (shake->Enabled()) ++moved;
    }
    EXPECT_EQ(moved, 9);
    EXPECT_EQ(object->GetTransform().Position(), Engine::Vector3(1, 2, 3));

    shake->SetEnabled(true);
    Frames(2);
    // Switched off in mid-shake, it must put the camera back within this call, as no frame follows
    // before the check.
    shake->SetEnabled(false);
    EXPECT_EQ(object->GetTransform().Position(), Engine::Vector3(1, 2, 3));
}

TEST_F(BattleComponentsTest, TimeScaleFallsBackToTheEngineAndNeverStops) {
    const auto object = SceneObject::Create("Sequence");
    const auto scale = object->AddComponent<TimeScaleUtility>();
    for (const float given : {0.0f, -2.0f}) {
        scale->scale = given;
        Frames(1);
        // The corrected value is written back into the component's own field as well as to the
        // engine.
        EXPECT_EQ(scale->scale, TimeScaleUtility::kSlowest);
        EXPECT_EQ(Engine::Time::Scale(), TimeScaleUtility::kSlowest);
    }

    // A scale that is no number, as a script's 0/0 makes it, leaves the time as it ran, with one warning.
    const Testing::LogCapture log;
    // A valid scale goes first, so that keeping the time as it ran can be told from falling back
    // to 1 or to the slowest.
    scale->scale = 0.5f;
    Frames(1);
    scale->scale = std::numeric_limits<float>::quiet_NaN();
    Frames(3);
    EXPECT_EQ(Engine::Time::Scale(), 0.5f);
    EXPECT_EQ(log.Errors(), std::vector<std::string>());
    EXPECT_EQ(log.Count("no number"), 1);

    scale->SetEnabled(false);
    EXPECT_EQ(Engine::Time::Scale(), 1);
}

struct CountingTrigger : BattleEffectStateTrigger {
    void Trigger(Engine::Animator& animator) override {
        ++count;
        // The count per animator is static because animators play clones that the tests hold no
        // pointer to; count sees only the calls on its own instance.
        ++byAnimator[&animator];
    }
    int count = 0;
    static inline std::map<const Engine::Animator*, int> byAnimator;
};

const Engine::DataClass<CountingTrigger> kCountingTrigger;

/// Idle, and an attack of a second that goes back to it, with the trigger at its middle.
std::shared_ptr<Engine::AnimatorController> AttackController(const std::shared_ptr<CountingTrigger>& trigger) {
    // The map outlives a test and its keys are plain addresses, which a later animator may be
    // given again, so old counts must go.
    CountingTrigger::byAnimator.clear();
    trigger->normalizedTime = 0.5f;
    auto controller = std::make_shared<Engine::AnimatorController>();
    const auto clip = [](const char* name) {
        auto made = std::make_shared<Engine::AnimationClip>(Engine::AnimationClipData{1, false, {}, {}});
        made->SetName(name);
        return made;
    };
    controller->states = {{.name = "Idle", .clip = clip("Idle")},
                          {.name = "Attack",
                           .clip = clip("Attack"),
                           .transitions = {{.to = "Idle", .fade = 0}},
                           .behaviours = {trigger}}};
    return controller;
}

TEST_F(BattleComponentsTest, AnEffectStateTriggersOncePerVisit) {
    const auto object = SceneObject::Create("Soldier");
    const auto animator = object->AddComponent<Engine::Animator>();
    CountingTrigger trigger;
    trigger.normalizedTime = 0.5f;
    const auto at = [](float time) { return Engine::AnimatorStateInfo{.name = "Attack", .normalizedTime = time}; };

    trigger.OnStateUpdate(*animator, at(0.2f));
    trigger.OnStateExit(*animator, at(0.3f));
    EXPECT_EQ(trigger.count, 1);  // left early: once, at the exit

    // The exit above ended the first visit, so this one triggers afresh at 0.6, the first update
    // past 0.5, and not again at 0.9.
    trigger.OnStateUpdate(*animator, at(0.6f));
    trigger.OnStateUpdate(*animator, at(0.9f));
    EXPECT_EQ(trigger.count, 2);
    trigger.OnStateExit(*animator, at(1.0f));
    EXPECT_EQ(trigger.count, 2);  // the exit only resets

    trigger.OnStateUpdate(*animator, at(0.7f));
    EXPECT_EQ(trigger.count, 3);
}

// Each animator plays its own clone of the state's behaviours, so units sharing a controller each hear every attack.
TEST_F(BattleComponentsTest, UnitsSharingAControllerEachTriggerOncePerAttack) {
    const auto trigger = std::make_shared<CountingTrigger>();
    const auto controller = AttackController(trigger);
    std::vector<Handle<Engine::Animator>> units;
    for (const char* name : {"Soldier1", "Soldier2"}) {
        units.push_back(SceneObject::Create(name)->AddComponent<Engine::Animator>());
        units.back()->SetController(controller);
    }
    for (int attack = 0; attack < 2; ++attack) {
        for (const auto& unit : units) unit->Play("Attack");
        // Two seconds let the one-second attack finish and return to Idle, so the next Play starts
        // a new visit.
        Frames(8);
    }
    for (const auto& unit : units) EXPECT_EQ(CountingTrigger::byAnimator[unit.Get()], 2) << unit->Name();
    EXPECT_EQ(trigger->count, 0);  // the authored one is never played itself
}

// A pooled unit put away in the middle of its attack is never told that it left it; its next attack is heard all the
// same.
TEST_F(BattleComponentsTest, AUnitPutAwayInMidAttackIsHeardAtItsNextAttack) {
    const auto soldier = SceneObject::Create("Soldier");
    const auto animator = soldier->AddComponent<Engine::Animator>();
    animator->SetController(AttackController(std::make_shared<CountingTrigger>()));
    for (int attack = 1; attack <= 2; ++attack) {
        animator->Play("Attack");
        // After 0.75 s the attack is past its trigger at 0.5 s but short of its end, so the unit
        // is put away without having left the state.
        Frames(3);
        // The second round reaches 2 only if the mark of having triggered does not survive the
        // switching off and on.
        EXPECT_EQ(CountingTrigger::byAnimator[animator.Get()], attack);
        // Back into the pool, still attacking, and out again.
        soldier->SetActive(false);
        soldier->SetActive(true);
    }
}

}  // namespace
}  // namespace GameFramework
