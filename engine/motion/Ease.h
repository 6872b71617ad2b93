#pragma once

#include <optional>
#include <string_view>

namespace Engine {

/// How a tween's progress follows time. Scripts and content name these by number, so the order is fixed.
enum class Ease {
    // clang-format off
    Linear,
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BackIn, BackOut, BackInOut,
    BounceIn, BounceOut, BounceInOut,
    // clang-format on
};

/// The names in order, as `Fields` takes them.
inline constexpr std::string_view kEaseNames =
    "Linear SineIn SineOut SineInOut QuadIn QuadOut QuadInOut CubicIn CubicOut CubicInOut QuartIn QuartOut QuartInOut "
    "QuintIn QuintOut QuintInOut ExpoIn ExpoOut ExpoInOut CircIn CircOut CircInOut ElasticIn ElasticOut ElasticInOut "
    "BackIn BackOut BackInOut BounceIn BounceOut BounceInOut";

/// Linear for a number that names no ease.
Ease EaseFromIndex(int index);
std::optional<Ease> EaseFromName(std::string_view name);

/// The progress at time `t`, which is clamped to [0, 1]. It is exactly 0 and 1 at the ends, and may overshoot between.
float Eased(Ease ease, float t);
/// The same, with the overshoot of the back eases, or the amplitude of the elastic ones (taken as 1 below 1), and the
/// elastic period (0 for each ease's own) that content gives.
float Eased(Ease ease, float t, float overshootOrAmplitude, float period);

}  // namespace Engine
