#include "client/framework/scriptapi/LuaEngineCompomentHelp.h"

#include <array>
#include <cmath>

#include "client/framework/events/LuaCall.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/scenes/battle/BattleEffectCurve.h"
#include "client/world/badge/BadgeAnimatorManager.h"
#include "engine/base/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkinnedRenderer.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/motion/TrailRenderer.h"
#include "engine/motion/Tween.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Value.h"

namespace GameFramework {

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace {

const ComponentClass<LuaEngineCompomentHelp> kRegistered;

constexpr float kEventReach = 0.03f;
constexpr float kDissolveEnd = 0.01f;
constexpr float kHeightScale = 10;
constexpr float kSpeedScale = 100;

/// A clip's name, the handler of its end event and the script event that the handler raises.
struct EndEvent {
    std::string_view capitalised, lower, handler;
    LuaEventConst event;
};

// The first three match their exact names only.
constexpr std::array<EndEvent, 9> kEndEvents{{
    {"Attack1", "", "onAnimationEndAttack1", LuaEventConst::BATTLE_ANIMATION_ATTACK1_END},
    {"Attack2", "", "onAnimationEndAttack2", LuaEventConst::BATTLE_ANIMATION_ATTACK2_END},
    {"Gethit", "", "onAnimationEndGethit", LuaEventConst::BATTLE_ANIMATION_GETHIT_END},
    {"Dead", "dead", "onAnimationEndDead", LuaEventConst::BATTLE_ANIMATION_DEAD_END},
    {"Cheer", "cheer", "onAnimationEndCheer", LuaEventConst::BATTLE_ANIMATION_CHEER_END},
    {"Fail", "fail", "onAnimationEndFail", LuaEventConst::BATTLE_ANIMATION_FAIL_END},
    {"Beat", "beat", "onAnimationEndBeat", LuaEventConst::BATTLE_ANIMATION_BEAT_END},
    {"Charge", "charge", "onAnimationEndCharge", LuaEventConst::BATTLE_ANIMATION_CHARGE_END},
    {"Throw", "throw", "onAnimationEndThrow", LuaEventConst::BATTLE_ANIMATION_THROW_END},
}};
constexpr std::string_view kActionHandler = "onAnimationEndAction";
constexpr std::string_view kTaggedHandler = "onAnimationEnd";

float Seconds() {
    return static_cast<float>(Time::Delta());
}

}  // namespace

Handle<Animator> LuaEngineCompomentHelp::Anim() {
    if (!m_anim) m_anim = GetComponentInChildren<Animator>();
    return m_anim;
}

std::shared_ptr<Material> LuaEngineCompomentHelp::MatClone() {
    if (!m_matClone || m_matClone->IsDestroyed()) {
        const auto skinned = GetComponentInChildren<SkinnedRenderer>();
        m_matClone = skinned ? skinned->OwnMaterial() : nullptr;
    }
    return m_matClone;
}

void LuaEngineCompomentHelp::SetAnimatorEnable(bool isShow) {
    if (!m_animatorsTaken) {
        m_anim_arry = GetComponentsInChildren<Animator>();
        m_animatorsTaken = true;
    }
    for (const auto& animator : m_anim_arry) {
        if (animator) animator->SetEnabled(isShow);
    }
}

void LuaEngineCompomentHelp::SetAnimatorTrigger(const std::string& animName) {
    if (const auto animator = Anim(); animator && !animName.empty()) animator->SetTrigger(animName);
}

void LuaEngineCompomentHelp::ResetAnimatorTrigger(const std::string& animName) {
    if (const auto animator = Anim(); animator && !animName.empty()) animator->ResetTrigger(animName);
}

void LuaEngineCompomentHelp::SetAnimatorBool(const std::string& animName, bool bl) {
    if (const auto animator = Anim(); animator && !animName.empty()) animator->SetBool(animName, bl);
}

void LuaEngineCompomentHelp::AnimatorPlay(const std::string& animName) {
    if (const auto animator = Anim(); animator && !animName.empty()) animator->Play(animName);
}

void LuaEngineCompomentHelp::AnimatorPlay(const std::string& animName, int layer, float normalizedTime) {
    if (const auto animator = Anim(); animator && !animName.empty()) animator->Play(animName, layer, normalizedTime);
}

void LuaEngineCompomentHelp::AnimatorPlaySpeed(const std::string& animName, float speed) {
    const auto animator = Anim();
    if (!animator) return;
    if (!animName.empty()) animator->Play(animName);
    animator->SetSpeed(speed);
}

void LuaEngineCompomentHelp::SetAnimatorProperty(bool play, const std::string& animName) {
    const auto animator = Anim();
    if (!animator) return;
    if (!animName.empty()) {
        animator->Play(animName);
    } else {
        animator->SetSpeed(play ? 1.0f : 0.0f);
    }
}

bool LuaEngineCompomentHelp::GetIsPlayAnimatorName(const std::string& animName) {
    const auto animator = Anim();
    return animator && animator->CurrentState().IsName(animName);
}

float LuaEngineCompomentHelp::GetAnimationClipLengthByName(const std::string& name) {
    const auto animator = Anim();
    if (!animator) return 0;
    for (const auto& clip : animator->Clips()) {
        if (clip && clip->Name() == name) return clip->Length();
    }
    return 0;
}

bool LuaEngineCompomentHelp::CheckClipHasAnimationEvent(const AnimationClip& clip, std::string_view functionName) {
    return std::ranges::any_of(clip.Events(), [&](const AnimationEvent& e) { return e.function == functionName; });
}

bool LuaEngineCompomentHelp::CheckClipHasAnimationEventByLuaTag(const AnimationClip& clip, std::string_view luaTag) {
    return std::ranges::any_of(clip.Events(),
                               [&](const AnimationEvent& e) { return AnimationEvent::TextOf(e.argument) == luaTag; });
}

void LuaEngineCompomentHelp::AddAnimationEvent() {
    const auto animator = Anim();
    if (!animator) return;
    for (const auto& clip : animator->Clips()) {
        if (!clip) continue;
        const std::string& name = clip->Name();
        const auto end = std::ranges::find_if(kEndEvents, [&](const EndEvent& e) {
            return name == e.capitalised || (!e.lower.empty() && name == e.lower);
        });
        if (end != kEndEvents.end()) {
            if (!CheckClipHasAnimationEvent(*clip, end->handler)) {
                clip->AddEvent({clip->Length(), std::string(end->handler), Value()});
            }
        } else if (name.find("Action") != std::string::npos || name.find("action") != std::string::npos) {
            if (!CheckClipHasAnimationEvent(*clip, kActionHandler)) {
                clip->AddEvent({clip->Length(), std::string(kActionHandler), Value(name)});
            }
        }
    }
}

void LuaEngineCompomentHelp::AddAnimationEventByClipName(const std::string& clipName, const std::string& luaTag) {
    const auto animator = Anim();
    if (!animator) return;
    for (const auto& clip : animator->Clips()) {
        if (clip && clip->Name() == clipName && !CheckClipHasAnimationEventByLuaTag(*clip, luaTag)) {
            clip->AddEvent({clip->Length(), std::string(kTaggedHandler), Value(luaTag)});
        }
    }
}

bool LuaEngineCompomentHelp::OnMessage(std::string_view method, const Value& argument) {
    const Handle<SceneObject> self(Owner());
    for (const EndEvent& end : kEndEvents) {
        if (method == end.handler) {
            Util::RaiseLuaEvent(end.event, self);
            return true;
        }
    }
    if (method == kActionHandler) {
        Util::RaiseLuaEvent(LuaEventConst::BATTLE_ANIMATION_ACTION_END, self, AnimationEvent::TextOf(argument));
        return true;
    }
    if (method == kTaggedHandler) {
        Util::RaiseLuaEvent(LuaEventConst::ANIMATIO_END_CALLBACK, self, AnimationEvent::TextOf(argument));
        return true;
    }
    return false;
}

void LuaEngineCompomentHelp::PlayEff(bool isPlay, Action callBack) {
    if (!m_particlesTaken) {
        m_particleSystemArr = GetComponentsInChildren<ParticleSystem>();
        m_particlesTaken = true;
    }
    m_playEffectCallBack = std::move(callBack);
    Owner().SetActive(true);
    for (const auto& system : m_particleSystemArr) {
        if (!system) continue;
        isPlay ? system->Play() : system->Stop();
    }
}

void LuaEngineCompomentHelp::CheckParticles() {
    if (!m_particlesTaken) return;
    const bool stopped = std::ranges::all_of(
        m_particleSystemArr, [](const Handle<ParticleSystem>& system) { return !system || system->IsStopped(); });
    if (stopped && m_playEffectCallBack) m_playEffectCallBack();
}

void LuaEngineCompomentHelp::SetMaterialProperty(const std::string& propertyName, float state) {
    if (const auto material = MatClone()) material->SetFloat(propertyName, state);
}

void LuaEngineCompomentHelp::SetMaterialColor(const std::string& propertyName, const Color& color) {
    if (const auto material = MatClone()) material->SetColor(propertyName, color);
}

void LuaEngineCompomentHelp::SetMaterialPropertyContinued(const std::string& propertyName, float, float end,
                                                          float time) {
    if (const auto material = MatClone()) {
        const PropertyId id(propertyName);
        const float from = material->GetFloat(id);
        const std::weak_ptr<Material> held = material;
        Tweens::Custom(Owner(), time, [held, id, from, end](float t) {
            if (const auto m = held.lock()) m->SetFloat(id, t == 1 ? end : from + (end - from) * t);
        }).OnComplete(Action(this, [this] { SetAnimatorProperty(true, {}); }));
    }
    PlayEff(true, nullptr);
}

void LuaEngineCompomentHelp::ShowThrowParabola(Handle<Transform> flyTransform, Handle<Transform> endTransform,
                                               const std::string& curveName, float flySpeed, int dataIndex) {
    m_time = 0;
    m_flyTransform = std::move(flyTransform);
    m_endTransform = std::move(endTransform);
    m_dataIndex = dataIndex;
    m_throwSpeed = flySpeed / kSpeedScale;
    ResourceLoader::ReadSimpleResSync<DataAsset>(
        nullptr, curveName,
        Delegate<void(std::shared_ptr<DataAsset>, int)>(this, [this](std::shared_ptr<DataAsset> asset, int) {
            const auto curve = std::dynamic_pointer_cast<BattleEffectCurve>(asset);
            if (curve) BeginThrow(curve->curve);
        }));
}

void LuaEngineCompomentHelp::BeginThrow(const Curve& curve) {
    if (!m_flyTransform || !m_endTransform) return;
    m_isDead = false;
    m_animationCurve = curve;
    const Vector3 start = m_flyTransform->Position(), end = m_endTransform->Position();
    const float distance = glm::distance(start, end);
    m_totalTime = m_throwSpeed > 0 ? distance / m_throwSpeed : 0;
    m_birthPos = start;
    m_birthEulerAngles = m_flyTransform->EulerAngles();
    m_currentLinePos = m_birthPos;
    m_moveDirection = end - m_birthPos;
    m_distanceRatio = glm::distance(Vector2(start.x, start.z), Vector2(end.x, end.z)) / kHeightScale;
    if (Math::SqrMagnitude(m_moveDirection) > 0) m_flyTransform->LookAt(end);
    m_trailRenderer = m_flyTransform->GetComponentInChildren<TrailRenderer>(true);
    if (m_trailRenderer) {
        m_trailRenderer->Clear();
        m_trailRenderer->SetEnabled(true);
    }
}

void LuaEngineCompomentHelp::StepThrow() {
    if (m_isDead) return;
    if (m_time >= m_totalTime || !m_flyTransform) {
        RemoveThrowParabola();
        return;
    }
    const float step = Seconds();
    m_time += step;
    if (Math::SqrMagnitude(m_moveDirection) > 0) {
        m_currentLinePos += Math::Normalize(m_moveDirection) * m_throwSpeed * step;
    }
    const float height = m_animationCurve.Evaluate(m_time / m_totalTime) * m_distanceRatio;
    const Vector3 point = m_currentLinePos + Vector3(0, height, 0);
    if (Math::SqrMagnitude(point - m_flyTransform->Position()) > 0) m_flyTransform->LookAt(point);
    m_flyTransform->SetPosition(point);
}

void LuaEngineCompomentHelp::RemoveThrowParabola() {
    m_isDead = true;
    // Taken first: a handler may start another throw, which must not be the one destroyed here.
    const Handle<Transform> thrown = std::exchange(m_flyTransform, nullptr);
    const Handle<TrailRenderer> trail = std::exchange(m_trailRenderer, nullptr);
    const Vector3 birthPos = m_birthPos, birthAngles = m_birthEulerAngles;
    Util::RaiseLuaEvent(LuaEventConst::BATTLE_EFFECT_THROW_PARABOLA_END, m_endTransform, m_dataIndex);
    if (trail) trail->SetEnabled(false);
    if (!thrown) return;
    thrown->SetPosition(birthPos);
    thrown->SetEulerAngles(birthAngles);
    thrown->Owner().Destroy();
}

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
    if (const auto manager = std::exchange(badgeAniMgr, nullptr)) manager->EndBadgeAnimatorMgr();
}

