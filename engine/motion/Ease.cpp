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

float BounceOut(float t) {
    const auto arc = [t](float apex, float height) {
        return 7.5625f * (t - apex / 2.75f) * (t - apex / 2.75f) + height;
    };
    if (t < 1 / 2.75f) return arc(0, 0);
    if (t < 2 / 2.75f) return arc(1.5f, 0.75f);
    if (t < 2.5f / 2.75f) return arc(2.25f, 0.9375f);
    return arc(2.625f, 0.984375f);
}

/// `halved` is set for one half of an in-out ease, whose swing is widened to look the same at half the height.
float EaseIn(Family family, float t, bool halved) {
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
        case Family::Elastic:
            return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * Math::kPi / (kElasticPeriod * (halved ? 1.5f : 1)));
        case Family::Back: {
            const float overshoot = kBackOvershoot * (halved ? 1.525f : 1);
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

float Eased(Ease ease, float t) {
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    if (ease <= Ease::Linear) return t;

    const int index = static_cast<int>(ease) - 1;
    const auto family = static_cast<Family>(index / 3);
    if (index % 3 == 0) return EaseIn(family, t, false);
    if (index % 3 == 1) return 1 - EaseIn(family, 1 - t, false);
    return t < 0.5f ? EaseIn(family, 2 * t, true) / 2 : 1 - EaseIn(family, 2 - 2 * t, true) / 2;
}

}  // namespace Engine
