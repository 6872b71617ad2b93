// The blend of day and night, sun and moon, into the fog's parameters.
#include <algorithm>
#include <cmath>

#include "client/audio/AudioManager.h"
#include "client/maincity/decorations/CityCloud.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/RzPostEffects.h"
#include "client/render/posteffects/SunShaftBuffer.h"
#include "client/render/weather/FogParameterControl.h"
#include "client/render/weather/TAWeatherData.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/graphics/LensFlare.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;
using Math::Lerp;

namespace {

// Widens a two-part value to the four-part vector that the globals take, with z and w at 0.
Vector4 Flat(const Vector2& value) {
    return {value, 0, 0};
}

/// How far into a rise of `span` a position in its half has come, from 0 to 1. A record whose span is empty or
/// reversed has no rise: the half is reached at once.
float Rise(float position, float span) {
    // Testing the span first keeps the division away from 0. With a span of 0.5, a position of
    // 0.25 gives 0.5, and from 0.5 on the result holds at 1.
    return span > 0 ? std::min(std::max(position, 0.0f), span) / span : 1.0f;
}

}  // namespace

bool FogParameterControl::DayNightStrength(float v, float& strength, bool& isDay, float& eulerStrength) const {
    if (v >= 0 && v < 1) {
        strength = Rise(v, showDayTime);
        isDay = true;
        eulerStrength = v;
        return true;
    }
    if (v >= 1 && v < 2) {
        strength = 1 - Rise(v - 1, showNightTime - 1);
        isDay = false;
        eulerStrength = v - 1;
        return true;
    }
    // Exactly 2, a negative value and NaN all end here with the three outputs untouched, so a
    // caller must fill them beforehand.
    return false;
}

// Runs in a fixed order: choose v, turn it into the strengths, turn the sea and sky light, then
// write the blends that read those strengths. Without both records it returns before the clock
// advances, so the time of day stands still as well.
void FogParameterControl::SetFogParams(WeatherType type, float weatherValue) {
    if (!currentWeatherData || !targetWeatherData) return;
    float v;
    // The timeline's value is v itself and does not pass through the curve. The clock is not
    // advanced meanwhile, so the cycle goes on from the same count when the timeline lets go.
    if (timeLineControl) {
        v = _TimeLinedayNight;
    } else if (dayNightTimeEnable) {
        dayNightTimeCount += Time::Delta();
        // Kept within a turn of the cycle, so that a city left open for days keeps its pace rather than stall.
        const float turn = dayNightTimeCount / dayNightAnimationLength, folded = dayNightCurve.Fold(turn);
        // If the curve folds a turn of 1.3 to 0.3, a length of 100 seconds brings the count from
        // 130 back to 30. A length of 0 makes the turn infinite or NaN, and the finite test keeps
        // such a result out of the count.
        if (folded != turn && std::isfinite(folded)) dayNightTimeCount = folded * dayNightAnimationLength;
        v = dayNightCurve.Evaluate(dayNightTimeCount / dayNightAnimationLength);
    } else {
        dayNightTimeCount = 0.5f;
        v = dayNightCurve.Evaluate(0.5f);
    }
    dayNightValue = v;
    Melvane::AudioManager::SetRTPCValue("Day_Night", v);
    // Seeded with the last strength, so a v outside both halves keeps the previous look instead of
    // writing an unset number.
    float strength = _dayNightStr;
    DayNightStrength(v, strength, daynightChange, _dayNightEulerStr);
    _dayNightStr = strength;
    PropertyBlock& globals = Shader::Globals();
    globals.SetFloat("_DayNightValue", strength);

    globals.SetFloat("_NormalStrScale", _NormalStrScale);
    Lighting::Current().ambient = ambientColor * ambientStr;
    const QualityEnum quality = DeviceQuality::Instance().GetCurrentQuality();
    // The active state is compared first, so SetActive runs only on a change. A quality in neither
    // group leaves the sea fog object as it was.
    if (IsHighOrPerfect(quality)) {
        globals.SetTexture("_LUTTex", _LUTTex);
        if (seafogObj && !seafogObj->ActiveSelf()) seafogObj->SetActive(true);
    } else if (quality == QualityEnum::Low || quality == QualityEnum::Middle) {
        if (seafogObj && seafogObj->ActiveSelf()) seafogObj->SetActive(false);
    }
    if (seaskyLight) {
        const TAWeatherData& current = *currentWeatherData;
        // The rotation has to be set before the flare reads the pitch and before BlendSunMoon
        // reads the forward direction, or both would lag a frame behind. With the control off,
        // they follow whatever rotation the light already has.
        if (controlSeaSkyLight) {
            seaskyLight->GetTransform().SetEulerAngles(
                Lerp(current.nightLightRotation, current.dayLightRotation, _dayNightEulerStr));
        }
        if (sunFlare) {
            const float pitch = seaskyLight->GetTransform().EulerAngles().x;
            // The flare needs the day half and a pitch above 1 and up to 90 degrees: 0.5 or 200
            // switches it off. Rain hides it, snow does not.
            sunFlare->SetEnabled(pitch > 1 && pitch <= 90 && type != WeatherType::Rain && daynightChange);
        }
        BlendSunMoon(current);
    }
    BlendOutputs(type, weatherValue);
}

