/*
 * Gives scripts tweens for delays and vectors, and ways to stop them, and forwards the appointment
 * animations to their manager. The tweens made here are given no object, so Kill, which goes by a
 * widget's object, is not the way to end them; pass the returned handle to KillTween.
 */
#include "client/framework/scriptapi/LuaHelperTweens.h"

#include "client/framework/boot/Debug.h"
#include "client/sprites/appoint/CBDelegationAnimManager.h"
#include "engine/gui/widgets/Widget.h"
#include "engine/motion/Tween.h"

using namespace Engine;

namespace GameFramework::Tool::LuaHelper {

namespace {

TweenHandle Handed(Tween& tween) {
    return SharedFrom(&tween);
}

}  // namespace

TweenHandle TweenDelayCall(float delay, Action callback) {
    Tween& tween = Tweens::Custom(nullptr, delay, {});
    // An empty callback is allowed; the tween then merely runs out.
    tween.OnComplete([callback = std::move(callback)] {
        if (callback) callback();
    });
    return Handed(tween);
}

TweenHandle TweenVector3(Vector3 start, Vector3 end, float duration, Script::LuaFunction OnUpdate) {
    const Vector3 diff = end - start;
    // Released when the tween ends, however it ends.
    auto update = std::make_shared<Script::LuaFunction>(std::move(OnUpdate));
    // Each step gets start plus the share t of the difference: from 0 to 10, t = 0.25 gives 2.5 on
    // that axis.
    Tween& tween = Tweens::Custom(nullptr, duration, [start, diff, update](float t) {
        if (!*update) return;
        const Vector3 tmpV3 = start + diff * t;
        try {
            (*update)(tmpV3);
        } catch (const std::exception& error) {
            Debug::LogError(error.what());
        }
    });
    // The caller's handle can keep the tween and its lambdas alive after the end, so the function
    // itself is emptied. The step and both handlers share it, so one reset is enough, and a later
    // step would find it empty and return.
    tween.OnComplete([update] { *update = {}; }).OnKill([update] { *update = {}; });
    return Handed(tween);
}

void KillTween(const TweenHandle& tweener, bool isComplete) {
    if (tweener) Tweens::Stop(tweener->Id(), isComplete);
}

void Kill(const Gui::Widget& target, bool complete) {
    Tweens::StopAll(target.GetSceneObject(), complete);
}

std::shared_ptr<CBDelegationAnim> PlayCBDelegationAnimation(
    const std::string& animName, int animType, CBDelegationAnim::DelegateAnimationComplete completeCallback) {
    return CBDelegationAnimManager::Instance().PlayAnimation(
        animName, static_cast<CBDelegationAnim::AnimationType>(animType), std::move(completeCallback));
}

void InterruptCBDelegationAnimation(const std::string& animName, int animType) {
    CBDelegationAnimManager::Instance().InterruptAnimation(animName,
                                                           static_cast<CBDelegationAnim::AnimationType>(animType));
}

}  // namespace GameFramework::Tool::LuaHelper
