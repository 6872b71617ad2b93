#pragma once

#include <memory>
#include <string>

#include "client/framework/events/Action.h"
#include "client/sprites/appoint/CBDelegationAnim.h"
#include "engine/base/Math.h"
#include "engine/script/LuaFunction.h"

namespace Engine {
class Tween;
namespace Gui {
class Widget;
}
}  // namespace Engine

/// The scripts' timed calls and vectors, in scaled game time, and the arena's appointment scenes.
namespace GameFramework::Tool::LuaHelper {

using TweenHandle = std::shared_ptr<Engine::Tween>;

/// Runs `callback` once, `delay` seconds from now.
TweenHandle TweenDelayCall(float delay, Action callback);
/// Calls `OnUpdate` with the vector at every step; an error there is logged and the steps go on.
TweenHandle TweenVector3(Engine::Vector3 start, Engine::Vector3 end, float duration,
                         Engine::Script::LuaFunction OnUpdate);
void KillTween(const TweenHandle& tweener, bool isComplete);
/// Every tween on the widget's display object.
void Kill(const Engine::Gui::Widget& target, bool complete);

std::shared_ptr<CBDelegationAnim> PlayCBDelegationAnimation(
    const std::string& animName, int animType, CBDelegationAnim::DelegateAnimationComplete completeCallback);
void InterruptCBDelegationAnimation(const std::string& animName, int animType);

}  // namespace GameFramework::Tool::LuaHelper
