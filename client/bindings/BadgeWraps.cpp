/*
 * Gives Lua scripts the guild badge, the badge animator's state and a component that drives
 * animators, materials and badge effects. Each `Register` function describes its classes to a
 * binder, and the `Wrap` constant after it ties that function to a module and a name. The theme at
 * the end adds to the script helper the call by which a script gets the component for an object.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/bindings/Wrap.h"
#include "client/framework/scriptapi/LuaEngineCompomentHelp.h"
#include "client/world/badge/BadgeAnimatorManager.h"
#include "client/world/badge/GuildBadge.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using namespace GameFramework;

namespace GameFramework_GuildBadgeWrap {

// The enclosing namespace is named after the module and the class, which keeps this function and
// its `kWrap` apart from others of the same names.
void Register(Binder& lua) {
    using Self = GuildBadge;
    // The colour setters take either three numbers or one vector, which the lambda takes apart
    // into x, y and z. A badge can be made with no argument or with a scene object.
    lua.Class<Self>("GuildBadge")
        .Function("HasShareBadge", &Self::HasShareBadge)
        .Function("SetShareBadge", &Self::SetShareBadge)
        .Function("DestroyShareBadge", &Self::DestroyShareBadge)
        .Function("SetBadgeParam", &Self::SetBadgeParam)
        // A colour comes as its three components, from 0 to 255, or as a vector of them.
        .Function("SetPatternColor", &Self::SetPatternColor,
                  [](Self& self, const Vector3& color) { self.SetPatternColor(color.x, color.y, color.z); })
        .Function("SetframeColor", &Self::SetframeColor,
                  [](Self& self, const Vector3& color) { self.SetframeColor(color.x, color.y, color.z); })
        .Function("Dispose", &Self::Dispose)
        .New(Construct<Self>, Construct<Self, Handle<SceneObject>>);
    // What `LuaEngineCompomentHelp.m_BadgeAniMgr` gives the scripts.
    lua.Class<BadgeAnimatorManager>("BadgeAnimatorManager")
        .ReadOnly("BadgeState", [](const BadgeAnimatorManager& self) { return static_cast<int>(self.BadgeState()); });
}

const Wrap kWrap("GameFramework", "GuildBadge", &Register);

}  // namespace GameFramework_GuildBadgeWrap

namespace GameFramework_Tool_LuaEngineCompomentHelpWrap {

void Register(Binder& lua) {
    using Self = LuaEngineCompomentHelp;
    // The second type is the base class. `AnimatorPlay` has overloads, so its argument types must
    // be spelled out to pick each one: a name alone, or a name, an int and a float.
    // `m_BadgeAniMgr` is read-only: scripts can use the manager but not replace it.
    lua.Class<Self, ScriptComponent>("LuaEngineCompomentHelp")
        .Function("SetAnimatorEnable", &Self::SetAnimatorEnable)
        .Function("PlayEff", &Self::PlayEff)
        .Function("SetAnimatorTrigger", &Self::SetAnimatorTrigger)
        .Function("ResetAnimatorTrigger", &Self::ResetAnimatorTrigger)
        .Function("SetAnimatorBool", &Self::SetAnimatorBool)
        .Function("GetIsPlayAnimatorName", &Self::GetIsPlayAnimatorName)
        .Function("GetAnimationClipLengthByName", &Self::GetAnimationClipLengthByName)
        .Function("AnimatorPlay", Overload<const std::string&>(&Self::AnimatorPlay),
                  Overload<const std::string&, int, float>(&Self::AnimatorPlay))
        .Function("AnimatorPlaySpeed", &Self::AnimatorPlaySpeed)
        .Function("AddAnimationEventByClipName", &Self::AddAnimationEventByClipName)
        .Function("AddAnimationEvent", &Self::AddAnimationEvent)
        .Function("SetMaterialProperty", &Self::SetMaterialProperty)
        .Function("SetMaterialColor", &Self::SetMaterialColor)
        .Function("SetAnimatorProperty", &Self::SetAnimatorProperty)
        .Function("ShowThrowParabola", &Self::ShowThrowParabola)
        .Function("StartUnlockBadgeAnimator", &Self::StartUnlockBadgeAnimator)
        .Function("StartLockBadgeAnimator", &Self::StartLockBadgeAnimator)
        .Function("LockBadgeJumpintToRestore2", &Self::LockBadgeJumpintToRestore2)
        .Function("EndRotate", &Self::EndRotate)
        .Function("SetBadgeDissolveProgress", &Self::SetBadgeDissolveProgress)
        .Function("StartBadgeDissolve", &Self::StartBadgeDissolve)
        .Function("AddBadgeDissolveEvent", &Self::AddBadgeDissolveEvent)
        .ReadOnly("m_BadgeAniMgr", &Self::m_BadgeAniMgr);
}

const Wrap kWrap("GameFramework.Tool", "LuaEngineCompomentHelp", &Register);

}  // namespace GameFramework_Tool_LuaEngineCompomentHelpWrap

namespace {

const LuaHelperTheme kEngineHelp([](ScopeBinder helper) {
    // A second call for the same object returns the component that the first one added, so scripts
    // may ask again instead of keeping it. The target has to exist, as it is used directly.
    helper.Function("AddLuaEngineCompomentHelp",
                    [](Handle<SceneObject> target) { return target->GetOrAddComponent<LuaEngineCompomentHelp>(); });
});

}  // namespace
