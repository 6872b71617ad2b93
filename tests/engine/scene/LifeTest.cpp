/*
 * Checks when components' hooks, delayed calls and destructions happen, by running whole frames
 * and comparing a text trace. Each probe writes its name and hook to the trace and may run an
 * action given for that hook, which is how the tests change the scene from within. Trace() hands
 * over what was written since it was last asked, so every comparison covers one stretch of the
 * test. Frames are a thirtieth of a second long, and the counts of frames rest on that. Destroy
 * takes effect at a frame's end, DestroyNow at once.
 */
#include <array>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/MainThread.h"
#include "engine/base/Time.h"
#include "tests/engine/scene/SceneFixture.h"

namespace Engine {
namespace {

// The actions are keyed by hook name. The create and enable hooks may run before this returns, so
// the handle can already be empty if an action destroyed the probe.
Handle<Probe> AddProbe(std::string name, Probe::Actions actions = {}, Handle<Transform> parent = nullptr) {
    return SceneObject::Create(std::move(name), parent)->AddComponent<Probe>(std::move(actions));
}

TEST_F(SceneTest, HooksFollowActivationAndDestruction) {
    const auto parent = SceneObject::Create("p");
    // Inactive before the children are added, so that their creation hooks are held back until it
    // is activated.
    parent->SetActive(false);
    const auto a = AddProbe("a", {}, parent->GetTransform());
    const auto off = AddProbe("off", {}, parent->GetTransform());
    off->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Trace(), "");

