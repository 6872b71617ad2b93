/*
 * Holds one weather's authored look as plain public values, with defaults that stand until
 * Reflect's visitor or other code replaces them. Most values come as neighbouring day and night
 * members, and a consumer reads both and mixes them. The class does no mixing or range checking
 * itself, so a change to a default reaches each asset that doesn't set that value.
 */
#pragma once

#include <memory>

#include "engine/assets/DataAsset.h"
#include "engine/base/Color.h"

namespace Engine {
// A forward declaration is enough for the shared pointers below, which spares includers the
// texture header.
class Texture;
}

namespace GameFramework {

/// The look of the city in one weather: for every output of the sky, fog and light blend a day value and a night
/// value (the blend of FogParameterControl mixes them by the time of day). Authored content.
class TAWeatherData : public Engine::DataAsset {
public:
    void Reflect(Engine::Fields& fields) override;

    float _LightmapStrScale = 1;
    // Night starts at 0.45 of the day's lightmap scale of 1, so a linear mix halfway between them
    // would give 0.725.
    float _NightLightmapStrScale = 0.45f;
    float _SeaFogStrScale = 1;
    float _TreeMoveFactor = 1;
    // All four rotations share one default, so the light keeps its direction from day to night
    // until an asset sets them apart.
    Engine::Vector3 normalLightRotation{40.5f, 353.3007f, 306.68f};
    Engine::Vector3 nightNormalLightRotation{40.5f, 353.3007f, 306.68f};
    Engine::Vector3 dayLightRotation{40.5f, 353.3007f, 306.68f};
    Engine::Vector3 nightLightRotation{40.5f, 353.3007f, 306.68f};
    float m_BloomThreshold = 0.25f;
    float m_BloomIntensity = 0.75f;
    float m_nightBloomThreshold = 0.25f;
    float m_nightBloomIntensity = 0.75f;
    Engine::Color sunShaftColor{1, 0.882f, 0.737f, 1};
    // The shaft thresholds are colours, one value per channel, while the bloom thresholds above
    // are single floats.
    Engine::Color sunShaftThreshold{0, 0, 0, 1};
    float sunShaftBlurRadius = 2;
    Engine::Color moonShaftColor{1, 0.882f, 0.737f, 1};
    Engine::Color moonShaftThreshold{0, 0, 0, 1};
    float moonShaftBlurRadius = 2;
    Engine::Color sunCloudColor{0.5f, 0.5f, 0.5f, 1};
    float sunCloudPow = 15;
    Engine::Color moonCloudColor{0.5f, 0.5f, 0.5f, 1};
    float moonCloudPow = 15;
    Engine::Vector4 DayDepthFogParams{0.0019f, -0.08f, 0.01f, 1};
    // Day and night differ in all four components. The last runs from 1 to -0.09, so halfway a
    // linear mix would give 0.455.
    Engine::Vector4 NightDepthFogParams{0.0009f, 0, 0.0018f, -0.09f};
    Engine::Color DayLinearFogColor{1, 0.95f, 0.8f, 1};
    Engine::Color DayFarFogColor{1, 0.95f, 0.8f, 1};
    Engine::Color NightLinearFogColor{1, 0.95f, 0.8f, 1};
    Engine::Color NightFarFogColor{1, 0.95f, 0.8f, 1};
    Engine::Vector4 DayHeightFogParams{-0.01f, -0.03f, 1, -0.17f};
    Engine::Vector4 NightHeightFogParams{0.01f, 0, 1, -0.01f};
    Engine::Color DayHeightFogColor{0.8f, 0.9f, 1, 0.5f};
    Engine::Color NightHeightFogColor{0.8f, 0.9f, 1, 0.5f};
    Engine::Vector2 SunScatterParams{0.001f, -0.03f};
    Engine::Vector2 MoonScatterParams{0.025f, 0};
    Engine::Color SunScatterColor{0.95f, 0.93f, 0.9f, 1};
    Engine::Color MoonScatterColor{0.95f, 0.93f, 0.9f, 1};
    Engine::Color dayColor = Engine::Color::White();
    Engine::Color nightColor = Engine::Color::Black();
    Engine::Color dayLightColor = Engine::Color::White();
    Engine::Color nightLightColor = Engine::Color::Black();
    Engine::Color dayLightSeaColor = Engine::Color::White();
    Engine::Color nightLightSeaColor = Engine::Color::Black();
    Engine::Vector2 sunSize{1, 1};
    Engine::Vector2 moonSize{12, 7};
    // Both textures start empty, so a reader must allow for a null pointer.
    std::shared_ptr<Engine::Texture> moonTexture;
    std::shared_ptr<Engine::Texture> sunTexture;
    Engine::Color sunDiskColor = Engine::Color::White();
    float sunDiskIntensity = 0.63f;
    Engine::Color moonColor = Engine::Color::White();
    float moonIntensity = 0.29f;
    Engine::Vector2 _SunOffest{-1.05f, 0.01f};
    Engine::Vector2 _MoonOffest{-9.5f, -5.61f};
    float _SunCloudDensity = 1.2f;
    float _MoonCloudDensity = 2;
    float _SunCloudScattering = 2;
    float _MoonCloudScattering = 2;
    float _SkyStrScale = 1;
    // The night default is a twentieth of the day's 1.
    float _NightSkyStrScale = 0.05f;
    float _StaticCloudHigh = 1;
    float _NightStaticCloudHigh = 1;
    float _StaticCloudMidtone = 1;
    float _NightStaticCloudMidtone = 1;
    float starsScintillation = 3.39f;
    float starfieldIntensity = 1.46f;
    float starBrightIntensity = 10000;
    Engine::Vector3 starfieldPosition{361.9f, -44.6f, 187.1f};
    // Alpha is 0 too, unlike the colours written out above, whose alpha is 1 or 0.5.
    Engine::Color starfieldColor{0, 0, 0, 0};
};

}  // namespace GameFramework
