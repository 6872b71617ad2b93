#include "client/render/weather/FogParameterControl.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "client/audio/AudioManager.h"
#include "client/camera/CameraController.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/tools/Util.h"
#include "client/maincity/decorations/CityCloud.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/RzPostEffects.h"
#include "client/render/posteffects/SunShaftBuffer.h"
#include "client/render/weather/RainForCity.h"
#include "client/render/weather/TAWeatherData.h"
#include "client/resources/manager/ShaderMgr.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CubeTexture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/LensFlare.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/ReflectionProbe.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Preferences.h"

namespace GameFramework {

using namespace Engine;

static const ComponentClass<FogParameterControl> kRegistered;

namespace {

constexpr std::string_view kWeatherGroup = "City_Weather";
constexpr std::string_view kCityWeatherKeyword = "WV_CITY_WEATHER";
constexpr int kRippleSize = 512;
constexpr float kIntLimit = 2147483648.0f;  // 2^31, the first float past every int

/// Particles per unit of strength, by quality: Low, Middle, High, Perfect.
int Budget(float strength, std::array<int, 4> byQuality) {
    const QualityEnum quality = DeviceQuality::Instance().GetCurrentQuality();
    const int factor = quality >= QualityEnum::Low && quality <= QualityEnum::Perfect
                           ? byQuality[static_cast<size_t>(quality)]
                           : byQuality[0];
    // The strength comes from a curve or a timeline: any float, which a plain cast leaves undefined past an int.
    const float budget = strength * static_cast<float>(factor) * 2;
    if (!(budget > 0)) return 0;
    return budget < kIntLimit ? static_cast<int>(budget) : std::numeric_limits<int>::max();
}

constexpr std::array kWeatherParticles{10, 100, 300, 500};
constexpr std::array kThunderParticles{3, 5, 10, 20};

std::string_view NameOf(WeatherType type) {
    return type == WeatherType::Rain ? "Rain" : type == WeatherType::Snow ? "Snow" : "Nothing";
}

/// A stored hour that is no whole number counts as long past.
std::optional<std::int64_t> HourOf(const std::string& text) {
    return Engine::Text::ParseExact<std::int64_t>(text);
}

}  // namespace

void FogParameterControl::Reflect(Fields& fields) {
    fields("sunnyData", sunnyData);
    fields("rainData", rainData);
    fields("snowData", snowData);
    fields("controlWind", controlWind);
    fields("windFactor", windFactor);
    fields("controlNormalLight", controlNormalLight);
    fields("buildingNormalLight", buildingNormalLight);
    fields("controlSeaSkyLight", controlSeaSkyLight);
    fields("seaskyLight", seaskyLight);
    fields("controlBloom", controlBloom);
    fields("uePost", uePost);
    fields("controlSunBuffer", controlSunBuffer);
    fields("sunBuffer", sunBuffer);
    fields("controlCloudShadow", controlCloudShadow);
    fields("cloudControl", cloudControl);
    fields("ambientColor", ambientColor);
    fields("ambientStr", ambientStr);
    fields("m_RefProbe", m_RefProbe);
    fields("waterMap", waterMap);
    fields("seafogObj", seafogObj);
    fields("seafogMat", seafogMat);
    fields("skyMat", skyMat);
    fields("_NormalStrScale", _NormalStrScale);
    fields("_LUTTex", _LUTTex);
    fields("_TimeLinedayNight", _TimeLinedayNight);
    fields("dayNightCurve", dayNightCurve);
    fields("dayNightAnimationLength", dayNightAnimationLength);
    fields("showDayTime", showDayTime);
    fields("showNightTime", showNightTime);
    fields("sunFlare", sunFlare);
    fields("_TimeLineSnowStr", _TimeLineSnowStr);
    fields("snowStrCurve", snowStrCurve);
    fields("snowAnimationLength", snowAnimationLength);
    fields("_SnowLine", _SnowLine);
    fields("_SnowStr", _SnowStr);
    fields("_SnowNoiseStr", _SnowNoiseStr);
    fields("_SnowSlopeDamp", _SnowSlopeDamp);
    fields("_SnowDissolve", _SnowDissolve);
    fields("_SnowWetness", _SnowWetness);
    fields("_SnowColor", _SnowColor);
    fields("_SnowBackColor", _SnowBackColor);
    fields("_SpecularSnow", _SpecularSnow);
    fields("_GlossSnow", _GlossSnow);
    fields("_SpcIntensitySnow", _SpcIntensitySnow);
    fields("_SnowBumpMicro", _SnowBumpMicro);
    fields("_SnowBumpMacro", _SnowBumpMacro);
    fields("_RippleMap", _RippleMap);
    fields("_SparkleMap", _SparkleMap);
    fields("_SnowIceColTex", _SnowIceColTex);
    fields("_SnowIceNormalTex", _SnowIceNormalTex);
    fields("_GlitterColor", _GlitterColor);
    fields("_GlitterMask", _GlitterMask);
    fields("_GlitterMutiplyer", _GlitterMutiplyer);
    fields("_GlitterColorization", _GlitterColorization);
    fields("_SnowSizeRate", _SnowSizeRate);
    fields("_SnowXSpeed", _SnowXSpeed);
    fields("_SnowYSpeed", _SnowYSpeed);
    fields("_SnowIceNormalStr", _SnowIceNormalStr);
    fields("_SnowLayer", _SnowLayer);
    fields("snowEffect", snowEffect);
    fields("_TimeLineRainIntensity", _TimeLineRainIntensity);
    fields("_TimeLineWetLevel", _TimeLineWetLevel);
    fields("_TimeLineFloodLevelHM", _TimeLineFloodLevelHM);
    fields("_TimeLineFloodLevelVC", _TimeLineFloodLevelVC);
    fields("rainIntensity", rainIntensity);
    fields("wetLevel", wetLevel);
    fields("floodLevelHM", floodLevelHM);
    fields("floodLevelVC", floodLevelVC);
    fields("rainAnimationLength", rainAnimationLength);
    fields("_RippleTexture", _RippleTexture);
    fields("_RainSpeed", _RainSpeed);
    fields("_RainDropSize", _RainDropSize);
    fields("_RainDropStaticAmount", _RainDropStaticAmount);
    fields("_RainDropAmount", _RainDropAmount);
    fields("rainEffect", rainEffect);
    fields("thunderEffect", thunderEffect);
    fields("city_rain_rate", city_rain_rate);
    fields("city_rain_duration", city_rain_duration);
    fields("city_snow_rate", city_snow_rate);
    fields("city_snow_duration", city_snow_duration);
}

void FogParameterControl::OnCreate() {
    EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, this, &FogParameterControl::OnReturnLogin);
}

