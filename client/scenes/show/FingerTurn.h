#pragma once

#include "engine/scene/Handle.h"

namespace Engine {
class Transform;
}  // namespace Engine

namespace GameFramework {

/// Turning the hero with one finger, and its spring back to facing front, the shorter way, once the finger lifts. It
/// works on the anchor it is given and holds only numbers; the show owns it and asks it only after its own guards (a
/// walking hero, a framing move). Off until the show switches it on.
class FingerTurn {
public:
    bool Enabled() const { return isCharacterRotate; }
    void SetEnabled(bool enabled) { isCharacterRotate = enabled; }
    bool IsSpringingBack() const { return characterReboundAniPlay; }
    /// Where the finger went down; no turn happens before this is known.
    void SetLastX(float x) { lastPos_X = x; }
    /// Ends a spring back and forgets the finger.
    void Reset();
    /// Degrees per pixel of finger movement.
    void SetSpeed(float degreesPerPixel) { characterRotateSpeed = degreesPerPixel; }

    /// Whether a touch of `touchCount` fingers begins a turn.
    bool Begins(int touchCount) const { return isCharacterRotate && !characterReboundAniPlay && touchCount == 1; }
    /// Whether a finger is being followed, with `touchCount` fingers down.
    bool Follows(int touchCount) const {
        return isCharacterRotate && !characterReboundAniPlay && touchCount >= 1 && lastPos_X != -1;
    }
    /// Turns `anchor` for the finger now at `touchX`, with `touchCount` fingers down.
    void Step(Engine::Transform& anchor, int touchCount, float touchX);
    /// The finger lifted: `anchor` starts springing back unless it faces front.
    void Release(const Engine::Handle<Engine::Transform>& anchor);
    /// One frame of the spring back.
    void Rebound(const Engine::Handle<Engine::Transform>& anchor, float deltaTime);

private:
    bool isCharacterRotate = false;
    /// -1 while no finger is known.
    float lastPos_X = -1;
    float characterRotateSpeed = 200;
    bool characterReboundAniPlay = false;
    /// Degrees per second.
    float reboundSpeed = 400;
    int reboundDirection = 1;
    /// Seconds of spring back left.
    float reboundTimeProgress = 0;
};

}  // namespace GameFramework
