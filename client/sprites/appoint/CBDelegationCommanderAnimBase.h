#pragma once

#include <memory>

#include "engine/base/Delegate.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

class AnimSprite;

/// One step of a commander's entrance or exit, on the commander's follow object. Played forwards it brings the
/// commander in, backwards it takes them out; it ends itself when its `_DoProcessUpdate` says so.
class CBDelegationCommanderAnimBase : public Engine::ScriptComponent {
public:
    using DelegateAnimationComplete = Engine::Delegate<void(Engine::Handle<CBDelegationCommanderAnimBase>)>;

    virtual void _DoInit(const std::shared_ptr<AnimSprite>& /*sprite*/) {}
    virtual void _DoClear() {}
    virtual void _DoBegin() {}
    virtual void _DoEnd() {}
    /// `delta` is negative backwards. True once the step is over.
    virtual bool _DoProcessUpdate(float /*delta*/) { return false; }

    void Begin(bool forwards);
    /// Does nothing unless it plays; calls `onComplete`.
    void End();
    /// Forgets the sprite and the handler.
    void Clear();

    float speed() const { return m_AnimationSpeed; }
    void setSpeed(float speed) { m_AnimationSpeed = speed; }
    bool isPlayForwards() const { return m_IsPlayForwards; }
    bool isPlaying() const { return m_IsPlaying; }
    const std::shared_ptr<AnimSprite>& animSprite() const { return m_AnimSprite; }
    void SetAnimSprite(std::shared_ptr<AnimSprite> sprite) { m_AnimSprite = std::move(sprite); }

    void Reflect(Engine::Fields& fields) override;
    void OnUpdate() override;
    /// A step that goes with its object while it plays has ended.
    void OnDestroy() override { End(); }

    DelegateAnimationComplete onComplete;

protected:
    float m_AnimationSpeed = 0.5f;
    bool m_IsPlayForwards = true;
    bool m_IsPlaying = false;
    std::shared_ptr<AnimSprite> m_AnimSprite;
};

}  // namespace GameFramework
