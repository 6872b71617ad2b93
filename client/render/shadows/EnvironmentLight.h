#pragma once

#include <array>
#include <optional>

#include "engine/base/Geometry.h"

namespace Engine {
class Light;
}

namespace GameFramework {

/// Publishes the scenes' main light, its exposure and the nine ambient coefficients as shader globals, which the
/// scenes' own shaders read. It has no state of its own: every instance writes the same globals.
class EnvironmentLight {
public:
    static constexpr float kQuadraticFac = 25;
    static constexpr const char* M_SPOT_LIGHT = "WV_SPOT_LIGHT";
    static constexpr const char* M_POINT_LIGHT = "WV_POINT_LIGHT";
    /// On while the coefficients hold some light, so that shaders spend nothing on them otherwise.
    static constexpr const char* M_SH_AMBIENT = "WV_SH_AMBIENT";
    using Coefficients = std::array<Engine::Vector4, 9>;
    /// The ambient light of a bright, slightly blue sky over warm ground.
    static const Coefficients kDefaultCoefficients;

    /// Switches both keywords off. The quality service runs it once at start-up.
    static void InitDefaultGlobalVariables();
    /// A missing or disabled light leaves only the exposure, a black light colour and both keywords off.
    void UpdateMainLight(const Engine::Light* light, const Engine::Vector4& exposure) const;
    /// "_SH0" to "_SH8", from the table given or the default one, and the keyword that says whether they light
    /// anything.
    void Initial(const std::optional<Coefficients>& coefficients = std::nullopt) const;
    static float CalcQuadFac(float range) { return kQuadraticFac / (range * range); }
};

}  // namespace GameFramework