// Needs a live seaskyLight, which the caller has checked. Sun and moon share one set of "_SM"
// globals, so the disc is swapped when the half changes, not mixed by the strength as the sky
// colours are.
void FogParameterControl::BlendSunMoon(const TAWeatherData& current) {
    PropertyBlock& globals = Shader::Globals();
    const Transform& light = seaskyLight->GetTransform();
    // The light shines along its forward direction, so the negated one points back towards the
    // disc. It is published in world space and again in this object's own space.
    const Vector3 backward = -light.Forward();
    globals.SetMatrix("_UpMatrix", GetTransform().WorldToLocal());
    globals.SetVector("_SMPos", Vector4(backward, 0));
    globals.SetVector("_SMDirection", Vector4(GetTransform().InverseTransformDirection(backward), 0));
    globals.SetMatrix("_SMMatrix", light.WorldToLocal());
    if (daynightChange) {
        globals.SetVector("_SMSize", Flat(current.sunSize));
        globals.SetTexture("_SMTexture", current.sunTexture);
        globals.SetColor("_SMDiskColor", current.sunDiskColor);
        globals.SetFloat("_SMDiskIntensity", current.sunDiskIntensity);
        globals.SetVector("_SunMoonOffest", Flat(current._SunOffest));
    } else {
        globals.SetVector("_SMSize", Flat(current.moonSize));
        globals.SetTexture("_SMTexture", current.moonTexture);
        globals.SetColor("_SMDiskColor", current.moonColor);
        globals.SetFloat("_SMDiskIntensity", current.moonIntensity);
        globals.SetVector("_SunMoonOffest", Flat(current._MoonOffest));
    }
    // Degrees, kept within a turn for the same reason.
    m_noiseMatrixRotation = Math::Repeat(m_noiseMatrixRotation + current.starsScintillation * Time::Delta(), 360);
    // The one angle is used about all three axes. It grows by starsScintillation degrees a second,
    // so 359.5 plus a step of 1 carries on at 0.5.
    m_noiseRotation = Math::FromEuler(Vector3(m_noiseMatrixRotation));
    m_noiseMatrix = Math::Compose(Vector3(0.0f), m_noiseRotation, Vector3(1.0f));
    globals.SetColor("_StarColor", current.starfieldColor);
    globals.SetFloat("_StarIntensity", current.starfieldIntensity);
    globals.SetFloat("_StarBrightIntensity", current.starBrightIntensity);
    globals.SetMatrix("_NoiseMatrix", m_noiseMatrix);
}

