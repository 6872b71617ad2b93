#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Object.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
}

namespace GameFramework {

class AnimSprite;
class CBDelegationCommanderAnimBase;

/// One commander of an appointment scene: a sprite behind a follow object, brought in and taken out by the steps on
/// that object. Shared with the scripts; once cleared it forgets its object and its handler.
class CBDelegationCommander : public Engine::Object {
public:
    using DelegateAnimationComplete = Engine::Delegate<void(std::shared_ptr<CBDelegationCommander>)>;

    /// Adds a "hud" anchor under the object for the scripts' labels, and a fade when the object has no steps.
    void Init(Engine::Handle<Engine::SceneObject> go, std::shared_ptr<AnimSprite> sprite, std::string animName);
    void Clear();
    /// Stops what is still playing first.
    void PlayAnimation(bool forwards);
    /// Ends every step still playing, then calls `onComplete`.
    void StopAnimation();

    const std::string& animName() const { return m_AnimName; }
    Engine::Handle<Engine::SceneObject> go() const { return m_GO; }

    DelegateAnimationComplete onComplete;

private:
    void OnStepEnd(const Engine::Handle<CBDelegationCommanderAnimBase>& step);

    std::string m_AnimName;
    Engine::Handle<Engine::SceneObject> m_GO;
    std::vector<Engine::Handle<CBDelegationCommanderAnimBase>> m_ListAnim;
    std::vector<Engine::Handle<CBDelegationCommanderAnimBase>> m_ListAnimCompleteMark;
};

}  // namespace GameFramework
