#include <limits>

#include <gtest/gtest.h>

#include "client/sprites/bezier/BezierAnimator.h"
#include "engine/gui/widgets/Root.h"
#include "engine/motion/TrailRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/client/TestClient.h"

using namespace Engine;
using namespace GameFramework;

namespace {

/// An animator with one line, an arch from (0, 0) over (1, 2) to (2, 0), authored for a target at (2, 0).
Handle<BezierLineComp> Arch() {
    const auto animator = SceneObject::Create()->AddComponent<BezierAnimator>();
    const auto line = SceneObject::Create()->AddComponent<BezierLineComp>();
    for (const Vector3& point : {Vector3(0, 0, 0), Vector3(1, 2, 0), Vector3(2, 0, 0)})
        line->m_bezierCheckGOList.emplace_back(SceneObject::Create())->GetTransform().SetPosition(point);
    line->m_moveGo = SceneObject::Create();
    line->m_bezierAnimator = animator;
    animator->m_bezierLineCompList = {line};
    animator->m_targetOffset = {2, 0, 0};
    return line;
}

/// Another arch, flown by the animator of `line`.
Handle<BezierLineComp> AlsoFlown(const Handle<BezierLineComp>& line) {
    const auto other = Arch();
    other->m_bezierAnimator = line->m_bezierAnimator;
    line->m_bezierAnimator->m_bezierLineCompList.push_back(other);
    return other;
}

}  // namespace

TEST(BezierAnimator, TurnsAndStretchesItsCurveToTheTarget) {
    Testing::TestClient client;
    const auto line = Arch();
    const auto animator = line->m_bezierAnimator;
    animator->Play({0, 4, 0});
    client.Frames(15);
    EXPECT_LT(glm::distance(line->m_moveGo->GetTransform().Position(), Vector3(-2, 2, 0)), 0.01f);
    client.Frames(20);
    EXPECT_LT(glm::distance(line->m_moveGo->GetTransform().Position(), Vector3(0, 4, 0)), 0.01f);
    EXPECT_EQ(animator->m_bezierLineRunNum, 0);
}

// Two control objects make a straight line, not the origin; and the last step puts the object on the end, not a frame's
// way short of it.
TEST(BezierAnimator, ALineOfTwoPointsFliesStraightAndArrives) {
    Testing::TestClient client;
    const auto line = Arch();
    line->m_bezierCheckGOList.erase(line->m_bezierCheckGOList.begin() + 1);
    line->m_bezierAnimator->Play();
    client.Frames(15);
    EXPECT_LT(glm::distance(line->m_moveGo->GetTransform().Position(), Vector3(1, 0, 0)), 0.01f);
    client.Frames(20);
    EXPECT_LT(glm::distance(line->m_moveGo->GetTransform().Position(), Vector3(2, 0, 0)), 1e-4f);
    EXPECT_EQ(line->m_bezierAnimator->m_bezierLineRunNum, 0);
}

// A line's duration from a template that is no number, or none, ends the line where it ends, rather than running it for
// ever through positions that are no numbers.
TEST(BezierAnimator, ALineOfNoDurationEndsAtItsEnd) {
    Testing::TestClient client;
    for (const float duration : {std::numeric_limits<float>::quiet_NaN(), 0.0f, -1.0f}) {
        const auto line = Arch();
        line->m_totalTime = duration;
        line->m_bezierAnimator->Play({2, 0, 0});
        client.Frames(3);
        EXPECT_LT(glm::distance(line->m_moveGo->GetTransform().Position(), Vector3(2, 0, 0)), 0.01f) << duration;
        EXPECT_EQ(line->m_bezierAnimator->m_bezierLineRunNum, 0) << duration;
    }
}