    parent->SetActive(true);
    // A disabled component is still created when its object becomes active, but not enabled.
    EXPECT_EQ(Trace(), "a.create a.enable off.create ");
    Frames(1);
    a->SetEnabled(false);
    a->SetEnabled(true);
    parent->Destroy();
    // Asking twice must not run the destroy hooks twice.
    parent->Destroy();
    // Enabling again doesn't bring a second start.
    EXPECT_EQ(Trace(), "a.start a.update a.disable a.enable ");
    Frames(1);
    // The frame still updates what is due to go, and destroys it at its end. The other component
    // was never enabled, so it gets no disable.
    EXPECT_EQ(Trace(), "a.update a.disable a.destroy off.destroy ");
    EXPECT_FALSE(a);
    EXPECT_THROW(a->Name(), EmptyHandleError);
    // An id isn't used again for a new object; the handle still gives the old one after its object
    // has gone.
    EXPECT_NE(SceneObject::Create()->Id(), parent.Id());
}

TEST_F(SceneTest, AnyHookMayDestroyItsComponentObjectOrParent) {
    const std::function<void(Probe&)> victims[] = {[](Probe& p) { p.DestroyNow(); },
                                                   [](Probe& p) { p.Owner().DestroyNow(); },
                                                   [](Probe& p) { p.GetTransform().Root().Owner().DestroyNow(); }};
    for (const char* hook : {"create", "enable", "start", "update", "disable", "destroy"}) {
        for (const auto& destroy : victims) {
            // The probe sits below a parent so that destroying the root differs from destroying
            // its own object.
            const auto parent = SceneObject::Create("p");
            const auto probe = AddProbe("x", {{hook, destroy}}, parent->GetTransform());
            Frames(1);
            // The disable and destroy hooks have had no cause to run yet, so this sets them off.
            // With the other hooks the probe has gone by now.
            if (probe) probe->Owner().DestroyNow();
            Frames(1);
            const std::string calls = Trace();
            EXPECT_FALSE(probe) << hook;
            EXPECT_NE(calls.find("destroy"), std::string::npos) << calls;
            // The first and the last place found are the same, so the hook ran exactly once.
            EXPECT_EQ(calls.find("destroy"), calls.rfind("destroy")) << calls;
        }
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SceneTest, TheUpdateListMayChangeWhileItRunsAndSurvivesExceptions) {
    // Declared ahead of the probe that destroys it, since the action captures it by reference and
    // it is filled in later.
    Handle<Probe> b;
    AddProbe("a", {{"update", [&](Probe& self) {
                        // On the second frame b has gone, so the action does nothing and the trace
                        // shows plain updates.
                        if (!b) return;
                        b->Owner().DestroyNow();
                        // Leaves and rejoins the update list during its own update, which must not
                        // give it a second update in this frame.
                        self.SetEnabled(false);
                        self.SetEnabled(true);
                        AddProbe("new");
                        throw std::runtime_error("failed");
                    }}});
    b = AddProbe("b");
    Trace();
    Frames(1);
    EXPECT_EQ(Trace(),
              "a.start b.start a.update b.disable b.destroy a.disable a.enable new.create new.enable new.start ");
    Frames(1);
    EXPECT_EQ(Trace(), "a.update new.update ");
    EXPECT_EQ(log.Count("failed"), 1);
}

struct Phases : ScriptComponent {
    void OnFixedUpdate() override { SceneTest::trace += fmt::format("fixed{} ", Time::Delta()); }
    void OnLateUpdate() override { SceneTest::trace += "late "; }
    bool OnQuitRequest() override { return false; }
};

// Requires brings in Phases, which the test never adds itself, yet its calls are traced. The order
// of -1 puts this before plain, though plain is made first.
struct Early : Probe {
    static constexpr int kExecutionOrder = -1;
    using Required = Requires<Phases>;
};

TEST_F(SceneTest, AFrameRunsItsPhasesInOrder) {
    const auto plain = AddProbe("plain");
    const auto early = SceneObject::Create("early")->AddComponent<Early>();
    // Registered in the opposite order to how they run, so it is the phase that decides.
    const FrameHook render(FramePhase::Render, [] { trace += "render "; });
    const FrameHook animation(FramePhase::Animation, [] { trace += "animate "; });
    MainThread::Post([] { trace += "posted "; });
    plain->CallAfter("call", 0, [] { trace += "call "; });
    Trace();
    Frames(1);
    // A frame of 0.033 seconds has room for one fixed step of 0.02, and Delta gives the length of
    // that step while it runs.
    EXPECT_EQ(Trace(), "posted early.start plain.start fixed0.02 early.update plain.update call animate late render ");
    // The flags stand for fixed, ordinary and late updates, set for the ones that a type
    // overrides.
    EXPECT_EQ(ComponentType::Of<Phases>().hooks, (std::array{true, false, true}));
    EXPECT_EQ(early->Type().hooks, (std::array{false, true, false}));
    EXPECT_FALSE(Scene::RequestQuit());
}

TEST_F(SceneTest, DelaysCountGameTime) {
    const auto probe = AddProbe("a");
    int ticks = 0;
    Event<> event;
    event.Add(probe.Get(), [] {});
    // Due at 0.1, 0.3, 0.5, 0.7 and 0.9 seconds, which makes 5 ticks before the object goes at 1
    // second.
    probe->CallRepeating("tick", 0.1f, 0.2f, [&] { ++ticks; });
    probe->CallAfter("never", 0.5f, [] { FAIL(); });
    probe->CancelCalls("never");
    probe->Owner().Destroy(1);
    // With time held, forty frames bring neither a tick nor the destruction any closer.
    Time::SetScale(0);
    Frames(40);
    Time::SetScale(1);
    // 29 frames make 0.967 seconds, so the probe still stands; one more completes the second.
    Frames(29);
    EXPECT_TRUE(probe->IsCallPending("tick"));
    Frames(1);
    EXPECT_FALSE(probe);
    // The subscription was made in the probe's name, so it ends with the probe.
    EXPECT_FALSE(event.HasSubscriber());
    Frames(30);
    EXPECT_EQ(ticks, 5);
}

// What is to go at a frame's end still stands until then, but says so: asked at once, with a delay before and in the
// frame that it ends, destroyed before returning, in its destroy hooks, below a parent that goes, and as a component.
TEST_F(SceneTest, WhatGoesAtTheFramesEndSaysSoWhileItStillStands) {
    const auto parent = SceneObject::Create("p");
    const auto child = AddProbe("c", {}, parent->GetTransform());
    const auto spared = SceneObject::Create("s", parent->GetTransform());
    const auto bystander = SceneObject::Create("b");
    const auto late = SceneObject::Create("late");
    Frames(1);
    EXPECT_FALSE(parent->IsDestroyDue() || child->IsDestroyDue() || spared->IsDestroyDue());

    parent->Destroy(5);
    EXPECT_FALSE(parent->IsDestroyDue());
    // Brings forward the destruction that was asked for with a delay of 5 seconds.
    parent->Destroy();
    late->Destroy(1);
    // Moved out after the parent was asked to go, so the answer has to come from the tree as it is
    // now.
    spared->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(parent->IsDestroyDue());
    EXPECT_TRUE(child->Owner().IsDestroyDue()) << "it goes with its parent";
    EXPECT_TRUE(child->IsDestroyDue()) << "a component goes with its object";
    EXPECT_FALSE(spared->IsDestroyDue()) << "taken out of the tree, it stays";
    EXPECT_FALSE(bystander->IsDestroyDue());
    EXPECT_FALSE(late->IsDestroyDue());

    std::vector<int> due;
    int frame = 0;
    AddProbe("watch", {{"update", [&](Probe&) {
                            ++frame;
                            // The handle is tested first because it is empty in the frames after
                            // the object has gone.
                            if (late && late->IsDestroyDue()) due.push_back(frame);
                        }}});
    Frames(1);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_TRUE(spared);
    Frames(31);
    EXPECT_EQ(due, std::vector{30}) << "a second after it was asked, and gone at that frame's end";
    EXPECT_FALSE(late);

    bool toldInItsHook = false;
    const auto now = AddProbe(
        "now",
        {{"destroy", [&](Probe& probe) { toldInItsHook = probe.IsDestroyDue() && probe.Owner().IsDestroyDue(); }}});
    // A plain pointer, since the handle is empty once the object is destroyed. It may be used only
    // until the next frame ends.
    SceneObject* const object = &now->Owner();
    object->DestroyNow();
    EXPECT_TRUE(toldInItsHook);
    EXPECT_TRUE(object->IsDestroyDue()) << "its memory lasts to the frame's end";

    // Destructions dropped with the scene no longer count: a prototype lies outside it and stays.
    const auto prototype = SceneObject::CreatePrototype("proto");
    prototype->Destroy();
    EXPECT_TRUE(prototype->IsDestroyDue());
    Scene::Reset();
    Frames(40);  // past the time at which it was asked
    EXPECT_FALSE(prototype->IsDestroyDue());
    // A reset leaves prototypes standing, so this one has to be destroyed by hand.
    prototype->DestroyNow();
}

TEST_F(SceneTest, EachClockKeepsItsOwnTime) {
    double steady = 0;
    // Reads a local variable by reference, so the clock has to be taken out again before the test
    // returns.
    Time::SetSteadyClock([&] { return steady; });
    const auto probe = AddProbe("a");
    std::array<int, kCallClocks> ticks{};
    // All three calls share one name, so a single CancelCalls below ends them on each clock.
    for (const CallClock clock : {CallClock::Game, CallClock::Unscaled, CallClock::Steady}) {
        probe->CallRepeating(
            "tick", 1, 1, [&ticks, clock] { ++ticks[static_cast<size_t>(clock)]; }, clock);
    }
    // Two seconds of frames with game time held, while the machine's clock stands.
    Time::SetScale(0);
    Frames(60);
    EXPECT_EQ(ticks, (std::array{0, 2, 0}));
    // Two seconds of frames at three times the speed, run in half a second.
    Time::SetScale(3);
    // Sixty frames are 2 seconds unscaled and 6 of game time at three times the speed, so the
    // counts grow by 2 and 6. The steady clock gains 0.5, short of its first tick.
    for (int frame = 0; frame < 60; ++frame) {
        steady += 0.5 / 60;
        Frames(1);
    }
    EXPECT_EQ(ticks, (std::array{6, 4, 0}));
    // The machine's clock alone moves.
    Time::SetScale(0);
    // The steady clock jumps from 0.5 to 3.5, past three due times, but gives one tick: missed
    // repeats don't pile up within a frame.
    steady += 3;
    Frames(1);
    EXPECT_EQ(ticks, (std::array{6, 4, 1}));
    probe->CancelCalls("tick");
    steady += 3;
    Frames(1);
    EXPECT_EQ(ticks[2], 1);
    Time::SetSteadyClock({});
}

TEST_F(SceneTest, LoadingSparesMarkedRoots) {
    const auto kept = SceneObject::Create(), lost = SceneObject::Create();
    kept->SetSurvivesSceneLoad(true);
    // Lets some time pass, so that the 0 read after loading shows a reset count and not an
    // untouched one.
    Frames(3);
    Scene::Load();
    EXPECT_EQ(Scene::Roots(), std::vector{kept});
    EXPECT_FALSE(lost);
    EXPECT_EQ(Time::SinceSceneLoad(), 0);
}

}  // namespace
}  // namespace Engine
