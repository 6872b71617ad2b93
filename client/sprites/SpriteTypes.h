#pragma once

#include <string_view>

namespace GameFramework {

enum class SPRITE_ACTION_ENUM { UN_VISIBLE = -2, NO_USE, WALK, ATTACK, STOP, IDLE, CHEER, DEAD };

/// The eight ways that a sprite can face, as seen on screen.
enum class DIRCTION_INDEX_ENUM { RIGHT_DOWN, DOWN, LEFT_DOWN, LEFT, LEFT_UP, UP, RIGHT_UP, RIGHT };

// The names as `Fields` takes them.
inline constexpr std::string_view kSpriteActionNames =
    "UN_VISIBLE=-2 NO_USE=-1 WALK=0 ATTACK=1 STOP=2 IDLE=3 CHEER=4 DEAD=5";
inline constexpr std::string_view kDirectionNames = "RIGHT_DOWN DOWN LEFT_DOWN LEFT LEFT_UP UP RIGHT_UP RIGHT";

}  // namespace GameFramework
