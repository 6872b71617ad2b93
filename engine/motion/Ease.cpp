#include "engine/motion/Ease.h"

#include <cmath>

#include "engine/base/Math.h"
#include "engine/base/Text.h"

namespace Engine {
namespace {

/// After `Linear`, the eases come in threes: in, out and in-out of each of these.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };

constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

/// What shapes the swing of the back and elastic eases: an elastic one of amplitude 1 or less swings as one of 1 does.
struct Shape {
    float overshoot = kBackOvershoot;
    float amplitude = 1;
    /// 0 for each ease's own.
    float period = 0;
};

float BounceOut(float t) {
    const auto arc = [t](float apex, float height) {
        return 7.5625f * (t - apex / 2.75f) * (t - apex / 2.75f) + height;
    };
    if (t < 1 / 2.75f) return arc(0, 0);
    if (t < 2 / 2.75f) return arc(1.5f, 0.75f);
    if (t < 2.5f / 2.75f) return arc(2.25f, 0.9375f);
    return arc(2.625f, 0.984375f);
}

/// An elastic swing of an amplitude above 1, whose wave starts a little before its peak, so that it still sets out from
/// 0 and comes to rest at 1. Not its own mirror image, it comes to rest by a wave of its own.
float WideElastic(int variant, float t, float amplitude, float period) {
    const float own = period > 0 ? period : kElasticPeriod * (variant == 2 ? 1.5f : 1);
    const float lead = own / (2 * Math::kPi) * std::asin(1 / amplitude);
    // At `x` seconds from the peak of the swing, before it or after.
    const auto wave = [&](float x) {
        return amplitude * std::exp2(-10 * std::abs(x)) * std::sin((x - lead) * 2 * Math::kPi / own);
    };
    if (variant == 0) return -wave(t - 1);
    if (variant == 1) return 1 + wave(t);
    return t < 0.5f ? -wave(2 * t - 1) / 2 : 1 + wave(2 * t - 1) / 2;
}

/// `halved` is set for one half of an in-out ease, whose swing is widened to look the same at half the height.
float EaseIn(Family family, float t, bool halved, const Shape& shape) {
    switch (family) {
        case Family::Sine:
            return 1 - std::cos(t * Math::kPi / 2);
        case Family::Quad:
            return t * t;
        case Family::Cubic:
            return t * t * t;
        case Family::Quart:
            return t * t * t * t;
        case Family::Quint:
            return t * t * t * t * t;
        case Family::Expo:
            return std::exp2(10 * (t - 1));
        case Family::Circ:
            return 1 - std::sqrt(1 - t * t);
        case Family::Elastic: {
            const float period = shape.period > 0 ? shape.period : kElasticPeriod * (halved ? 1.5f : 1);
            return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * Math::kPi / period);
        }
        case Family::Back: {
            const float overshoot = shape.overshoot * (halved ? 1.525f : 1);
            return t * t * ((overshoot + 1) * t - overshoot);
        }
        case Family::Bounce:
            return 1 - BounceOut(1 - t);
    }
    return t;
}

}  // namespace

Ease EaseFromIndex(int index) {
    return index >= 0 && index <= static_cast<int>(Ease::BounceInOut) ? static_cast<Ease>(index) : Ease::Linear;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (int index = 0; const std::string& known : Text::Split(kEaseNames, ' ')) {
        if (Text::EqualsIgnoreCase(known, name)) return static_cast<Ease>(index);
        ++index;
    }
    return std::nullopt;
}

namespace {

float Eased(Ease ease, float t, const Shape& shape) {
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    if (ease <= Ease::Linear) return t;

    const int index = static_cast<int>(ease) - 1;
    const auto family = static_cast<Family>(index / 3);
    if (family == Family::Elastic && shape.amplitude > 1)
        return WideElastic(index % 3, t, shape.amplitude, shape.period);
    if (index % 3 == 0) return EaseIn(family, t, false, shape);
    if (index % 3 == 1) return 1 - EaseIn(family, 1 - t, false, shape);
    return t < 0.5f ? EaseIn(family, 2 * t, true, shape) / 2 : 1 - EaseIn(family, 2 - 2 * t, true, shape) / 2;
}

}  // namespace

float Eased(Ease ease, float t) {
    return Eased(ease, t, Shape());
}

float Eased(Ease ease, float t, float overshootOrAmplitude, float period) {
    return Eased(ease, t, Shape{overshootOrAmplitude, overshootOrAmplitude, period});
}

}  // namespace Engine
