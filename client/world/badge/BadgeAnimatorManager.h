#pragma once

#include <map>
#include <memory>

#include "client/world/badge/BadgeRotateStates.h"
#include "engine/scene/Handle.h"

namespace Engine::Gui {
class EventContext;
}  // namespace Engine::Gui

namespace GameFramework {

/// Turns a badge in its showcase: an unlocked one wobbles, returns to rest, spins twice and wobbles again, and follows
/// a drag over the UI object "BadgeSlidingRect"; a locked one wobbles until told to return to rest. Owned by the
/// badge's script helper component, which steps it every frame. Main thread only.
class BadgeAnimatorManager : public std::enable_shared_from_this<BadgeAnimatorManager> {
public:
    static constexpr const char* SlidingRect = "BadgeSlidingRect";

    /// Its touch handlers end with it.
    explicit BadgeAnimatorManager(Engine::Handle<Engine::Transform> target) : m_RotateTarget(std::move(target)) {}

    void StartUnlockBadgeAnimator();
    void StartLockBadgeAnimator(float restoreTime);
    void LockBadgeJumpintToRestore2() { SetBadgeState(BadgeRotateState::Restore2); }
    /// The current state stays, but no longer moves.
    void EndBadgeAnimatorMgr();
    void OnUpdate();
    void OnTouchBegin(Engine::Gui::EventContext& context);
    void OnTouchEnd(Engine::Gui::EventContext& context);
    /// The stage's id of the finger that slides the badge, or -1.
    int SlidingFinger() const { return m_slidingFinger; }

    /// Spin before any start.
    BadgeRotateState BadgeState() const;
    /// A state that the current showcase lacks leaves the current one as it is.
    void SetBadgeState(BadgeRotateState state);
    Engine::Handle<Engine::Transform> RotateTarget() const { return m_RotateTarget; }
    bool IsRotating() const { return m_IsRotate; }

private:
    void Subscribe(bool on);

    bool m_IsRotate = false;
    std::map<BadgeRotateState, std::unique_ptr<BadgeRotateBase>> BadgeStatePool;
    BadgeRotateBase* m_BadgeState = nullptr;
    bool m_IsSliding = false;
    /// Only the finger that began the slide moves it or, lifted, ends it.
    int m_slidingFinger = -1;
    bool m_subscribed = false;
    Engine::Handle<Engine::Transform> m_RotateTarget;
};

}  // namespace GameFramework
