// The alliance badge's showcase: its turning states and its dissolve.

#include <algorithm>
#include <cmath>

#include "client/framework/scriptapi/LuaEngineCompomentHelp.h"
#include "client/world/badge/BadgeAnimatorManager.h"
#include "engine/base/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

// How far ahead of its value an event may be told: one registered at 0.5 is due once the progress
// is above 0.47.
constexpr float kEventReach = 0.03f;
constexpr float kDissolveEnd = 0.01f;

}  // namespace

// The manager is made on first use and shared with StartLockBadgeAnimator, so both act on one
// badge state until EndRotate drops it.
void LuaEngineCompomentHelp::StartUnlockBadgeAnimator() {
    if (!badgeAniMgr) badgeAniMgr = std::make_shared<BadgeAnimatorManager>(Handle<Transform>(GetTransform()));
    badgeAniMgr->StartUnlockBadgeAnimator();
}

void LuaEngineCompomentHelp::StartLockBadgeAnimator(float restoreTime) {
    if (!badgeAniMgr) badgeAniMgr = std::make_shared<BadgeAnimatorManager>(Handle<Transform>(GetTransform()));
    badgeAniMgr->StartLockBadgeAnimator(restoreTime);
}

void LuaEngineCompomentHelp::LockBadgeJumpintToRestore2() {
    if (badgeAniMgr) badgeAniMgr->LockBadgeJumpintToRestore2();
}

void LuaEngineCompomentHelp::EndRotate() {
    // The member is emptied before the call, while the local pointer keeps the manager alive
    // through it. A later start makes a new manager.
    if (const auto manager = std::exchange(badgeAniMgr, nullptr)) manager->EndBadgeAnimatorMgr();
}

void LuaEngineCompomentHelp::OnUpdateRotate() {
    if (badgeAniMgr) badgeAniMgr->OnUpdate();
}

void LuaEngineCompomentHelp::GetDissolveMaterial() {
    if (m_DissolveMaterial && !m_DissolveMaterial->IsDestroyed()) return;
    const auto renderer = GetComponentInChildren<MeshRenderer>();
    // The dissolve uses the second material, so a renderer with fewer than two is passed over; the
    // check must come before the index below.
    if (!renderer || renderer->SharedMaterials().size() < 2) return;
    m_DissolveMaterial = renderer->OwnMaterials()[1];
}

// Rewinds the progress and forgets which events were told, but keeps the registered ones, so they
// can be added before the start. With a total of 2.5 seconds the step is 0.4 per second. Lacking a
// material, the progress and its events still run.
void LuaEngineCompomentHelp::StartBadgeDissolve() {
    m_DissolveProgress = 0;
    m_DissolveStep = 1 / m_DissolveTotalTime;
    m_RemoveDissolve = -1;
    m_DissolveTold.clear();
    GetDissolveMaterial();
    m_IsDissolve = true;
}

void LuaEngineCompomentHelp::AddBadgeDissolveEvent(float dissolve, DissolveEvent dissolveEvent) {
    const bool known =
        std::ranges::any_of(m_DissolveEventDic, [&](const auto& entry) { return entry.first == dissolve; });
    if (!known) m_DissolveEventDic.emplace_back(dissolve, std::move(dissolveEvent));
}

// Writes to the material only and leaves m_DissolveProgress alone, so a running dissolve
// overwrites the value at its next step.
void LuaEngineCompomentHelp::SetBadgeDissolveProgress(float dissolve) {
    GetDissolveMaterial();
    ChangeBadgeDissolveProgress(dissolve);
}

void LuaEngineCompomentHelp::ChangeBadgeDissolveProgress(float dissolve) {
    if (m_DissolveMaterial) m_DissolveMaterial->SetFloat(m_DissolveName, dissolve);
}

void LuaEngineCompomentHelp::StepDissolve() {
    if (!m_IsDissolve) return;
    // The limit matters on a slow frame: 0.95 plus 0.4 * 0.2 seconds would be 1.03.
    m_DissolveProgress = std::min(m_DissolveProgress + m_DissolveStep * Time::Delta(), 1.0f);
    ChangeBadgeDissolveProgress(m_DissolveProgress);
    // A copy, since a callback may register more.
    const auto events = m_DissolveEventDic;
    for (const auto& [key, callback] : events) {
        // Within reach of its value, or past it, as a slow frame may carry the progress; and only once, though two
        // values closer than twice the reach would otherwise take turns.
        const bool reached = std::abs(m_DissolveProgress - key) < kEventReach || m_DissolveProgress >= key;
        if (!reached || std::ranges::find(m_DissolveTold, key) != m_DissolveTold.end()) continue;
        // Recorded before the callback, which may call StartBadgeDissolve: that clears the list,
        // and an entry added afterwards would silence this event in the new dissolve.
        m_DissolveTold.push_back(key);
        m_RemoveDissolve = key;
        if (callback) callback();
    }
    // An event registered at 1 has been told by now, since its reach of 0.03 is wider than this
    // margin of 0.01. The registrations are dropped here, so the next dissolve needs its own.
    if (std::abs(m_DissolveProgress - 1) < kDissolveEnd) {
        m_DissolveEventDic.clear();
        m_IsDissolve = false;
    }
}

}  // namespace GameFramework
