#include <limits>

#include <gtest/gtest.h>

#include "client/sprites/bezier/BezierAnimator.h"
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
