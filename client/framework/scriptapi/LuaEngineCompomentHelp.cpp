/*
 * Carries script calls to the animators, particle systems and material found under the component's
 * object, and carries clip ends back as script events. The way back has two halves: an event is
 * planted at the end of a clip, and its function name later arrives in OnMessage, which raises the
 * script event with the owner as argument. What a lookup finds is cached, so later calls work on
 * the same objects. OnUpdate drives what runs over time: the badge, the particle callback, the
 * throw and the dissolve.
 */
#include "client/framework/scriptapi/LuaEngineCompomentHelp.h"

#include <array>

#include "client/framework/events/LuaCall.h"
#include "client/world/badge/BadgeAnimatorManager.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/SkinnedRenderer.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/motion/Tween.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Value.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<LuaEngineCompomentHelp> kRegistered;

/// A clip's name, the handler of its end event and the script event that the handler raises.
struct EndEvent {
    // The views refer to string literals, which live as long as the program. An empty lower marks
    // an entry without a second spelling.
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
// Shared by the clips with "Action" or "action" in their names, so the event's argument has to
// tell them apart.
constexpr std::string_view kActionHandler = "onAnimationEndAction";
constexpr std::string_view kTaggedHandler = "onAnimationEnd";

}  // namespace

// A failed lookup is not remembered: while the handle tests false, each call searches again.
// Callers must expect an empty handle.
Handle<Animator> LuaEngineCompomentHelp::Anim() {
    if (!m_anim) m_anim = GetComponentInChildren<Animator>();
    return m_anim;
}

// Null is a normal result here, meaning that no skinned renderer was found, and callers test for
// it. A destroyed material is replaced by a fresh lookup instead of being handed out.
std::shared_ptr<Material> LuaEngineCompomentHelp::MatClone() {
    if (!m_matClone || m_matClone->IsDestroyed()) {
        const auto skinned = GetComponentInChildren<SkinnedRenderer>();
        m_matClone = skinned ? skinned->OwnMaterial() : nullptr;
    }
    return m_matClone;
}

void LuaEngineCompomentHelp::SetAnimatorEnable(bool isShow) {
    // The flag is separate from the list because an empty list is a valid result and must not
    // cause a new search on each call. Animators added after the first call are not reached.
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

// The speed belongs to the animator and not to the played state, so it also holds for later
// animations until it is set again. An empty name changes the speed alone.
void LuaEngineCompomentHelp::AnimatorPlaySpeed(const std::string& animName, float speed) {
    const auto animator = Anim();
    if (!animator) return;
    if (!animName.empty()) animator->Play(animName);
    animator->SetSpeed(speed);
}

void LuaEngineCompomentHelp::SetAnimatorProperty(bool play, const std::string& animName) {
    const auto animator = Anim();
    if (!animator) return;
    // A name takes precedence: `play` is then ignored and the speed stays as it was. Without one,
    // false freezes the animator at speed 0, and true sets speed 1, replacing any speed left by
    // AnimatorPlaySpeed.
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

// Returns 0 both without an animator and without a clip of that name; among clips of the same name
// the first counts. The animator's speed is not included: a clip of 3 seconds gives 3 even when it
// plays at speed 2.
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

// Compares the text of the argument alone; the event's function plays no part.
bool LuaEngineCompomentHelp::CheckClipHasAnimationEventByLuaTag(const AnimationClip& clip, std::string_view luaTag) {
    return std::ranges::any_of(clip.Events(),
                               [&](const AnimationEvent& e) { return AnimationEvent::TextOf(e.argument) == luaTag; });
}

// Clips are shared between objects, so each is checked for its handler before an event is added;
// without that, a second object using the clip would make its end be told twice. A clip "Dead" of
// 1.2 seconds gets onAnimationEndDead at 1.2.
void LuaEngineCompomentHelp::AddAnimationEvent() {
    const auto animator = Anim();
    if (!animator) return;
    for (const auto& clip : animator->Clips()) {
        if (!clip) continue;
        const std::string& name = clip->Name();
        const auto end = std::ranges::find_if(kEndEvents, [&](const EndEvent& e) {
            // The test for an empty lower keeps a nameless clip from matching the entries that
            // have no second spelling.
            return name == e.capitalised || (!e.lower.empty() && name == e.lower);
        });
        if (end != kEndEvents.end()) {
            if (!CheckClipHasAnimationEvent(*clip, end->handler)) {
                clip->AddEvent({clip->Length(), std::string(end->handler), Value()});
            }
        } else if (name.find("Action") != std::string::npos || name.find("action") != std::string::npos) {
            // The clip's name travels as the argument: "SkillAction2" is no table entry, so its
            // end arrives at the common handler with the text "SkillAction2".
            if (!CheckClipHasAnimationEvent(*clip, kActionHandler)) {
                clip->AddEvent({clip->Length(), std::string(kActionHandler), Value(name)});
            }
        }
    }
}

// The check is by tag, so one clip can carry several tags, each with its own event at the clip's
// end, while repeating a tag adds nothing. Every clip with the name is handled, not just the
// first.
void LuaEngineCompomentHelp::AddAnimationEventByClipName(const std::string& clipName, const std::string& luaTag) {
    const auto animator = Anim();
    if (!animator) return;
    for (const auto& clip : animator->Clips()) {
        if (clip && clip->Name() == clipName && !CheckClipHasAnimationEventByLuaTag(*clip, luaTag)) {
            clip->AddEvent({clip->Length(), std::string(kTaggedHandler), Value(luaTag)});
        }
    }
}

// Returns true when the method was one of the end handlers, and false for any other. The
// comparisons must stay exact, since "onAnimationEnd" is also the beginning of all the other
// handler names.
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
    // Replaces the callback of the previous call, so null silences it. The new one is not called
    // here but from CheckParticles.
    m_playEffectCallBack = std::move(callBack);
    Owner().SetActive(true);
    for (const auto& system : m_particleSystemArr) {
        if (!system) continue;
        isPlay ? system->Play() : system->Stop();
    }
}

// Destroyed systems count as stopped, and so does an empty list: on an object without particle
// systems the callback runs from the next check on.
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

// Without a material the tween is skipped, and the animator's speed with it, but the particles
// still play.
void LuaEngineCompomentHelp::SetMaterialPropertyContinued(const std::string& propertyName, float, float end,
                                                          float time) {
    if (const auto material = MatClone()) {
        const PropertyId id(propertyName);
        const float from = material->GetFloat(id);
        // Held weakly, so that the running tween does not keep the material alive; once it is
        // gone, the remaining steps do nothing.
        const std::weak_ptr<Material> held = material;
        Tweens::Custom(Owner(), time, [held, id, from, end](float t) {
            // From 0.2 to 1, t = 0.5 gives 0.6. The last step writes `end` itself, so rounding
            // cannot leave the value slightly off.
            if (const auto m = held.lock()) m->SetFloat(id, t == 1 ? end : from + (end - from) * t);
        }).OnComplete(Action(this, [this] { SetAnimatorProperty(true, {}); }));
    }
    // Starts the particles at once, alongside the tween, and drops any callback that an earlier
    // PlayEff left.
    PlayEff(true, nullptr);
}

// The throw and the dissolve return at once while idle, and the particle check does so until
// PlayEff has first run.
void LuaEngineCompomentHelp::OnUpdate() {
    if (badgeAniMgr) badgeAniMgr->OnUpdate();
    CheckParticles();
    StepThrow();
    StepDissolve();
}

}  // namespace GameFramework
