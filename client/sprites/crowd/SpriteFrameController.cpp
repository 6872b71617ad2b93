/*
 * Translates action names into their enum values and measures the signed turn from one of the
 * eight world map directions to a facing.
 */
#include "client/sprites/crowd/SpriteFrameController.h"

#include "client/framework/boot/Debug.h"

namespace GameFramework {

using namespace Engine;

SPRITE_ACTION_ENUM SpriteFrameController::ParseAnimationName(std::string_view name) {
    using enum SPRITE_ACTION_ENUM;
    if (name == "Attack") return ATTACK;
    if (name == "Idle") return IDLE;
    if (name == "Cheer") return CHEER;
    if (name == "Dead") return DEAD;
    if (name != "Walk") Debug::LogError("查找不到相对应的动作，请检查相关动作是否存在:" + std::string(name));
    return WALK;
}

float SpriteFrameController::GetOtherRotation(const Vector3& facing, int direction) {
    if (direction < 0 || direction > 7) return 0;
    // Direction 7 is {1, 0, 0}. A facing of {0, 0, 1} gives a cross product with y = -1, so the
    // result is -90.
    const Vector3 ground = OuterCitySpriteHelper().GetDirection(direction);
    return Math::Angle(ground, facing) * Math::Sign(glm::cross(ground, facing).y);
}

}  // namespace GameFramework