// A line whose control object is missing stays stopped while the others run, and is not counted among those still
// running: the count comes to 0 once the others have ended, as it does at once when none can run.
TEST(BezierAnimator, ALineMissingAControlObjectIsNotWaitedFor) {
    Testing::TestClient client;
    const auto line = Arch();
    const auto animator = line->m_bezierAnimator;
    const auto broken = AlsoFlown(line);
    broken->m_bezierCheckGOList[1]->Destroy();
    client.Frames(1);
    animator->Play();
    EXPECT_EQ(animator->m_bezierLineRunNum, 1);
    client.Frames(35);
    EXPECT_LT(glm::distance(line->m_moveGo->GetTransform().Position(), Vector3(2, 0, 0)), 0.01f);
    EXPECT_FALSE(broken->IsRunning());
    EXPECT_EQ(animator->m_bezierLineRunNum, 0);

    animator->m_bezierLineCompList = {broken};
    animator->Play();
    EXPECT_EQ(animator->m_bezierLineRunNum, 0);
}

// Content carries every field of both components, the editing aids and the run-time state among them; a field that a
// component doesn't know fails the whole template. A play rebuilds what the template gave of the run-time state.
TEST(BezierAnimator, ATemplateMayCarryEveryFieldOfItsContent) {
    Testing::TestClient client;
    const auto line = Arch();
    const auto animator = line->m_bezierAnimator;
    using Record = Value::Record;
    using List = Value::List;
    const List rows{2, 0, 0, 5, 0, 2, 0, 6, 0, 0, 2, 7, 0, 0, 0, 1};
    Fields::Of(*animator).Assign(Record{{"m_targetOffset", List{2, 0, 0}},
                                        {"m_targetAssistPoint", Value()},
                                        {"m_realTargetOffset", List{0, 0, 0}},
                                        {"m_realTargetTran", Value()},
                                        {"m_progressValue", 0.5},
                                        {"m_timeScale", 1},
                                        {"m_delayTime", 0},
                                        {"m_autoStart", false},
                                        {"m_useInToolkitUI", false},
                                        {"m_bezierLineRunNum", 3},
                                        {"m_changeMatrix", rows}});
    Fields::Of(*line).Assign(Record{{"m_canRun", false},
                                    {"m_progressValue", 0.25},
                                    {"m_easeType", "Linear"},
                                    {"m_delayTime", 0},
                                    {"m_totalTime", 1},
                                    {"m_enableByComp", true},
                                    {"_bezierLinePointList", List{List{0, 0, 0}, List{1, 1, 1}}}});
    EXPECT_EQ(animator->m_bezierLineRunNum, 3);
    EXPECT_EQ(animator->m_changeMatrix[3], Vector4(5, 6, 7, 1)) << "read row by row: the last column moves";
    EXPECT_EQ(animator->m_changeMatrix[0], Vector4(2, 0, 0, 0));
    EXPECT_EQ(line->ProgressValue(), 0.25f);

    animator->Play();
    EXPECT_EQ(animator->m_changeMatrix, Matrix4(1)) << "no target of its own: the curve as authored";
    EXPECT_EQ(animator->m_bezierLineRunNum, 1);
    client.Frames(35);
    EXPECT_LT(glm::distance(line->m_moveGo->GetTransform().Position(), Vector3(2, 0, 0)), 0.01f);
}

// A line that a template leaves switched off is not flown, even when the template says that it runs: it neither takes
// its object to where no points of its own put it, nor ends the others' flight by ending first.
TEST(BezierAnimator, ALineSwitchedOffIsNotFlownWhateverItsTemplateSays) {
    Testing::TestClient client;
    const auto line = Arch();
    const auto animator = line->m_bezierAnimator;
    const auto off = AlsoFlown(line);
    Fields::Of(*off).Assign(Value::Record{{"m_canRun", true}, {"m_totalTime", 0.5}});
    off->SetEnabled(false);
    off->m_moveGo->GetTransform().SetPosition({7, 7, 7});
    animator->Play();
    EXPECT_EQ(animator->m_bezierLineRunNum, 1);
    client.Frames(35);
    EXPECT_LT(glm::distance(line->m_moveGo->GetTransform().Position(), Vector3(2, 0, 0)), 0.01f);
    EXPECT_EQ(off->m_moveGo->GetTransform().Position(), Vector3(7, 7, 7));
    EXPECT_FALSE(off->IsRunning());
}

