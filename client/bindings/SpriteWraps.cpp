/*
 * Makes the sprite animation classes, the scene tween handle and several tween helpers reachable
 * from Lua. Each class has a Register function that describes it to a Binder, and a
 * namespace-scope Wrap constant that carries its name and that function. The helpers work
 * differently: they join a scope that is passed to the LuaHelperTheme callback. Lambdas stand in
 * where a call has two forms or an assignment needs extra steps.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/bindings/Wrap.h"
#include "client/framework/scriptapi/LuaHelperTweens.h"
#include "client/sprites/appoint/CBDelegationAnim.h"
#include "client/sprites/appoint/CBDelegationCommander.h"
#include "client/sprites/bezier/BezierAnimator.h"
#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "client/sprites/flipbook/WorldSpriteAnimator.h"
#include "engine/gui/widgets/Widget.h"
#include "engine/motion/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace GameFramework;

namespace BezierAnimatorWrap {

void Register(Binder& lua) {
    using Self = BezierAnimator;
    // `m_progressValue` and `ProgressValue` are two script names for one field. `m_timeScale` and
    // `TimeScale` read the same value but differ on writing: the first stores straight into the
    // field, the second goes through SetTimeScale. `m_delayTime` and `DelayTime` are paired in the
    // same way, with SetDelayTime.
    lua.Class<Self, Engine::ScriptComponent>("BezierAnimator")
        .Function(
            "Play", [](Self& self) { self.Play(); }, [](Self& self, Engine::Vector3 target) { self.Play(target); })
        .Function("ResetInfo", &Self::ResetInfo)
        .Variable("m_targetOffset", &Self::m_targetOffset)
        .Variable("m_targetAssistPoint", &Self::m_targetAssistPoint)
        .Variable("m_realTargetOffset", &Self::m_realTargetOffset)
        .Variable("m_realTargetTran", &Self::m_realTargetTran)
        .Variable("m_bezierLineCompList", &Self::m_bezierLineCompList)
        .Variable("m_progressValue", &Self::m_progressValue)
        .Variable("m_timeScale", &Self::m_timeScale)
        .Variable("m_delayTime", &Self::m_delayTime)
        .Variable("m_autoStart", &Self::m_autoStart)
        .Variable("m_useInToolkitUI", &Self::m_useInToolkitUI)
        .Variable("m_bezierLineRunNum", &Self::m_bezierLineRunNum)
        .Variable("m_changeMatrix", &Self::m_changeMatrix)
        .Variable("ProgressValue", &Self::m_progressValue)
        .Variable(
            "TimeScale", [](const Self& self) { return self.m_timeScale; }, &Self::SetTimeScale)
        .Variable(
            "DelayTime", [](const Self& self) { return self.m_delayTime; }, &Self::SetDelayTime);
}

const Wrap kWrap("", "BezierAnimator", &Register);

}  // namespace BezierAnimatorWrap

namespace CBDelegationAnimWrap {

void Register(Binder& lua) {
    using Self = CBDelegationAnim;
    using Type = Self::AnimationType;
    ScopeBinder anim = lua.Class<Self>("CBDelegationAnim");
    // Scripts construct it from a name and a type, and make_shared puts the object under shared
    // ownership from the start.
    anim.New([](std::string name, Type type) { return std::make_shared<Self>(std::move(name), type); })
        .Function("Init", &Self::Init)
        .Function("Clear", &Self::Clear)
        .Function("GetCommanderByAnimName", &Self::GetCommanderByAnimName)
        .Function("Play", &Self::Play)
        .Function("Interrupt", &Self::Interrupt)
        .Function("Stop", &Self::Stop)
        // Reading gives every handler that has accumulated, as one delegate; setting replaces them all.
        .Variable(
            "onComplete",
            [](const Self& self) {
                using Convert = Engine::Script::Convert<Self::DelegateAnimationComplete>;
                Engine::Script::LuaDelegate::Pointer all;
                // Folds the handlers from first to last: with A then B, `all` goes from its
                // default to A, and then to A combined with B. With no handlers the loop is
                // skipped and the default pointer is converted.
                for (const auto& handler : self.onComplete)
                    all = Engine::Script::LuaDelegate::Combine(all, Convert::ToScript(handler));
                return Convert::FromScript(all);
            },
            [](Self& self, Self::DelegateAnimationComplete handler) {
                // AddOnComplete adds to what is there, so the old handlers must go first or they
                // would remain. An empty handler stops after the clearing, which lets an
                // assignment remove them all. `handler` is a by-value parameter, so clearing the
                // list does not destroy it.
                self.onComplete.clear();
                if (handler) self.AddOnComplete(std::move(handler));
            });
    // Puts the enumeration inside the class's own scope, giving scripts
    // `CBDelegationAnim.AnimationType.Male`. The EndModule must stay paired with this call, or
    // later registrations would land in the same scope.
    lua.BeginModule("CBDelegationAnim");
    lua.Enumeration<Type>("AnimationType", {{"Male", Type::Male},
                                            {"Female", Type::Female},
                                            {"MaleFemale", Type::MaleFemale},
                                            {"MaleMale", Type::MaleMale},
                                            {"FemaleFemale", Type::FemaleFemale}});
    lua.EndModule();
}

const Wrap kWrap("", "CBDelegationAnim", &Register);

}  // namespace CBDelegationAnimWrap

namespace CBDelegationCommanderWrap {

void Register(Binder& lua) {
    using Self = CBDelegationCommander;
    // Unlike in CBDelegationAnim, `onComplete` is bound straight to the member here, with no
    // combining on reading and no clearing on assignment.
    lua.Class<Self>("CBDelegationCommander")
        .New(Construct<Self>)
        .Function("Init", &Self::Init)
        .Function("Clear", &Self::Clear)
        .Function("PlayAnimation", &Self::PlayAnimation)
        .Function("StopAnimation", &Self::StopAnimation)
        .Variable("onComplete", &Self::onComplete)
        .Variable("animName", &Self::animName)
        .Variable("go", &Self::go);
}

const Wrap kWrap("", "CBDelegationCommander", &Register);

}  // namespace CBDelegationCommanderWrap

namespace WorldSpriteAnimatorWrap {

// Driven by the unit's owner whenever the unit's animation changes; the scripts reach one authored on a template, or
// add one, through `LuaHelper.AddComponent`.
void Register(Binder& lua) {
    using Self = WorldSpriteAnimator;
    lua.Class<Self, Engine::ScriptComponent>("WorldSpriteAnimator")
        .Function("Play", &Self::Play)
        .Function("GetDirectionIndex", &Self::GetDirectionIndex);
}

const Wrap kWrap("GameFramework", "WorldSpriteAnimator", &Register);

}  // namespace WorldSpriteAnimatorWrap

namespace Engine_TweenWrap {

// Scripts know Engine::Tween as SceneTween. The same string is given to the Class and to the Wrap,
// so a rename has to touch both.
void Register(Binder& lua) {
    // What the scripts' timed calls hand back, to stop them with.
    lua.Class<Engine::Tween>("SceneTween")
        .Variable("id", &Engine::Tween::Id)
        .Variable("isActive", &Engine::Tween::IsActive)
        .Variable("isCompleted", &Engine::Tween::IsCompleted);
}

const Wrap kWrap("", "SceneTween", &Register);

}  // namespace Engine_TweenWrap

namespace {

namespace LuaHelper = GameFramework::Tool::LuaHelper;

const LuaHelperTheme kTheme([](ScopeBinder helper) {
    // The scope to extend arrives as an argument, so nothing is opened or closed here.
    helper.Function("TweenDelayCall", &LuaHelper::TweenDelayCall)
        .Function("TweenVector3", &LuaHelper::TweenVector3)
        .Function("KillTween", &LuaHelper::KillTween)
        // One signature, read leniently: anything but a widget is ignored, numbers included.
        .Function("Kill",
                  [](const Engine::Script::LuaValue& targetOrId, bool complete) {
                      // The cast yields null for a value that is not a widget, and this test keeps
                      // the call below from dereferencing it; `complete` then has no effect
                      // either.
                      if (const auto* widget = targetOrId.ToObject().As<Engine::Gui::Widget>()) {
                          LuaHelper::Kill(*widget, complete);
                      }
                  })
        .Function("PlayCBDelegationAnimation", &LuaHelper::PlayCBDelegationAnimation)
        .Function("InterruptCBDelegationAnimation", &LuaHelper::InterruptCBDelegationAnimation);
});

}  // namespace
