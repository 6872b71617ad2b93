#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/render/weather/WeatherType.h"
#include "engine/base/Color.h"
#include "engine/base/Curve.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class CubeTexture;
class LensFlare;
class Light;
class Material;
class ObjectTemplate;
class ParticleSystem;
class ReflectionProbe;
class RenderTexture;
class Texture;
}  // namespace Engine

namespace ImageEffects {
class RzPostEffects;
}

namespace GameFramework {

class CityCloud;
class RainForCity;
class SunShaftBuffer;
class TAWeatherData;

/// The main city's weather and time of day. It chooses rain, snow or clear skies when the city is shown and keeps
/// that choice across restarts for some hours, starts the day at a point set by the device's local hour, and every
/// frame drives the rain or snow that follows the camera, the weather's shader globals and keywords ("_EnableRain",
/// "_EnableSnow"), the particle budgets by quality, the weather sound, and the blend of sky, fog and lights from its
/// weather records. A timeline may force a weather and a time of day instead.
///
/// Spread over FogParameterControl.cpp and FogParameterControlBlend.cpp (the blend).
class FogParameterControl : public Engine::ScriptComponent {
public:
    static constexpr std::string_view kWeatherKey = "CityWeather";
    static constexpr std::string_view kWeatherStartKey = "CityWeatherStartTime";

    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// Chooses the weather, or keeps a stored rain or snow that has not run out, and starts the day/night cycle.
    void ChangeWeather();
    /// Whether it took them: a time of day that is no number is refused, and the weather and its course stay.
    bool changeWeatherByType(WeatherType type, float dayNight);
    /// The placement of the live rain or snow, made now when its weather has not had its first frame yet; none in clear
    /// weather or without the weather's records or template.
    Engine::Handle<RainForCity> EffectOnCameraController();
    /// The city outlives the game: a weather and time of day that its timelines forced end with it, and the next
    /// game's city follows its own day.
    void OnReturnLogin();

    void SetWeather();
    void SetWeatherSun();
    void SetWeatherSnow();
    void SetWeatherRain();
    void GenerateRainMap();
    /// The sky, fog and light blend: `weatherValue` mixes the weather's record (1) with the clear one (0).
    void SetFogParams(WeatherType type, float weatherValue);

    /// Seconds into the day/night curve at which a local hour starts.
    static float DayNightStart(int localHour);
    /// The weather of a roll from 0 to 99.
    WeatherType WeatherOfRoll(int roll) const;
    /// The day/night strength s (1 full day, 0 full night) of a value v, or none outside both halves.
    bool DayNightStrength(float v, float& strength, bool& isDay, float& eulerStrength) const;

    bool timeLineControl = false;
    std::shared_ptr<TAWeatherData> sunnyData, rainData, snowData;
    bool controlWind = true;
    float windFactor = 1;
    bool controlNormalLight = true;
    Engine::Handle<Engine::Light> buildingNormalLight;
    bool controlSeaSkyLight = true;
    Engine::Handle<Engine::Light> seaskyLight;
    bool controlBloom = true;
    Engine::Handle<ImageEffects::RzPostEffects> uePost;
    bool controlSunBuffer = true;
    Engine::Handle<SunShaftBuffer> sunBuffer;
    bool controlCloudShadow = true;
    Engine::Handle<CityCloud> cloudControl;
    Engine::Color ambientColor = Engine::Color::White();
    float ambientStr = 1;
    Engine::Handle<Engine::ReflectionProbe> m_RefProbe;
    std::shared_ptr<Engine::CubeTexture> waterMap;
    Engine::Handle<Engine::SceneObject> seafogObj;
    std::shared_ptr<Engine::Material> seafogMat, skyMat;
    float _NormalStrScale = 1;
    std::shared_ptr<Engine::Texture> _LUTTex;
    float _TimeLinedayNight = 0.5f;
    Engine::Curve dayNightCurve;
    float dayNightAnimationLength = 100;
    float showDayTime = 0.5f;
    float showNightTime = 1.5f;
    Engine::Handle<Engine::LensFlare> sunFlare;
    WeatherType wType = WeatherType::Nothing;