// The common clock runs at the animator's time scale once its delay has passed, and each line starts after its own
// delay: at a scale of 2 and a delay of 1, a line of a second flies from 0.5 s to 1 s; a line delayed by half a second
// at a scale of 1 flies from 0.5 s to 1.5 s.
TEST(BezierAnimator, TheClockRunsScaledAfterTheAnimatorsDelayAndEachLineAfterItsOwn) {
    Testing::TestClient client;
    // The arch's x runs from 0 to 2 evenly with the progress.
    const auto along = [](const Handle<BezierLineComp>& line) { return line->m_moveGo->GetTransform().Position().x; };
    const auto fast = Arch();
    fast->m_bezierAnimator->SetTimeScale(2);
    fast->m_bezierAnimator->SetDelayTime(1);
    const auto late = Arch();
    late->m_delayTime = 0.5f;
    fast->m_bezierAnimator->Play();
    late->m_bezierAnimator->Play();
    client.Frames(12);  // 0.4 s
    EXPECT_EQ(along(fast), 0);
    EXPECT_EQ(along(late), 0);
    client.Frames(9);  // 0.7 s
    EXPECT_NEAR(along(fast), 2 * 0.4f, 0.01f);
    EXPECT_NEAR(along(late), 2 * 0.2f, 0.01f);
    client.Frames(11);  // 1.07 s
    EXPECT_EQ(fast->m_bezierAnimator->m_bezierLineRunNum, 0);
    EXPECT_NEAR(along(fast), 2, 1e-4f);
    EXPECT_NEAR(along(late), 2 * 0.567f, 0.01f);
}

// A target off the screen plane turns and stretches the curves by its place in that plane alone, so the end lands
// where the target stands in that plane, at any angle; and a time scale of 0 or less, or a negative delay, is not
// taken.
TEST(BezierAnimator, OnlyTheTargetsPlaceInTheScreenPlaneAndUsableSettingsCount) {
    Testing::TestClient client;
    for (const Vector3& target : {Vector3(0, 4, 3), Vector3(2, 2, 3), Vector3(-3, -1, -2), Vector3(1, 0, 5)}) {
        SCOPED_TRACE(testing::Message() << target.x << ", " << target.y << ", " << target.z);
        const auto line = Arch();
        const auto animator = line->m_bezierAnimator;
        animator->SetTimeScale(0);
        animator->SetTimeScale(-1);
        animator->SetDelayTime(-1);
        EXPECT_EQ(animator->m_timeScale, 1);
        EXPECT_EQ(animator->m_delayTime, 0);
        animator->Play(target);
        client.Frames(35);
        EXPECT_LT(glm::distance(line->m_moveGo->GetTransform().Position(), Vector3(target.x, target.y, 0)), 0.01f);
    }
}

// The curves are bent about the animator, wherever it stands: the target's offset and the control objects' are taken
// from it. Each line's progress follows its ease.
TEST(BezierAnimator, AnAnimatorAwayFromTheOriginBendsItsCurvesAboutItselfAndEachLineFollowsItsEase) {
    Testing::TestClient client;
    const Vector3 origin(5, 5, 0);
    const auto line = Arch();
    const auto animator = line->m_bezierAnimator;
    animator->GetTransform().SetPosition(origin);
    for (const auto& control : line->m_bezierCheckGOList)
        control->GetTransform().SetPosition(control->GetTransform().Position() + origin);
    line->m_easeType = Ease::QuadIn;
    animator->Play(origin + Vector3(0, 4, 0));
    client.Frames(15);
    // Half the time is a quarter of the way, where the turned arch stands at (-1.5, 1).
    EXPECT_LT(glm::distance(line->m_moveGo->GetTransform().Position(), origin + Vector3(-1.5f, 1, 0)), 0.02f);
    client.Frames(20);
    EXPECT_LT(glm::distance(line->m_moveGo->GetTransform().Position(), origin + Vector3(0, 4, 0)), 0.01f);
}