// Reads _dayNightStr and both records, so it must run after SetFogParams has checked the records
// and stored this frame's strength.
void FogParameterControl::BlendOutputs(WeatherType type, float weatherValue) {
    const TAWeatherData& current = *currentWeatherData;
    const TAWeatherData& target = *targetWeatherData;
    // For any type but rain and snow the target record is not read and weatherValue has no effect.
    const bool mixed = type == WeatherType::Rain || type == WeatherType::Snow;
    const float s = _dayNightStr;
    // One output: the day/night mix of each record, then the weather's record over the clear one.
    const auto blend = [&](auto night, auto day) {
        // With s = 0.25, a current night of 0 and day of 4 give 1. If the target's mix is 2 and
        // weatherValue is 0.5, the output is 1.5.
        const auto ofCurrent = Lerp(current.*night, current.*day, s);
        return mixed ? Lerp(Lerp(target.*night, target.*day, s), ofCurrent, weatherValue) : ofCurrent;
    };
    // For fields that have one value for day and night alike, so only the weather mix applies.
    const auto single = [&](auto field) {
        return mixed ? Lerp(target.*field, current.*field, weatherValue) : current.*field;
    };
    PropertyBlock& globals = Shader::Globals();
    using W = TAWeatherData;
    // In these calls the night field comes first and the day field second. Swapping a pair would
    // turn that output's day and night round.
    globals.SetColor("_SkyTint", blend(&W::nightColor, &W::dayColor));
    globals.SetColor("_ScatterColor", blend(&W::MoonScatterColor, &W::SunScatterColor));
    globals.SetVector("_ScatterParams", Flat(blend(&W::MoonScatterParams, &W::SunScatterParams)));
    globals.SetVector("_DepthFogParams", blend(&W::NightDepthFogParams, &W::DayDepthFogParams));
    globals.SetVector("_HeightFogParams", blend(&W::NightHeightFogParams, &W::DayHeightFogParams));
    globals.SetColor("_HeightFogColor", blend(&W::NightHeightFogColor, &W::DayHeightFogColor));
    globals.SetColor("_FarFogColor", blend(&W::NightFarFogColor, &W::DayFarFogColor));
    globals.SetColor("_LinearFogColor", blend(&W::NightLinearFogColor, &W::DayLinearFogColor));
    globals.SetFloat("_CloudDensity", blend(&W::_MoonCloudDensity, &W::_SunCloudDensity));
    globals.SetFloat("_StaticCloudScattering", blend(&W::_MoonCloudScattering, &W::_SunCloudScattering));
    globals.SetFloat("_LightmapStrScale", blend(&W::_NightLightmapStrScale, &W::_LightmapStrScale));
    // With controlWind off, the component's own windFactor is published instead of the records'
    // value.
    globals.SetFloat("_TreeMoveFactor", controlWind ? single(&W::_TreeMoveFactor) : windFactor);
    if (skyMat) {
        skyMat->SetFloat("_StaticCloudIntensity", blend(&W::_NightSkyStrScale, &W::_SkyStrScale));
        skyMat->SetFloat("_StaticCloudHigh", blend(&W::_NightStaticCloudHigh, &W::_StaticCloudHigh));
        skyMat->SetFloat("_StaticCloudMidtone", blend(&W::_NightStaticCloudMidtone, &W::_StaticCloudMidtone));
    }
    // This light's rotation follows the day/night strength and mixes in the clear record. The sea
    // and sky light turns by _dayNightEulerStr within the current record alone.
    if (buildingNormalLight && controlNormalLight) {
        buildingNormalLight->SetColor(blend(&W::nightLightColor, &W::dayLightColor));
        buildingNormalLight->GetTransform().SetEulerAngles(
            blend(&W::nightNormalLightRotation, &W::normalLightRotation));
    }
    if (seaskyLight && controlSeaSkyLight) seaskyLight->SetColor(blend(&W::nightLightSeaColor, &W::dayLightSeaColor));
    if (seafogMat) seafogMat->SetFloat("_FogPow", single(&W::_SeaFogStrScale));
    // These values go into the component's fields, not into globals, and overwrite each frame
    // whatever else was set there while the control is on.
    if (uePost && controlBloom) {
        uePost->m_BloomThreshold = blend(&W::m_nightBloomThreshold, &W::m_BloomThreshold);
        uePost->m_BloomIntensity = blend(&W::m_nightBloomIntensity, &W::m_BloomIntensity);
    }
    if (sunBuffer && controlSunBuffer) {
        sunBuffer->sunColor = blend(&W::moonShaftColor, &W::sunShaftColor);
        sunBuffer->sunThreshold = blend(&W::moonShaftThreshold, &W::sunShaftThreshold);
        sunBuffer->sunShaftBlurRadius = blend(&W::moonShaftBlurRadius, &W::sunShaftBlurRadius);
    }
    if (cloudControl && controlCloudShadow) {
        cloudControl->UnderCloudColor = blend(&W::moonCloudColor, &W::sunCloudColor);
        cloudControl->CloudPow = blend(&W::moonCloudPow, &W::sunCloudPow);
        // The cloud component publishes its fields once; keep the shaders in step.
        globals.SetColor("_UnderCloudColor", cloudControl->UnderCloudColor);
        globals.SetFloat("_CloudPow", cloudControl->CloudPow);
    }
}

}  // namespace GameFramework
