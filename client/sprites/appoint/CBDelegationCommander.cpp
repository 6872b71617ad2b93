/*
 * Runs the steps on a commander's follow object as one animation. `Init` finds the steps and
 * connects their handlers, so it has to come before a play. A play marks the live steps and begins
 * them; each that ends takes its mark off, and the last one off raises `onComplete`.
 */
#include "client/sprites/appoint/CBDelegationCommander.h"

#include "client/sprites/appoint/CBDelegationCommanderVisibleAnim.h"
#include "client/sprites/crowd/AnimSprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

void CBDelegationCommander::Init(Handle<SceneObject> go, std::shared_ptr<AnimSprite> sprite, std::string animName) {
    m_GO = go;
    m_AnimName = std::move(animName);
    if (!go) return;
    Transform& hud = SceneObject::Create("hud", go->GetTransform())->GetTransform();
    hud.SetLocalPosition(Vector3(0));
    hud.SetLocalScale(Vector3(0.02f));

    m_ListAnim = go->GetComponents<CBDelegationCommanderAnimBase>();
    if (m_ListAnim.empty()) m_ListAnim.push_back(go->AddComponent<CBDelegationCommanderVisibleAnim>());
    // Weak, since the steps keep this handler: a shared pointer in it would hold the commander
    // alive for as long as they do.
    const std::weak_ptr<CBDelegationCommander> self = SharedFrom(this);
    for (const Handle<CBDelegationCommanderAnimBase>& step : m_ListAnim) {
        step->SetAnimSprite(sprite);
        if (sprite) sprite->SetRefreshColor(true);
        step->_DoInit(sprite);
        step->onComplete = [self](Handle<CBDelegationCommanderAnimBase> ended) {
            if (const auto commander = self.lock()) commander->OnStepEnd(ended);
        };
    }
}

void CBDelegationCommander::Clear() {
    m_GO = nullptr;
    onComplete = {};
    m_ListAnimCompleteMark.clear();
    for (const auto& step : std::exchange(m_ListAnim, {})) {
        if (step) step->Clear();
    }
}

void CBDelegationCommander::PlayAnimation(bool forwards) {
    // Marks left over mean that a play is under way, so its `onComplete` is called before the new
    // one begins.
    if (!m_ListAnimCompleteMark.empty()) StopAnimation();
    m_ListAnimCompleteMark = m_ListAnim;
    // Steps that went with a follow object destroyed from outside never end: without one left, the play is over.
    std::erase_if(m_ListAnimCompleteMark, [](const auto& step) { return !step; });
    if (m_ListAnimCompleteMark.empty()) return StopAnimation();
    for (const auto& step : m_ListAnim) {
        if (step) step->Begin(forwards);
    }
}

void CBDelegationCommander::StopAnimation() {
    // Taken first, so that the steps ended here don't stop this again.
    for (const auto& step : std::exchange(m_ListAnimCompleteMark, {})) {
        if (step && step->isPlaying()) step->End();
    }
    // Called through a copy, because the handler may clear this commander and so empty
    // `onComplete` while it runs.
    if (const DelegateAnimationComplete handler = onComplete) handler(SharedFrom(this));
}

void CBDelegationCommander::OnStepEnd(const Handle<CBDelegationCommanderAnimBase>& step) {
    const auto mark = std::ranges::find(m_ListAnimCompleteMark, step);
    // A step ended by `StopAnimation` is no longer marked and stops here. With two steps, the
    // first to end by itself leaves one mark; the second leaves none, and the handler is called
    // once.
    if (mark == m_ListAnimCompleteMark.end()) return;
    m_ListAnimCompleteMark.erase(mark);
    if (m_ListAnimCompleteMark.empty()) StopAnimation();
}

}  // namespace GameFramework