void FogParameterControl::OnReturnLogin() {
    timeLineControl = false;
}

void FogParameterControl::OnEnable() {
    m_weatherSounded = false;
    // The city's shaders read the weather's globals only while this is on.
    Shader::EnableKeyword(kCityWeatherKeyword);
    if (!m_RefProbe) {
        if (const Handle<SceneObject> probe = Scene::Find("RiverProbe_c")) {
            m_RefProbe = probe->GetComponent<ReflectionProbe>();
        }
    }
    if (m_RefProbe && !m_RefProbe->BakedTexture() && waterMap) m_RefProbe->SetBakedTexture(waterMap);
    if (!seafogObj) seafogObj = Scene::Find("SeaFog");
    const Handle<Camera> camera = CameraController::Instance().mainCamera();
    if (!uePost && camera) uePost = camera->GetComponent<ImageEffects::RzPostEffects>();
    if (!cloudControl) cloudControl = GetComponent<CityCloud>();
}

void FogParameterControl::OnDisable() {
    wType = WeatherType::Nothing;
    // The city's sound bank may be gone by now (the city is being left or the game ends): the state goes back to
    // "Normal", but no event is posted.
    m_disabling = true;
    SetWeather();
    m_disabling = false;
    SetFogParams(WeatherType::Nothing, 0);
    currentWeatherData = targetWeatherData = nullptr;
    m_RefProbe = nullptr;
    // The sea fog is kept: below High it is hidden, and the search by name when the city shows again finds only what
    // shows. It goes with the city.
    Shader::DisableKeyword(kCityWeatherKeyword);
}

void FogParameterControl::OnDestroy() {
    if (_RippleNormal) _RippleNormal->Destroy();
    _RippleNormal = nullptr;
}

float FogParameterControl::DayNightStart(int localHour) {
    if (localHour == 6) return 0;
    if (localHour == 7) return 10;
    if (localHour >= 8 && localHour <= 17) return 20;
    if (localHour == 18) return 200;
    if (localHour == 19) return 210;
    return 220;
}

WeatherType FogParameterControl::WeatherOfRoll(int roll) const {
    // Both tests include equality: a rain rate of 0 still rains on a roll of 0. The sum is taken wide, so that
    // a template's rates near the ends of the range cannot overflow it.
    if (roll <= city_rain_rate) return WeatherType::Rain;
    if (roll <= std::int64_t{city_rain_rate} + city_snow_rate) return WeatherType::Snow;
    return WeatherType::Nothing;
}

