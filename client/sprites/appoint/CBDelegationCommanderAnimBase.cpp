/*
 * Drives one step: `Begin` sets the direction, each update passes signed time to
 * `_DoProcessUpdate`, and a true result leads to `End`, which tells the handler.
 */
#include "client/sprites/appoint/CBDelegationCommanderAnimBase.h"

#include "client/sprites/crowd/AnimSprite.h"
#include "engine/base/Time.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

using namespace Engine;

namespace {
const ComponentClass<CBDelegationCommanderAnimBase> kRegistered;
}

void CBDelegationCommanderAnimBase::Reflect(Fields& fields) {
    fields("m_AnimationSpeed", m_AnimationSpeed);
}

void CBDelegationCommanderAnimBase::Begin(bool forwards) {
    m_IsPlaying = true;
    m_IsPlayForwards = forwards;
    _DoBegin();
}

void CBDelegationCommanderAnimBase::End() {
    // The flag falls before the calls below, so an `End` made from within them returns at once and
    // the handler isn't called twice.
    if (!std::exchange(m_IsPlaying, false)) return;
    _DoEnd();
    // The handler may clear this step, and with it the handler.
    if (const DelegateAnimationComplete handler = onComplete) handler(Handle(this));
}

void CBDelegationCommanderAnimBase::Clear() {
    _DoClear();
    if (m_AnimSprite) m_AnimSprite->SetRefreshColor(false);
    m_AnimSprite.reset();
    onComplete = {};
    m_IsPlaying = false;
}

void CBDelegationCommanderAnimBase::OnUpdate() {
    if (!m_IsPlaying) return;
    // At a speed of 0.5, a frame of 0.02 seconds gives 0.01 forwards and -0.01 backwards.
    const float delta = Time::Delta() * m_AnimationSpeed * (m_IsPlayForwards ? 1.0f : -1.0f);
    if (_DoProcessUpdate(delta)) End();
}

}  // namespace GameFramework
