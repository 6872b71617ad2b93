#pragma once

#include <memory>
#include <string_view>

#include "client/sprites/crowd/SpriteHelpers.h"

namespace GameFramework {

/// How directions and actions map to the pictures and names of an atlas.
class SpriteFrameController {
public:
    explicit SpriteFrameController(std::shared_ptr<Interface_AnimSpriteSupportTemplate> support)
        : interface_template(std::move(support)) {}

    int GetDirectionIndex(const Engine::Vector3& facing) const { return interface_template->GetDirectionIndex(facing); }

    /// Which of the five pictures shows a direction. Those to the left are the mirror of one to the right.
    static int GetFlipIndex(int direction) {
        constexpr int kPictures[] = {0, 1, 0, 4, 3, 2, 3, 4};
        return direction >= 0 && direction < 8 ? kPictures[direction] : direction;
    }
    static bool CheckFlip(int direction) { return direction >= 2 && direction <= 4; }

    /// An unknown name is logged and walks.
    static SPRITE_ACTION_ENUM ParseAnimationName(std::string_view name);
    /// The signed degrees from a direction of the world map to a facing.
    static float GetOtherRotation(const Engine::Vector3& facing, int direction);

private:
    std::shared_ptr<Interface_AnimSpriteSupportTemplate> interface_template;
};

}  // namespace GameFramework