void FogParameterControl::ChangeWeather() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    dayNightTimeCount = DayNightStart(local.tm_hour);
    dayNightTimeEnable = true;

    const std::string stored = Preferences::GetString(kWeatherKey);
    const std::optional<std::int64_t> since = HourOf(Preferences::GetString(kWeatherStartKey));
    const std::int64_t hours = Util::GetTotalHours();
    // A start yet to come was written under a clock set ahead and since put right: kept, it would hold the weather for
    // as long as the clock was ahead. Compared as now - duration < start, so that a start hour edited to the edge of
    // the range cannot overflow.
    const auto lasts = [&](int duration) { return since && *since <= hours && hours - duration < *since; };
    if (stored.find("Rain") != std::string::npos) {
        wType = WeatherType::Rain;
        if (lasts(city_rain_duration)) return;
    } else if (stored.find("Snow") != std::string::npos) {
        wType = WeatherType::Snow;
        if (lasts(city_snow_duration)) return;
    }
    wType = WeatherOfRoll(Random::Range(0, 100));
    Preferences::SetStrings({{kWeatherKey, NameOf(wType)}, {kWeatherStartKey, std::to_string(hours)}});
}

bool FogParameterControl::changeWeatherByType(WeatherType type, float dayNight) {
    // One that is no number would reach the light, the fog and every shader of the city.
    if (!std::isfinite(dayNight)) {
        Debug::LogWarningFormat("ChangeCityWeather: {0} is no time of day; the weather stays as it was", dayNight);
        return false;
    }
    wType = type;
    timeLineControl = true;
    _TimeLinedayNight = dayNight;
    return true;
}

Handle<RainForCity> FogParameterControl::EffectOnCameraController() {
    const bool rain = wType == WeatherType::Rain;
    if (!rain && wType != WeatherType::Snow) return effectOnCameraController;
    // The live copy carries the placement, never the template: a copy is placed anew, and what is set on the template
    // stays with it for every later copy. One asked for before its weather's first frame, as by a timeline that sets
    // the weather and pins its effect in one go, is made now, as that frame would make it, so that the pin holds on
    // what then shows; only where that frame would, as else nothing would take it away with the weather or the city.
    Handle<SceneObject>& copy = rain ? rainEffectCopy : snowEffectCopy;
    if (!copy && IsActiveAndEnabled() && (rain ? rainData : snowData) && sunnyData) {
        if (rain) {
            DestroySnow();
        } else {
            DestroyRain();
        }
        copy = MakeCopy(rain ? rainEffect : snowEffect, wType);
    }
    // One found before belongs to the weather before this one, whose copy goes with the next frame.
    if (!effectOnCameraController || !copy || &effectOnCameraController->Owner() != copy.Get())
        effectOnCameraController = copy ? copy->GetComponent<RainForCity>() : Handle<RainForCity>();
    return effectOnCameraController;
}

void FogParameterControl::OnUpdate() {
    if (!sunBuffer) {
        if (const Handle<Camera> camera = CameraController::Instance().mainCamera()) {
            sunBuffer = camera->GetComponentInChildren<SunShaftBuffer>(true);
        }
    }
    SetWeather();
}

void FogParameterControl::SetWeather() {
    if (wType == WeatherType::Rain) return SetWeatherRain();
    if (wType == WeatherType::Snow) return SetWeatherSnow();
    SetWeatherSun();
}

void FogParameterControl::Sound(std::string_view state) {
    const bool changes = Melvane::AudioManager::GetState(kWeatherGroup) != state;
    // The banks refused this state, and none has come or gone since: asking again would only be refused again, and
    // post the weather's events and write the refusal to the log in every frame.
    if (changes && state == m_refusedState && Melvane::AudioManager::BankChanges() == m_refusedAt) return;
    if (m_disabling) {
        if (changes) SetSoundState(state);
        return;
    }
    if (!changes && m_weatherSounded) return;
    m_weatherSounded = true;
    Melvane::AudioManager::PlaySound("Ambience_City_Weather_Stop");
    SetSoundState(state);
    Melvane::AudioManager::PlaySound("Ambience_City_Weather_Play");
}

void FogParameterControl::SetSoundState(std::string_view state) {
    Melvane::AudioManager::SetState(kWeatherGroup, state);
    const bool taken = Melvane::AudioManager::GetState(kWeatherGroup) == state;
    m_refusedState = taken ? std::string() : std::string(state);
    m_refusedAt = Melvane::AudioManager::BankChanges();
}