void LuaEngineCompomentHelp::OnUpdateRotate() {
    if (badgeAniMgr) badgeAniMgr->OnUpdate();
}

void LuaEngineCompomentHelp::GetDissolveMaterial() {
    if (m_DissolveMaterial && !m_DissolveMaterial->IsDestroyed()) return;
    const auto renderer = GetComponentInChildren<MeshRenderer>();
    if (!renderer || renderer->SharedMaterials().size() < 2) return;
    m_DissolveMaterial = renderer->OwnMaterials()[1];
}

void LuaEngineCompomentHelp::StartBadgeDissolve() {
    m_DissolveProgress = 0;
    m_DissolveStep = 1 / m_DissolveTotalTime;
    m_RemoveDissolve = -1;
    GetDissolveMaterial();
    m_IsDissolve = true;
}

void LuaEngineCompomentHelp::AddBadgeDissolveEvent(float dissolve, DissolveEvent dissolveEvent) {
    const bool known =
        std::ranges::any_of(m_DissolveEventDic, [&](const auto& entry) { return entry.first == dissolve; });
    if (!known) m_DissolveEventDic.emplace_back(dissolve, std::move(dissolveEvent));
}

void LuaEngineCompomentHelp::SetBadgeDissolveProgress(float dissolve) {
    GetDissolveMaterial();
    ChangeBadgeDissolveProgress(dissolve);
}

void LuaEngineCompomentHelp::ChangeBadgeDissolveProgress(float dissolve) {
    if (m_DissolveMaterial) m_DissolveMaterial->SetFloat(m_DissolveName, dissolve);
}

void LuaEngineCompomentHelp::StepDissolve() {
    if (!m_IsDissolve) return;
    m_DissolveProgress = std::min(m_DissolveProgress + m_DissolveStep * Seconds(), 1.0f);
    ChangeBadgeDissolveProgress(m_DissolveProgress);
    // A copy, since a callback may register more.
    const auto events = m_DissolveEventDic;
    for (const auto& [key, callback] : events) {
        if (std::abs(m_DissolveProgress - key) < kEventReach && key != m_RemoveDissolve) {
            m_RemoveDissolve = key;
            if (callback) callback();
        }
    }
    if (std::abs(m_DissolveProgress - 1) < kDissolveEnd) {
        m_DissolveEventDic.clear();
        m_IsDissolve = false;
    }
}

void LuaEngineCompomentHelp::OnUpdate() {
    if (badgeAniMgr) badgeAniMgr->OnUpdate();
    CheckParticles();
    StepThrow();
    StepDissolve();
}

}  // namespace GameFramework
