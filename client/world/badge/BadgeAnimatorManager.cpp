/*
 * Runs a badge showcase as a state machine. A start call fills the pool with that showcase's
 * states and enters Jumping. OnUpdate then passes each frame to the current state, which may call
 * back into SetBadgeState to move on. Stage touches are heard only in an unlocked showcase, where
 * they switch between Sliding and Static.
 */
#include "client/world/badge/BadgeAnimatorManager.h"

#include "engine/gui/EventDispatcher.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/Widget.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

namespace {

// Degrees a second. The wobble slows from 30 to 8 by 0.5 a frame, so over 44 frames; two turns of
// spin at 30 take about 24 seconds.
constexpr float kLowSpeed = 8, kHighSpeed = 30, kSpinSpeed = 30;

}  // namespace

// The flag changes only along with the handlers, so a repeated call adds no second pair.
void BadgeAnimatorManager::Subscribe(bool on) {
    if (on == m_subscribed || !Gui::Stage::Exists()) return;
    m_subscribed = on;
    Gui::Stage& stage = Gui::Stage::Instance();
    if (on) {
        stage.On(Gui::EventType::TouchBegin).Add(this, &BadgeAnimatorManager::OnTouchBegin);
        stage.On(Gui::EventType::TouchEnd).Add(this, &BadgeAnimatorManager::OnTouchEnd);
    } else {
        stage.On(Gui::EventType::TouchBegin).Remove(this, &BadgeAnimatorManager::OnTouchBegin);
        stage.On(Gui::EventType::TouchEnd).Remove(this, &BadgeAnimatorManager::OnTouchEnd);
    }
}

void BadgeAnimatorManager::StartUnlockBadgeAnimator() {
    EndBadgeAnimatorMgr();
    Subscribe(true);
    BadgeStatePool.clear();
    // This pointed into the pool just cleared; left set, SetBadgeState would call OnEndState on a
    // destroyed state.
    m_BadgeState = nullptr;
    BadgeStatePool[BadgeRotateState::Sliding] = std::make_unique<SlidingState>();
    BadgeStatePool[BadgeRotateState::Jumping] = std::make_unique<UnlockJumpState>(kLowSpeed, kHighSpeed);
    BadgeStatePool[BadgeRotateState::Spin] = std::make_unique<SpinState>(kSpinSpeed);
    BadgeStatePool[BadgeRotateState::Static] = std::make_unique<StaticState>();
    BadgeStatePool[BadgeRotateState::Restore1] = std::make_unique<Restore1State>(kLowSpeed, kHighSpeed);
    SetBadgeState(BadgeRotateState::Jumping);
    m_IsRotate = true;
}

// No state here leaves Jumping by itself: the wobble lasts until LockBadgeJumpintToRestore2 is
// called.
void BadgeAnimatorManager::StartLockBadgeAnimator(float restoreTime) {
    EndBadgeAnimatorMgr();
    BadgeStatePool.clear();
    m_BadgeState = nullptr;
    BadgeStatePool[BadgeRotateState::Jumping] = std::make_unique<JumpingState>(kLowSpeed, kHighSpeed);
    BadgeStatePool[BadgeRotateState::Restore2] = std::make_unique<Restore2State>(restoreTime);
    // The locked badge's rest: a state that does nothing.
    BadgeStatePool[BadgeRotateState::Static] = std::make_unique<BadgeRotateBase>();
    SetBadgeState(BadgeRotateState::Jumping);
    m_IsRotate = true;
}

void BadgeAnimatorManager::EndBadgeAnimatorMgr() {
    Subscribe(false);
    m_IsRotate = false;
    // A slide cut short is over: its finger's end will not be heard.
    m_IsSliding = false;
    m_slidingFinger = -1;
}

// A locked badge at rest reports None, as its Static entry is a plain BadgeRotateBase.
BadgeRotateState BadgeAnimatorManager::BadgeState() const {
    return m_BadgeState ? m_BadgeState->State() : BadgeRotateState::Spin;
}

// Entering the current state again restarts it. A state may call this from its own update, since
// the pool keeps it alive.
void BadgeAnimatorManager::SetBadgeState(BadgeRotateState state) {
    const auto next = BadgeStatePool.find(state);
    if (next == BadgeStatePool.end()) return;
    if (m_BadgeState) m_BadgeState->OnEndState();
    m_BadgeState = next->second.get();
    m_BadgeState->OnEnterState(*this);
}

void BadgeAnimatorManager::OnUpdate() {
    if (m_IsRotate && m_BadgeState && m_RotateTarget) m_BadgeState->OnUpdateState(*m_RotateTarget);
}

void BadgeAnimatorManager::OnTouchBegin(Gui::EventContext& context) {
    if (!m_IsRotate || m_IsSliding || !Gui::Stage::Exists()) return;
    const Gui::Stage& stage = Gui::Stage::Instance();
    const auto target = stage.IsTouchOnUI() ? stage.TouchTarget() : nullptr;
    const auto owner = target ? target->Owner() : nullptr;
    if (!owner || owner->Name() != SlidingRect) return;
    m_IsSliding = true;
    // Set before the switch, because SlidingState reads this finger's position on entry.
    m_slidingFinger = context.input.touchId;
    SetBadgeState(BadgeRotateState::Sliding);
}

void BadgeAnimatorManager::OnTouchEnd(Gui::EventContext& context) {
    if (!m_IsRotate || !m_IsSliding || context.input.touchId != m_slidingFinger) return;
    m_IsSliding = false;
    m_slidingFinger = -1;
    // Static waits a second, then leads through Restore1 back to Spin.
    SetBadgeState(BadgeRotateState::Static);
}

}  // namespace GameFramework