    float _TimeLineSnowStr = 0.5f;
    Engine::Curve snowStrCurve;
    float snowAnimationLength = 100;
    /// Seconds of snow, in double like `rainTimeCount`: a float of a week's seconds takes no frame's time.
    double snowTimeCount = 0;
    float _SnowLine = -50, _SnowStr = 0.5f, _SnowNoiseStr = 0.04f, _SnowSlopeDamp = 50, _SnowDissolve = 1.5f,
          _SnowWetness = 50;
    Engine::Color _SnowColor{0.78f, 0.82f, 0.85f, 1}, _SnowBackColor{0.25f, 0.41f, 0.553f, 1},
        _SpecularSnow{0, 0, 0, 1};
    float _GlossSnow = 0.1f, _SpcIntensitySnow = 0.3f, _SnowBumpMicro = 0.3f, _SnowBumpMacro = 0.3f;
    std::shared_ptr<Engine::Texture> _RippleMap, _SparkleMap, _SnowIceColTex, _SnowIceNormalTex;
    Engine::Color _GlitterColor{0.5f, 0.5f, 0.5f, 0.2f};
    float _GlitterMask = 1, _GlitterMutiplyer = 1, _GlitterColorization = 0.1f, _SnowSizeRate = 0.1f,
          _SnowXSpeed = 0.8f, _SnowYSpeed = 0.5f, _SnowIceNormalStr = 0.5f;
    int _SnowLayer = 10;
    std::shared_ptr<Engine::ObjectTemplate> snowEffect;
    Engine::Handle<Engine::SceneObject> snowEffectCopy;
    std::vector<Engine::Handle<Engine::ParticleSystem>> snowParticle;

    float _TimeLineRainIntensity = 0.5f, _TimeLineWetLevel = 1, _TimeLineFloodLevelHM = 1, _TimeLineFloodLevelVC = 1;
    Engine::Curve rainIntensity, wetLevel, floodLevelHM, floodLevelVC;
    float rainAnimationLength = 500;
    double rainTimeCount = 0;
    Engine::Vector4 _RainAnimateValues{0.0f};
    std::shared_ptr<Engine::Material> rippleMat;
    std::shared_ptr<Engine::Texture> _RippleTexture;
    std::shared_ptr<Engine::RenderTexture> _RippleNormal;
    float _RainSpeed = 0.5f, _RainDropSize = 1, _RainDropStaticAmount = 1, _RainDropAmount = 1;
    std::shared_ptr<Engine::ObjectTemplate> rainEffect;
    Engine::Handle<Engine::SceneObject> thunderEffect;
    Engine::Handle<Engine::SceneObject> rainEffectCopy;
    Engine::Handle<Engine::ParticleSystem> rainParticle;
    std::vector<Engine::Handle<Engine::ParticleSystem>> thunderParticle;

    std::shared_ptr<TAWeatherData> currentWeatherData, targetWeatherData;
    float dayNightTimeCount = 0;
    bool dayNightTimeEnable = false;
    bool daynightChange = false;
    float dayNightValue = 0.5f, _dayNightStr = 0.5f, _dayNightEulerStr = 0.5f;
    Engine::Matrix4 m_noiseMatrix{0.0f};
    float m_noiseMatrixRotation = 0;
    Engine::Quaternion m_noiseRotation{0, 0, 0, 0};
    Engine::Handle<RainForCity> effectOnCameraController;
    int city_rain_rate = 0, city_rain_duration = 0, city_snow_rate = 0, city_snow_duration = 0;

private:
    Engine::Handle<Engine::SceneObject> MakeCopy(const std::shared_ptr<Engine::ObjectTemplate>& effect,
                                                 WeatherType type);
    void DestroySnow();
    void DestroyRain();
    void Sound(std::string_view state);
    void SetSoundState(std::string_view state);
    /// The snow's look, as globals for every shader that draws snow.
    void PublishSnowLook() const;
    void BlendSunMoon(const TAWeatherData& current);
    void BlendOutputs(WeatherType type, float weatherValue);

    bool m_disabling = false;
    /// Whether this showing of the city has posted its weather's sound yet. The state outlives the city, and a clear
    /// city that is left sets it to "Normal" without posting, so each showing posts its first weather's events whatever
    /// the state holds, and after that only when the state changes.
    bool m_weatherSounded = false;
    /// The state that the banks last refused, and their changes then: it is asked for again once they have changed.
    std::string m_refusedState;
    uint64_t m_refusedAt = 0;
};

}  // namespace GameFramework