void FogParameterControl::DestroySnow() {
    if (snowEffectCopy) Engine::Destroy(snowEffectCopy);
    snowEffectCopy = nullptr;
    snowParticle.clear();
}

void FogParameterControl::DestroyRain() {
    if (rainEffectCopy) Engine::Destroy(rainEffectCopy);
    rainEffectCopy = nullptr;
    rainParticle = nullptr;
    thunderParticle.clear();
}

Handle<SceneObject> FogParameterControl::MakeCopy(const std::shared_ptr<ObjectTemplate>& effect, WeatherType type) {
    if (!effect) return nullptr;
    const Handle<Camera> camera = SceneManager::Instance() ? CameraController::Instance().mainCamera() : Camera::Main();
    if (!camera) return nullptr;
    const Handle<SceneObject> copy = effect->Instantiate(camera->GetTransform());
    if (!copy) return nullptr;
    copy->SetActive(true);
    const Handle<RainForCity> placement = copy->GetOrAddComponent<RainForCity>();
    // A placement that came with the template has no poses yet either.
    placement->Init(type);
    effectOnCameraController = placement;
    return copy;
}

void FogParameterControl::SetWeatherSun() {
    currentWeatherData = targetWeatherData = sunnyData;
    if (!sunnyData) return;
    snowTimeCount = rainTimeCount = 0;
    DestroySnow();
    DestroyRain();
    if (thunderEffect) thunderEffect->SetActive(false);
    Shader::DisableKeyword("_EnableRain");
    Shader::DisableKeyword("_EnableSnow");
    SetFogParams(WeatherType::Nothing, 0);
    Sound("Normal");
}

void FogParameterControl::SetWeatherSnow() {
    currentWeatherData = snowData;
    targetWeatherData = sunnyData;
    if (!snowData || !sunnyData) return;
    rainTimeCount = 0;
    if (timeLineControl) {
        _SnowStr = _TimeLineSnowStr;
    } else {
        snowTimeCount += Time::Delta();
        _SnowStr = snowStrCurve.Evaluate(snowStrCurve.Fold(snowTimeCount / snowAnimationLength));
    }
    DestroyRain();
    if (thunderEffect) thunderEffect->SetActive(false);
    if (snowEffectCopy) {
        snowEffectCopy->SetActive(true);
    } else {
        snowEffectCopy = MakeCopy(snowEffect, WeatherType::Snow);
    }
    if (snowEffectCopy && snowParticle.empty())
        snowParticle = snowEffectCopy->GetComponentsInChildren<ParticleSystem>(true);
    for (const Handle<ParticleSystem>& particles : snowParticle) {
        if (particles) particles->maxParticles = Budget(_SnowStr, kWeatherParticles);
    }

    PublishSnowLook();
    Shader::DisableKeyword("_EnableRain");
    Shader::EnableKeyword("_EnableSnow");
    SetFogParams(WeatherType::Snow, _SnowStr * 2);
    Sound("Snow");
    Melvane::AudioManager::SetRTPCValue("Snow_Intensity", _SnowStr * 2);
}

void FogParameterControl::PublishSnowLook() const {
    PropertyBlock& globals = Shader::Globals();
    globals.SetInt("_SnowLayer", _SnowLayer);
    globals.SetFloat("_SnowLine", _SnowLine);
    globals.SetFloat("_SnowStr", _SnowStr);
    globals.SetFloat("_SnowNoiseStr", _SnowNoiseStr);
    globals.SetFloat("_SnowSlopeDamp", _SnowSlopeDamp);
    globals.SetFloat("_SnowDissolve", _SnowDissolve);
    globals.SetFloat("_SnowWetness", _SnowWetness);
    globals.SetColor("_SnowColor", _SnowColor);
    globals.SetColor("_SnowBackColor", _SnowBackColor);
    globals.SetColor("_SpecularSnow", _SpecularSnow);
    globals.SetFloat("_GlossSnow", _GlossSnow);
    globals.SetFloat("_SpcIntensitySnow", _SpcIntensitySnow);
    globals.SetFloat("_SnowBumpMicro", _SnowBumpMicro);
    globals.SetFloat("_SnowBumpMacro", _SnowBumpMacro);
    globals.SetTexture("_RippleMap", _RippleMap);
    globals.SetTexture("_SparkleMap", _SparkleMap);
    globals.SetColor("_GlitterColor", _GlitterColor);
    globals.SetFloat("_GlitterMask", _GlitterMask);
    globals.SetFloat("_GlitterMutiplyer", _GlitterMutiplyer);
    globals.SetFloat("_GlitterColorization", _GlitterColorization);
    globals.SetFloat("_SnowSizeRate", _SnowSizeRate);
    globals.SetFloat("_SnowXSpeed", _SnowXSpeed);
    globals.SetFloat("_SnowYSpeed", _SnowYSpeed);
    globals.SetTexture("_SnowIceColTex", _SnowIceColTex);
    globals.SetTexture("_SnowIceNormalTex", _SnowIceNormalTex);
    globals.SetFloat("_SnowIceNormalStr", _SnowIceNormalStr);
}

