#include "client/world/badge/BadgeRotateStates.h"

#include <algorithm>
#include <cmath>

#include "client/world/badge/BadgeAnimatorManager.h"
#include "engine/base/Time.h"
#include "engine/gui/display/Stage.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

namespace {

constexpr float kJumpAngles = 30;
constexpr int kJumpTimes = 4;
constexpr float kSpeedStep = 0.5f;
constexpr float kSpinAngles = 720;
constexpr float kSlideScale = 0.3f;
constexpr float kStaticSeconds = 1;

/// The stage's own position is that of whichever finger moved last; the slide follows its own.
float TouchX(int finger) {
    return Gui::Stage::Instance().TouchPosition(finger).x;
}

}  // namespace

float BadgeRotateBase::AngleOf(const Transform& target) {
    const float y = std::fmod(target.LocalEulerAngles().y, 360.0f);
    return y < 0 ? y + 360 : y;
}

void BadgeRotateBase::Turn(Transform& target, float degrees) {
    target.Rotate({0, degrees, 0});
}

float BadgeRotateBase::StepToRest(float speed, float& progress, float total) {
    // The last step takes only what is left: a long frame, as after a stall, would otherwise carry the badge past rest,
    // where a locked one stays.
    const float step = std::clamp(Time::Delta() * speed, 0.0f, std::max(0.0f, total - progress));
    progress = step < total - progress ? progress + step : total;
    return step;
}

void BadgeRotateBase::SwitchTo(BadgeRotateState state) {
    if (m_BadgeStateManger) m_BadgeStateManger->SetBadgeState(state);
}

void SpinState::OnEnterState(BadgeAnimatorManager& manager) {
    BadgeRotateBase::OnEnterState(manager);
    m_TotalAngles = kSpinAngles;
    m_ProgressRotateAngles = 0;
}

void SpinState::OnUpdateState(Transform& target) {
    const float before = AngleOf(target);
    Turn(target, m_RotateAxis.y * Time::Delta() * m_RotateSpeed);
    float turned = std::abs(before - AngleOf(target));
    if (turned > 180) turned = 360 - turned;
    m_ProgressRotateAngles += turned;
    if (m_ProgressRotateAngles > m_TotalAngles) SwitchTo(BadgeRotateState::Jumping);
}

void JumpingState::OnEnterState(BadgeAnimatorManager& manager) {
    BadgeRotateBase::OnEnterState(manager);
    m_Direction = -1;
    m_JumpRotateSpeed = m_JumpHighRotateSpeed;
    m_JumpAngles = kJumpAngles;
    m_JumpingTimes = kJumpTimes;
}

void JumpingState::OnUpdateState(Transform& target) {
    if (m_JumpRotateSpeed > m_JumpLowRotateSpeed) m_JumpRotateSpeed -= kSpeedStep;
    Turn(target, m_Direction * Time::Delta() * m_JumpRotateSpeed);
    const float y = AngleOf(target);
    if (m_Direction > 0 && y >= m_JumpAngles && y < 180) {
        m_Direction = -1;
        --m_JumpingTimes;
    } else if (m_Direction < 0 && y > 180 && y <= 360 - m_JumpAngles) {
        m_Direction = 1;
        --m_JumpingTimes;
    }
}

void UnlockJumpState::OnUpdateState(Transform& target) {
    JumpingState::OnUpdateState(target);
    if (m_JumpingTimes <= 0) SwitchTo(BadgeRotateState::Restore1);
}

void SlidingState::OnEnterState(BadgeAnimatorManager& manager) {
    BadgeRotateBase::OnEnterState(manager);
    m_LastPos_X = TouchX(manager.SlidingFinger());
}

void SlidingState::OnUpdateState(Transform& target) {
    if (m_LastPos_X == -1) return;
    const float x = TouchX(m_BadgeStateManger->SlidingFinger());
    const float delta = (x - m_LastPos_X) * kSlideScale;
    m_LastPos_X = x;
    if (delta != 0) Turn(target, -delta * m_RotateSpeed);
}

void StaticState::OnEnterState(BadgeAnimatorManager& manager) {
    BadgeRotateBase::OnEnterState(manager);
    m_StaticTime = kStaticSeconds;
}

void StaticState::OnUpdateState(Transform&) {
    m_StaticTime -= Time::Delta();
    if (m_StaticTime <= 0) SwitchTo(BadgeRotateState::Restore1);
}

void Restore1State::OnEnterState(BadgeAnimatorManager& manager) {
    BadgeRotateBase::OnEnterState(manager);
    if (const auto target = manager.RotateTarget()) m_TotalAngles = AngleOf(*target);
    m_RestoreRotateSpeed = m_RestoreLowRotateSpeed;
    m_ProgressRotateAngles = 0;
}

void Restore1State::OnUpdateState(Transform& target) {
    if (m_RestoreRotateSpeed <= m_RestoreHighRotateSpeed) m_RestoreRotateSpeed += kSpeedStep;
    const float step = StepToRest(m_RestoreRotateSpeed, m_ProgressRotateAngles, m_TotalAngles);
    Turn(target, -step);
    if (m_ProgressRotateAngles >= m_TotalAngles) SwitchTo(BadgeRotateState::Spin);
}

void Restore2State::OnEnterState(BadgeAnimatorManager& manager) {
    BadgeRotateBase::OnEnterState(manager);
    const float y = manager.RotateTarget() ? AngleOf(*manager.RotateTarget()) : 0;
    m_ProgressRotateAngles = 0;
    if (y > 180) {
        m_TotalAngles = 360 - y;
        m_Direction = 1;
    } else {
        m_TotalAngles = y;
        m_Direction = -1;
    }
    m_RestoreRotateAngleSpeed = m_RestoreRotateTime > 0 ? m_TotalAngles / m_RestoreRotateTime : 0;
}

void Restore2State::OnUpdateState(Transform& target) {
    // A restore time of nothing (or no number) has no finite speed: the badge goes back in its first step, whatever
    // that frame's time, rather than at a speed taken from the frame it was told in, which may have had none.
    if (!(m_RestoreRotateTime > 0)) {
        Turn(target, m_Direction * m_TotalAngles);
        SwitchTo(BadgeRotateState::Static);
        return;
    }
    Turn(target, m_Direction * StepToRest(m_RestoreRotateAngleSpeed, m_ProgressRotateAngles, m_TotalAngles));
    // One that was told exactly at rest has nothing to turn, and rests at once.
    if (m_ProgressRotateAngles >= m_TotalAngles) SwitchTo(BadgeRotateState::Static);
}

}  // namespace GameFramework
