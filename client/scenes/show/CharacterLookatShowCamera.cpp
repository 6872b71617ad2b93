/*
 * Blends one neck bone's local rotation in each late update, starting from the rotation written by
 * the previous step and not from the pose the bone holds now. That carried rotation keeps the
 * motion continuous when the target switches between the camera and the animated pose.
 */
#include "client/scenes/show/CharacterLookatShowCamera.h"

#include <cmath>

#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

const Engine::ComponentClass<CharacterLookatShowCamera> kRegistered;

namespace {

/// The parent's name read as a number of degrees; authored rigs use it to give each neck its own roll. A bone named
/// "nan" or "inf" names no roll.
float ParentRoll(const Engine::Transform& neck) {
    const Engine::Handle<Engine::Transform> parent = neck.Parent();
    if (!parent) return 0;
    // With the default rotateZ of 15, a parent named "10" gives a roll of 25 degrees; a name that
    // doesn't parse adds 0.
    const float roll = Engine::Text::ParseExact<float>(parent->Owner().Name()).value_or(0);
    return std::isfinite(roll) ? roll : 0;
}

}  // namespace

void CharacterLookatShowCamera::Reflect(Engine::Fields& fields) {
    fields("characterNeckTrans", characterNeckTrans);
    fields("maxLookAtAngle", maxLookAtAngle);
    fields("speed", speed);
    fields("rotateZ", rotateZ);
    fields("isLookCamera", isLookCamera);
}

void CharacterLookatShowCamera::OnLateUpdate() {
    Step(Engine::Time::Delta());
}

void CharacterLookatShowCamera::Step(float deltaTime) {
    if (!characterNeckTrans) return;
    Engine::Transform& neck = *characterNeckTrans;
    const Engine::Vector3 own = GetTransform().Position();
    const Engine::Vector3 neckPosition = neck.Position();
    // Measured from the world's forward axis, not the character's facing, and height counts here,
    // although the goal below is levelled to the neck's height.
    const float angle = Engine::Math::Angle(own - neckPosition, Engine::Math::kForward);
    if (angle < maxLookAtAngle && isLookCamera) {
        const Engine::Vector3 point(own.x, neckPosition.y, own.z);
        const Engine::Quaternion look = Engine::Math::LookRotation(point - neckPosition);
        const float yaw = Engine::Math::ToEuler(look).y;
        const Engine::Quaternion goal = Engine::Math::FromEuler(-yaw, 0, rotateZ + ParentRoll(neck));
        neck.SetLocalRotation(Engine::Math::Slerp(currentRotation, goal, speed * deltaTime));
    } else {
        const float factor = isLookCamera ? speed * 2 * deltaTime : speed * deltaTime;
        // The bone's present rotation is the target, so this must run after animation has posed
        // it.
        neck.SetLocalRotation(Engine::Math::Slerp(currentRotation, neck.LocalRotation(), factor));
    }
    currentRotation = neck.LocalRotation();
}

}  // namespace GameFramework