void FogParameterControl::SetWeatherRain() {
    currentWeatherData = rainData;
    targetWeatherData = sunnyData;
    if (!rainData || !sunnyData) return;
    snowTimeCount = 0;
    GenerateRainMap();
    DestroySnow();
    if (rainEffectCopy) {
        rainEffectCopy->SetActive(true);
    } else {
        rainEffectCopy = MakeCopy(rainEffect, WeatherType::Rain);
    }
    if (rainEffectCopy && !rainParticle) rainParticle = rainEffectCopy->GetComponentInChildren<ParticleSystem>(true);
    if (rainParticle) rainParticle->maxParticles = Budget(_RainAnimateValues.x, kWeatherParticles);
    if (thunderEffect) {
        thunderEffect->SetActive(true);
        if (thunderParticle.empty()) thunderParticle = thunderEffect->GetComponentsInChildren<ParticleSystem>(true);
        for (const Handle<ParticleSystem>& particles : thunderParticle) {
            if (particles) particles->maxParticles = Budget(_RainAnimateValues.x, kThunderParticles);
        }
    }
    const bool lightning = thunderParticle.size() >= 2 && thunderParticle[1] && thunderParticle[1]->ParticleCount() > 0;
    PropertyBlock& globals = Shader::Globals();
    globals.SetFloat("_LightningBool", lightning ? 1.0f : 0.0f);
    globals.SetFloat("_RainSpeed", _RainSpeed);
    globals.SetFloat("_RainDropSize", _RainDropSize);
    globals.SetFloat("_RainDropAmount", _RainDropAmount);
    globals.SetFloat("_RainDropStaticAmount", _RainDropStaticAmount);
    Shader::EnableKeyword("_EnableRain");
    Shader::DisableKeyword("_EnableSnow");
    SetFogParams(WeatherType::Rain, _RainAnimateValues.y);
    Sound("Rain");
    Melvane::AudioManager::SetRTPCValue("Rain_Intensity", _RainAnimateValues.x * 2);
}

void FogParameterControl::GenerateRainMap() {
    if (!rippleMat) {
        const auto shader = Hzn::Framework::Managers::ShaderMgr::Find("Weather/GenerateRippleNormal");
        if (shader) rippleMat = Material::Create(shader);
    }
    if (!_RippleNormal) {
        _RippleNormal = RenderTexture::Create({.width = kRippleSize, .height = kRippleSize});
        _RippleNormal->SetWrap(TextureWrap::Repeat);
    }
    if (timeLineControl) {
        _RainAnimateValues = {_TimeLineRainIntensity, _TimeLineWetLevel, _TimeLineFloodLevelHM, _TimeLineFloodLevelVC};
    } else {
        rainTimeCount += Time::Delta();
        const double t = rainTimeCount / rainAnimationLength;
        // Each curve read within its own turn, as a repeating one may be, with the fractions of a week's seconds.
        const auto at = [t](const Curve& curve) { return curve.Evaluate(curve.Fold(t)); };
        _RainAnimateValues = {at(rainIntensity), at(wetLevel), at(floodLevelHM), at(floodLevelVC)};
    }
    PropertyBlock& globals = Shader::Globals();
    globals.SetVector("_RainAnimateValues", _RainAnimateValues);
    // Without its material, its shader or a ripple texture there is no map to draw, and the ground has no rings; the
    // rain still falls, wets and sounds as its curves say.
    if (!rippleMat || !rippleMat->GetShader() || !_RippleTexture) return;
    globals.SetTexture("_RippleTexture", _RippleTexture);
    // A shader that the driver refuses would leave the map holding its source, which reads as rings everywhere.
    if (!rippleMat->GetShader()->IsSupported()) return;
    Graphics::Blit(std::shared_ptr<Texture>(Texture::White()), _RippleNormal, *rippleMat);
    globals.SetTexture("_RippleNormal", _RippleNormal);
}

}  // namespace GameFramework
