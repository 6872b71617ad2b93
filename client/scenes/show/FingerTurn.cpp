/*
 * Turns an anchor by the finger's sideways movement, then spins it back to zero yaw at a fixed
 * speed. Release works out direction and duration once, and Rebound counts that time down; until
 * it ends, Step does nothing.
 */
#include "client/scenes/show/FingerTurn.h"

#include "engine/scene/Transform.h"

namespace GameFramework {

namespace {

/// Seconds of spring back left below which the anchor snaps to the front.
constexpr float kReboundEnd = 0.003f;

}  // namespace

void FingerTurn::Reset() {
    characterReboundAniPlay = false;
    lastPos_X = -1;
}

void FingerTurn::Step(Engine::Transform& anchor, int touchCount, float touchX) {
    if (!Follows(touchCount)) return;
    const float dx = touchX - lastPos_X;
    lastPos_X = touchX;
    if (dx != 0) anchor.Rotate({0, -(dx * characterRotateSpeed), 0});
}

void FingerTurn::Release(const Engine::Handle<Engine::Transform>& anchor) {
    if (!isCharacterRotate) return;
    lastPos_X = -1;
    if (!anchor) return;
    const float yaw = anchor->LocalEulerAngles().y;
    if (yaw == 0) return;
    float angle = yaw;
    reboundDirection = -1;
    // Past 180 the shorter way is onward to 360: a yaw of 270 leaves 90 degrees, 0.225 seconds at
    // 400 per second.
    if (yaw > 180) {
        reboundDirection = 1;
        angle = 360 - yaw;
    }
    reboundTimeProgress = angle / reboundSpeed;
    characterReboundAniPlay = true;
}

void FingerTurn::Rebound(const Engine::Handle<Engine::Transform>& anchor, float deltaTime) {
    if (!characterReboundAniPlay || !anchor) return;
    reboundTimeProgress -= deltaTime;
    // Frame steps rarely add up to the exact angle, so the end is set outright.
    if (reboundTimeProgress < kReboundEnd) {
        anchor->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
        characterReboundAniPlay = false;
        return;
    }
    anchor->Rotate({0, static_cast<float>(reboundDirection) * reboundSpeed * deltaTime, 0});
}

}  // namespace GameFramework
