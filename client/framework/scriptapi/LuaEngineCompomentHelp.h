#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/framework/events/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Curve.h"
#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Animator;
class AnimationClip;
class Material;
class ParticleSystem;
class TrailRenderer;
}  // namespace Engine

namespace GameFramework {

class BadgeAnimatorManager;

/// Lets the scripts drive the animators, particles and materials of a battle, show or badge object without knowing
/// its components: clip ends, a curved throw onto a target and the badge's turning and dissolve come back as script
/// events. The engine objects are looked up when first needed and kept. Main thread only.
///
/// Spread over LuaEngineCompomentHelp.cpp, LuaEngineCompomentHelpBadge.cpp (the badge), LuaEngineCompomentHelpThrow.cpp
/// (thrown effects).
class LuaEngineCompomentHelp : public Engine::ScriptComponent {
public:
    using DissolveEvent = Action;

    // Animator: each acts on the first active animator found.
    void SetAnimatorEnable(bool isShow);
    void SetAnimatorTrigger(const std::string& animName);
    void ResetAnimatorTrigger(const std::string& animName);
    void SetAnimatorBool(const std::string& animName, bool bl);
    void AnimatorPlay(const std::string& animName);
    void AnimatorPlay(const std::string& animName, int layer, float normalizedTime);
    void AnimatorPlaySpeed(const std::string& animName, float speed);
    void SetAnimatorProperty(bool play, const std::string& animName);
    bool GetIsPlayAnimatorName(const std::string& animName);
    float GetAnimationClipLengthByName(const std::string& name);

    // End-of-clip events, added once to the shared clips.
    void AddAnimationEvent();
    void AddAnimationEventByClipName(const std::string& clipName, const std::string& luaTag);
    static bool CheckClipHasAnimationEvent(const Engine::AnimationClip& clip, std::string_view functionName);
    static bool CheckClipHasAnimationEventByLuaTag(const Engine::AnimationClip& clip, std::string_view luaTag);

    /// The callback is called on every frame on which all the particle systems have stopped.
    void PlayEff(bool isPlay, Action callBack);

    void SetMaterialProperty(const std::string& propertyName, float state);
    void SetMaterialColor(const std::string& propertyName, const Engine::Color& color);
    /// `start` is not used: the tween goes from the current value.
    void SetMaterialPropertyContinued(const std::string& propertyName, float start, float end, float time);

    /// Throws `flyTransform` onto `endTransform` along the height curve of the asset `curveName`; its landing raises
    /// event 71 with the target and `dataIndex`, and destroys the thrown object.
    void ShowThrowParabola(Engine::Handle<Engine::Transform> flyTransform,
                           Engine::Handle<Engine::Transform> endTransform, const std::string& curveName, float flySpeed,
                           int dataIndex);
    void RemoveThrowParabola();

    void StartUnlockBadgeAnimator();
    void StartLockBadgeAnimator(float restoreTime);
    void LockBadgeJumpintToRestore2();
    void EndRotate();
    void OnUpdateRotate();
    const std::shared_ptr<BadgeAnimatorManager>& m_BadgeAniMgr() const { return badgeAniMgr; }

    void StartBadgeDissolve();
    /// The first callback for a value stays.
    void AddBadgeDissolveEvent(float dissolve, DissolveEvent dissolveEvent);
    void SetBadgeDissolveProgress(float dissolve);
    void ChangeBadgeDissolveProgress(float dissolve);
    void GetDissolveMaterial();

    bool IsDissolving() const { return m_IsDissolve; }
    float DissolveProgress() const { return m_DissolveProgress; }
    bool IsThrowing() const { return !m_isDead; }

    void OnUpdate() override;
    bool OnMessage(std::string_view method, const Engine::Value& argument) override;

private:
    Engine::Handle<Engine::Animator> Anim();
    std::shared_ptr<Engine::Material> MatClone();
    void CheckParticles();
    void StepThrow();
    void StepDissolve();
    void BeginThrow(const Engine::Curve& curve);

    std::vector<Engine::Handle<Engine::ParticleSystem>> m_particleSystemArr;
    bool m_particlesTaken = false;
    std::shared_ptr<Engine::Material> m_matClone;
    Engine::Handle<Engine::Animator> m_anim;
    std::vector<Engine::Handle<Engine::Animator>> m_anim_arry;
    bool m_animatorsTaken = false;
    Action m_playEffectCallBack;
    Engine::Curve m_animationCurve;
    float m_throwSpeed = 0;
    float m_time = 0;
    float m_totalTime = 0;
    float m_distanceRatio = 0;
    Engine::Vector3 m_birthPos{};
    Engine::Vector3 m_birthEulerAngles{};
    Engine::Vector3 m_currentLinePos{};
    Engine::Vector3 m_moveDirection{};
    Engine::Handle<Engine::Transform> m_flyTransform;
    Engine::Handle<Engine::Transform> m_endTransform;
    Engine::Handle<Engine::TrailRenderer> m_trailRenderer;
    bool m_isDead = true;
    int m_dataIndex = 0;
    std::shared_ptr<BadgeAnimatorManager> badgeAniMgr;
    bool m_IsDissolve = false;
    float m_DissolveTotalTime = 2.5f;
    float m_DissolveProgress = 0;
    float m_DissolveStep = 0;
    std::shared_ptr<Engine::Material> m_DissolveMaterial;
    std::string m_DissolveName = "_Dissolve";
    /// In the order of registration.
    std::vector<std::pair<float, DissolveEvent>> m_DissolveEventDic;
    float m_RemoveDissolve = -1;
    /// The values of the events told in this dissolve: each is told once, as the progress comes to it or passes it.
    std::vector<float> m_DissolveTold;
};

}  // namespace GameFramework
