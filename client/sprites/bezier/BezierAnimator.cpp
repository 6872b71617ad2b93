#include "client/sprites/bezier/BezierAnimator.h"

#include "engine/base/Time.h"
#include "engine/gui/widgets/Root.h"
#include "engine/motion/TrailRenderer.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

using namespace Engine;

namespace {
const ComponentClass<BezierAnimator> kRegistered;
}

void BezierAnimator::Reflect(Fields& fields) {
    fields("m_targetOffset", m_targetOffset);
    fields("m_targetAssistPoint", m_targetAssistPoint);
    fields("m_realTargetOffset", m_realTargetOffset);
    fields("m_realTargetTran", m_realTargetTran);
    fields("m_bezierLineCompList", m_bezierLineCompList);
    fields("m_progressValue", m_progressValue);
    fields("m_timeScale", m_timeScale);
    fields("m_delayTime", m_delayTime);
    fields("m_autoStart", m_autoStart);
    fields("m_useInToolkitUI", m_useInToolkitUI);
    fields("m_bezierLineRunNum", m_bezierLineRunNum);
    fields("m_changeMatrix", m_changeMatrix);
}

void BezierAnimator::Play() {
    Restart();
    for (const auto& trail : GetComponentsInChildren<TrailRenderer>()) trail->Clear();
}

void BezierAnimator::Play(const Vector3& target) {
    m_realTargetOffset = target - GetTransform().Position();
    Play();
}

void BezierAnimator::Restart() {
    m_timer = m_progressValue = 0;
    m_canRun = true;
    Rebuild();
}

void BezierAnimator::ResetInfo() {
    for (const auto& line : std::vector(m_bezierLineCompList)) {
        if (line) line->ResetInfo();
    }
}

void BezierAnimator::Rebuild() {
    m_bezierLineRunNum = 0;
    m_changeMatrix = Matrix4(1.0f);
    if (m_realTargetOffset != Vector3(0)) BuildChangeMatrix();
    for (const auto& line : std::vector(m_bezierLineCompList)) {
        if (!line) continue;
        // One switched off is not flown, though its template may say that it runs: the clock would otherwise take its
        // object along points that it never built, and its end would end the others' flight.
        if (!line->Enabled()) {
            line->Stop();
            continue;
        }
        line->ReBuild();
        // The count is of the lines still running: one that a missing control object keeps stopped never ends, and
        // counted, it would keep the count above 0, and the animator running, for good.
        if (line->IsRunning()) ++m_bezierLineRunNum;
    }
    if (m_bezierLineRunNum == 0) m_canRun = false;
}

void BezierAnimator::BuildChangeMatrix() {
    const float authored = glm::length(Vector2(m_targetOffset));
    if (authored == 0) return;
    // The turn is about z, so it is measured in the screen plane as the stretch is: an angle between the whole offsets
    // would turn the end past a target that stands off that plane.
    const Vector3 from(Vector2(m_targetOffset), 0);
    const Vector3 to(Vector2(m_realTargetOffset), 0);
    const float angle = Math::SignedAngle(from, to, Math::kForward);
    const float scale = glm::length(Vector2(m_realTargetOffset)) / authored;
    m_changeMatrix = Math::Compose(Vector3(0), Math::AngleAxis(angle, Math::kForward), Vector3(scale));
}

void BezierAnimator::OnBezierLineFinish() {
    if (--m_bezierLineRunNum <= 0) m_canRun = false;
}

void BezierAnimator::SetTimeScale(float scale) {
    if (scale > 0) m_timeScale = scale;
}

void BezierAnimator::SetDelayTime(float seconds) {
    if (seconds >= 0) m_delayTime = seconds;
}

void BezierAnimator::OnEnable() {
    if (m_useInToolkitUI && Gui::Root::Exists()) {
        const Gui::Root& root = Gui::Root::Instance();
        const Handle<Transform> stage = root.GetSceneObject()->GetTransform().Parent();
        const float scale = 1 / (stage ? stage->LocalScale().x : 1) / root.Scale().x;
        GetTransform().SetLocalScale({scale, scale, 1});
    }
    if (m_autoStart) Restart();
}

void BezierAnimator::OnUpdate() {
    if (!m_canRun) return;
    m_timer += Time::Delta();
    const float time = std::max(0.0f, m_timer * m_timeScale - m_delayTime);
    for (const auto& line : m_bezierLineCompList) {
        if (line) line->Run(time);
    }
}

}  // namespace GameFramework
