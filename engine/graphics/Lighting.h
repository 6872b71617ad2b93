#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"

namespace Engine {

class Material;
class Texture;

/// Scene records store these numbers.
enum class FogMode : uint8_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class ShadowQuality : uint8_t { Off = 0, HardOnly = 1, All = 2 };

/// The light and air that every camera shares. Change the fields of Current() at any time.
struct Lighting {
    static Lighting& Current();

    Color ambient{0.25f, 0.26f, 0.3f, 1};
    /// Drawn behind everything by cameras that clear to the sky.
    std::shared_ptr<Material> sky;
    /// Indexed by Renderer::LightmapIndex; may have holes. A texel holds half the light, so that it can brighten.
    std::vector<std::shared_ptr<Texture>> lightmaps;
    /// What a baking tool keeps beside each lightmap, by the same index; either may be shorter or have holes. No
    /// shader of the engine reads them.
    std::vector<std::shared_ptr<Texture>> lightmapDirections, lightmapShadowmasks;

    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStart = 0;
    float fogEnd = 300;

    ShadowQuality shadows = ShadowQuality::All;
    int shadowResolution = 1024;  ///< Texels along a side of the main light's map.
    float shadowDistance = 50;    ///< From the camera.

    /// Samples a pixel for the cameras that draw the screen; 0 and 1 are off.
    int antiAliasing = 0;
};

}  // namespace Engine
