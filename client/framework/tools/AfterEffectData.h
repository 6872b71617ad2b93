#pragma once

#include <string_view>

namespace GameFramework {

/// The settings of the main camera's after-effect, as the scripts pass them.
struct AfterEffectData {
    /// Reads a JSON object whose members are named like the fields; those it lacks keep their defaults.
    /// Throws when the text is no such object, or when a number lies beyond a float's range.
    static AfterEffectData FromJson(std::string_view json);

    bool enabled = false;
    float colorR = 0;  ///< The colour that the picture fades to.
    float colorG = 0;
    float colorB = 0;
    float colorA = 0;
    float gradualStart = 0;
    float gradualEnd = 0;
    float gradualExp = 0;
    float temperature = 0;  ///< White balance.
    float tint = 0;
    bool enableWhiteBalance = false;
};

}  // namespace GameFramework
