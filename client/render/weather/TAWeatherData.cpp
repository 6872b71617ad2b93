/*
 * Ties the weather look to the engine's data system by pairing a text key with each value of the
 * class. A static registration object names the type, and Reflect then walks one instance, handing
 * the visitor every key together with its member. No value is computed or checked here, so what
 * the visitor leaves alone keeps its default from the header.
 */
#include "client/render/weather/TAWeatherData.h"

#include "engine/graphics/Texture.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

// Nothing here reads this object. It exists for what its construction does during static
// initialisation, so it must stay although it looks idle.
static const Engine::DataClass<TAWeatherData> kRegistered;

// Lists the members in the order the header declares them, each under its own spelling. The key is
// a separate string, so renaming a member leaves the key as it was, and a new member stays unknown
// to the visitor until it gets a line here.
void TAWeatherData::Reflect(Engine::Fields& fields) {
    fields("_LightmapStrScale", _LightmapStrScale);
    fields("_NightLightmapStrScale", _NightLightmapStrScale);
    // This value and the next have no night partner, unlike the pairs around them.
    fields("_SeaFogStrScale", _SeaFogStrScale);
    fields("_TreeMoveFactor", _TreeMoveFactor);
    fields("normalLightRotation", normalLightRotation);
    fields("nightNormalLightRotation", nightNormalLightRotation);
    fields("dayLightRotation", dayLightRotation);
    fields("nightLightRotation", nightLightRotation);
    fields("m_BloomThreshold", m_BloomThreshold);
    fields("m_BloomIntensity", m_BloomIntensity);
    fields("m_nightBloomThreshold", m_nightBloomThreshold);
    fields("m_nightBloomIntensity", m_nightBloomIntensity);
    // From here on many pairs are told apart by sun and moon instead of day and night.
    fields("sunShaftColor", sunShaftColor);
    fields("sunShaftThreshold", sunShaftThreshold);
    fields("sunShaftBlurRadius", sunShaftBlurRadius);
    fields("moonShaftColor", moonShaftColor);
    fields("moonShaftThreshold", moonShaftThreshold);
    fields("moonShaftBlurRadius", moonShaftBlurRadius);
    fields("sunCloudColor", sunCloudColor);
    fields("sunCloudPow", sunCloudPow);
    fields("moonCloudColor", moonCloudColor);
    fields("moonCloudPow", moonCloudPow);
    fields("DayDepthFogParams", DayDepthFogParams);
    fields("NightDepthFogParams", NightDepthFogParams);
    fields("DayLinearFogColor", DayLinearFogColor);
    fields("DayFarFogColor", DayFarFogColor);
    fields("NightLinearFogColor", NightLinearFogColor);
    fields("NightFarFogColor", NightFarFogColor);
    fields("DayHeightFogParams", DayHeightFogParams);
    fields("NightHeightFogParams", NightHeightFogParams);
    fields("DayHeightFogColor", DayHeightFogColor);
    fields("NightHeightFogColor", NightHeightFogColor);
    fields("SunScatterParams", SunScatterParams);
    fields("MoonScatterParams", MoonScatterParams);
    fields("SunScatterColor", SunScatterColor);
    fields("MoonScatterColor", MoonScatterColor);
    fields("dayColor", dayColor);
    fields("nightColor", nightColor);
    fields("dayLightColor", dayLightColor);
    fields("nightLightColor", nightLightColor);
    fields("dayLightSeaColor", dayLightSeaColor);
    fields("nightLightSeaColor", nightLightSeaColor);
    fields("sunSize", sunSize);
    fields("moonSize", moonSize);
    // The moon comes before the sun in this pair, the reverse of the others.
    fields("moonTexture", moonTexture);
    fields("sunTexture", sunTexture);
    fields("sunDiskColor", sunDiskColor);
    fields("sunDiskIntensity", sunDiskIntensity);
    fields("moonColor", moonColor);
    fields("moonIntensity", moonIntensity);
    // The spelling of this key and the next matches the members. Correcting the string alone would
    // change the name under which the value is looked up.
    fields("_SunOffest", _SunOffest);
    fields("_MoonOffest", _MoonOffest);
    fields("_SunCloudDensity", _SunCloudDensity);
    fields("_MoonCloudDensity", _MoonCloudDensity);
    fields("_SunCloudScattering", _SunCloudScattering);
    fields("_MoonCloudScattering", _MoonCloudScattering);
    fields("_SkyStrScale", _SkyStrScale);
    fields("_NightSkyStrScale", _NightSkyStrScale);
    fields("_StaticCloudHigh", _StaticCloudHigh);
    fields("_NightStaticCloudHigh", _NightStaticCloudHigh);
    fields("_StaticCloudMidtone", _StaticCloudMidtone);
    fields("_NightStaticCloudMidtone", _NightStaticCloudMidtone);
    // The star values are single, with no day and night versions.
    fields("starsScintillation", starsScintillation);
    fields("starfieldIntensity", starfieldIntensity);
    fields("starBrightIntensity", starBrightIntensity);
    fields("starfieldPosition", starfieldPosition);
    fields("starfieldColor", starfieldColor);
}

}  // namespace GameFramework
