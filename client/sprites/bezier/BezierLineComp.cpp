#include "client/sprites/bezier/BezierLineComp.h"

#include "client/sprites/bezier/BezierAnimator.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

using namespace Engine;

namespace {
const ComponentClass<BezierLineComp> kRegistered;
/// How far a line's back eases overshoot and its elastic ones swing, each in its own period, as content expects.
constexpr float kOvershootOrAmplitude = 1.70158f;
}  // namespace

void BezierLineComp::Reflect(Fields& fields) {
    fields("m_bezierCheckGOList", m_bezierCheckGOList);
    fields("m_moveGo", m_moveGo);
    fields("m_canRun", m_canRun);
    fields("m_bezierAnimator", m_bezierAnimator);
    fields("m_progressValue", m_progressValue);
    fields("m_easeType", m_easeType, kEaseNames);
    fields("m_delayTime", m_delayTime);
    fields("m_totalTime", m_totalTime);
    fields("m_enableByComp", m_enableByComp);
    fields("_bezierLinePointList", m_points);
}

void BezierLineComp::ReBuild() {
    m_canRun = false;
    m_points.clear();
    if (!m_bezierAnimator || m_bezierCheckGOList.size() < 2) return;
    const Vector3 origin = m_bezierAnimator->GetTransform().Position();
    for (const auto& control : m_bezierCheckGOList) {
        if (!control) return;
        const Vector3 offset = control->GetTransform().Position() - origin;
        m_points.push_back(Math::TransformVector(m_bezierAnimator->m_changeMatrix, offset) + origin);
    }
    m_canRun = true;
    if (m_moveGo) m_moveGo->SetActive(true);
}

void BezierLineComp::Run(float time) {
    if (!m_canRun) return;
    const float elapsed = std::max(0.0f, time - m_delayTime);
    // A duration that is no number, from a template, ends the line as one of 0 does.
    const bool ended = !(elapsed < m_totalTime);
    // The last step places the object on the curve's end before the line stops: otherwise it would stay where the
    // frame before left it, short of the end by up to a frame's way, and a flight would never quite arrive.
    SetProgressValue(Eased(m_easeType, ended ? 1 : elapsed / m_totalTime, kOvershootOrAmplitude, 0));
    if (!ended) return;
    m_canRun = false;
    if (m_bezierAnimator) m_bezierAnimator->OnBezierLineFinish();
}

void BezierLineComp::ResetInfo() {
    if (m_enableByComp && m_moveGo) m_moveGo->SetActive(false);
}

void BezierLineComp::SetProgressValue(float progress) {
    m_progressValue = progress;
    if (m_canRun && m_moveGo) m_moveGo->GetTransform().SetPosition(GetPositionByProgress(progress));
}

// Of degree one less than the points: two make the straight line between them, where fewer than three might have been
// taken for no curve and put the object at the origin. A line of two is accepted at its start, so it flies.
Vector3 BezierLineComp::GetPositionByProgress(float t) const {
    const int degree = static_cast<int>(m_points.size()) - 1;
    Vector3 point(0);
    double binomial = 1;
    for (int k = 0; k <= degree; ++k) {
        point += static_cast<float>(binomial * std::pow(1 - t, degree - k) * std::pow(t, k)) * m_points[k];
        binomial = binomial * (degree - k) / (k + 1);
    }
    return point;
}

}  // namespace GameFramework