// A line eases with an overshoot, or an amplitude, of 1.70158 and the period that each ease takes by default: an
// elastic line swings wider than an elastic ease of amplitude 1, and a back one overshoots as any back ease does.
TEST(BezierAnimator, ALinesEaseSwingsWithItsOvershootOrAmplitude) {
    Testing::TestClient client;
    const struct {
        Ease ease;
        int frames;
        float progress;
    } cases[] = {{Ease::ElasticIn, 24, -0.42307f},
                 {Ease::ElasticOut, 6, 0.82693f},
                 {Ease::ElasticInOut, 18, 1.17632f},
                 {Ease::BackOut, 15, 1.0876975f}};
    for (const auto& [ease, frames, progress] : cases) {
        const auto line = Arch();
        line->m_easeType = ease;
        line->m_bezierAnimator->Play();
        client.Frames(frames);
        // The arch's x runs from 0 to 2 evenly with the progress.
        EXPECT_NEAR(line->m_moveGo->GetTransform().Position().x, 2 * progress, 2e-3f) << static_cast<int>(ease);
    }
}

// A play shows the moving objects of the enabled lines and runs only those, and forgets the trails of the last flight;
// a reset hides the moving objects of the lines that ask for it.
TEST(BezierAnimator, APlayShowsAndRunsTheEnabledLinesAndClearsTrailsAndAResetHidesWhatAsks) {
    Testing::TestClient client;
    const auto line = Arch();
    const auto animator = line->m_bezierAnimator;
    const auto off = AlsoFlown(line);
    off->SetEnabled(false);
    line->m_moveGo->GetTransform().SetParent(animator->GetTransform());
    const auto trail = line->m_moveGo->AddComponent<TrailRenderer>();
    line->m_moveGo->SetActive(false);
    animator->Play();
    EXPECT_TRUE(line->m_moveGo->ActiveSelf());
    EXPECT_EQ(animator->m_bezierLineRunNum, 1);
    client.Frames(35);
    EXPECT_EQ(off->m_moveGo->GetTransform().Position(), Vector3(0)) << "a disabled line flew";
    EXPECT_GT(trail->WorldBounds().extents.x, 0.4f) << "no trail to clear";
    animator->Play();
    EXPECT_FLOAT_EQ(trail->WorldBounds().extents.x, trail->width);

    line->m_enableByComp = true;
    off->m_enableByComp = false;
    animator->m_bezierLineCompList = {line, off};
    animator->ResetInfo();
    EXPECT_FALSE(line->m_moveGo->ActiveSelf());
    EXPECT_TRUE(off->m_moveGo->ActiveSelf());
}

// Enabled with its own start, an animator plays as it is shown.
TEST(BezierAnimator, AnAnimatorThatStartsOfItselfPlaysWhenItIsEnabled) {
    Testing::TestClient client;
    const auto line = Arch();
    const auto animator = line->m_bezierAnimator;
    animator->m_autoStart = true;
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    client.Frames(35);
    EXPECT_LT(glm::distance(line->m_moveGo->GetTransform().Position(), Vector3(2, 0, 0)), 0.01f);
}

// In the UI an animator undoes the scales of the UI root and of the stage that holds it, so that its curves keep their
// authored size on any screen.
TEST(BezierAnimator, InTheUIAnAnimatorUndoesTheScalesOfTheUIRootAndItsStage) {
    Testing::TestClient client;
    Gui::Root& root = Gui::Root::Instance();
    const Handle<Transform> stage = root.GetSceneObject()->GetTransform().Parent();
    ASSERT_TRUE(stage);
    const Vector3 stageScale = stage->LocalScale();
    const Vector2 rootScale = root.Scale();
    stage->SetLocalScale({0.01f, 0.01f, 1});
    root.SetScale({2, 2});
    const auto animator = SceneObject::Create()->AddComponent<BezierAnimator>();
    EXPECT_NEAR(animator->GetTransform().LocalScale().x, 50, 1e-3f);
    EXPECT_NEAR(animator->GetTransform().LocalScale().y, 50, 1e-3f);
    EXPECT_EQ(animator->GetTransform().LocalScale().z, 1);
    stage->SetLocalScale(stageScale);
    root.SetScale(rootScale);
}
