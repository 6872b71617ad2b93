/*
 * Checks when a scene's coroutines resume and how they end. The coroutines append a word and the
 * frame number to the fixture's shared trace, or count their passes. A test starts one on a fresh
 * Host component, advances the scene with Frames, then compares the trace or count, the handle and
 * the captured log.
 */
#include "engine/base/Time.h"
#include "tests/engine/scene/SceneFixture.h"

namespace Engine {
namespace {

struct Request {
    bool IsDone() const { return done; }
    bool done = false;
};

void Mark(const char* what) {
    SceneTest::trace += fmt::format("{}@{} ", what, Time::FrameCount());
}

struct BrittleRequest {
    bool IsDone() const { return broken ? throw std::runtime_error("broken") : false; }
    bool broken = false;
};

Routine Awaits(std::shared_ptr<BrittleRequest> request) {
    co_await request;
    Mark("unreached");
}

Routine Inner() {
    co_await NextFrame();
    Mark("inner");
}

Routine Failing() {
    co_await NextFrame();
    throw std::runtime_error("failed");
}

Routine Waits(std::shared_ptr<Request> request) {
    Mark("begun");
    co_await EndOfFrame();
    co_await EndOfFrame();
    Mark("ends");
    co_await Seconds(0.1f);
    Mark("seconds");
    co_await Inner();
    Mark("outer");
    co_await request;
    Mark("request");
    co_await Failing();
    Mark("unreached");
}

Routine Counts(std::shared_ptr<int> count, std::function<void()> each) {
    for (;;) {
        co_await NextFrame();
        each();
        ++*count;
    }
}

class RoutineTest : public SceneTest {
protected:
    struct Host : ScriptComponent {};
    static Handle<Host> NewHost() { return SceneObject::Create()->AddComponent<Host>(); }
};

TEST_F(RoutineTest, EachWaitEndsOnItsFrame) {
    const auto request = std::make_shared<Request>();
    const RoutineHandle routine = NewHost()->StartRoutine(Waits(request));
    Frames(8);
    request->done = true;
    Frames(3);
    // At 1/30 second a step, 0.1 seconds from frame 2 take three steps, to frame 5. The end of
    // Inner resumes its caller within frame 6, and the request, set after eight frames, is noticed
    // in the ninth. Failing waits one frame more, so its error falls within the eleven steps.
    EXPECT_EQ(Trace(), "begun@0 ends@2 seconds@5 inner@6 outer@6 request@9 ");
    EXPECT_TRUE(routine.IsDone());
    EXPECT_EQ(log.Count("failed"), 1);
}

TEST_F(RoutineTest, EndsFromWithinAndFreesItsFrame) {
    // Disabling the component lets the count run on to 3. The other actions end the routine, yet
    // the pass that called them still reaches ++*count before its next wait, hence 1.
    const std::pair<std::function<void(Host&)>, int> cases[] = {{[](Host& host) { host.SetEnabled(false); }, 3},
                                                                {[](Host& host) { host.StopAllRoutines(); }, 1},
                                                                {[](Host& host) { host.Owner().SetActive(false); }, 1},
                                                                {[](Host& host) { host.DestroyNow(); }, 1},
                                                                {[](Host& host) { host.Owner().DestroyNow(); }, 1}};
    for (const auto& [action, expected] : cases) {
        const auto host = NewHost();
        const auto count = std::make_shared<int>();
        const RoutineHandle routine = host->StartRoutine(Counts(count, [&, action = action] { action(*host); }));
        Frames(3);
        EXPECT_EQ(*count, expected);
        routine.Stop();
        // Only the test's own pointer is left once the coroutine frame has freed its copy.
        EXPECT_EQ(count.use_count(), 1);
    }
}

TEST_F(RoutineTest, AWaitThatThrowsEndsOnlyItsRoutine) {
    const auto request = std::make_shared<BrittleRequest>();
    const RoutineHandle routine = NewHost()->StartRoutine(Awaits(request));
    // Set after the start, so that the throw comes out of a frame step and not out of
    // StartRoutine.
    request->broken = true;
    Frames(2);
    EXPECT_TRUE(routine.IsDone());
    EXPECT_EQ(log.Count("broken"), 1);
    EXPECT_EQ(Trace(), "");
}

TEST_F(RoutineTest, DoesNotStartOnAnInactiveObject) {
    const auto host = NewHost();
    host->Owner().SetActive(false);
    // The request may be null because the body doesn't run, not even as far as "begun".
    EXPECT_FALSE(host->StartRoutine(Waits(nullptr)));
    EXPECT_EQ(Trace(), "");
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace Engine
