#pragma once

#include <cstdint>

namespace GameFramework {

/// How the player may leave a video. Scripts pass these by number.
enum class JumpMode : std::int32_t {
    None,
    Normal,       ///< Any click closes it.
    ShowJumpBtn,  ///< By the skip button.
    CannotJump,
    ClickShowJumpBtn,  ///< A click brings the skip button up, a little later.
    ClickFadeout,      ///< It fades out; no button.
    Fadeout,           ///< It fades out; the button skips to that.
    Timeline,          ///< No video: the button tells the scripts.
};

}  // namespace GameFramework
