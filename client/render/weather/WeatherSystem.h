#pragma once

#include <memory>

#include "client/render/weather/WorldLand.h"
#include "client/render/weather/WorldWeatherType.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {
enum class QualityEnum : std::int32_t;
}

namespace GameFramework::Werther {

class BaseWeather;
class BrightnessManager;
class TextureLerpColor;

/// The world map's weather: turns the type that the scripts choose into a screen tint, the overlay under the UI
/// camera, an effect object carried with the camera, cloud shadows or a sandstorm screen, and the weather's sound.
/// Made once when the game is entered, on the world map's "Weather" object; nothing visual below Middle quality.
class WeatherSystem : public Engine::ScriptComponent {
public:
    static constexpr float kAboveCamera = 2;

    /// The live weather system; empty when there is none.
    static Engine::Handle<WeatherSystem> Instance();
    /// Makes the "Weather" object with its two following nodes under the world map's scene root and initialises it,
    /// once per entry into the game. It shows while that root does: its tint, clouds and sand hang under it, and
    /// stopping a weather leaves its tint for the next one to fade from. One from an earlier login is stopped and
    /// destroyed first, so that only one ever shows.
    static Engine::Handle<WeatherSystem> CreateForGame(Engine::Handle<Engine::Transform> sceneRoot = nullptr);

    void Init();
    /// Nothing when the type is the current one and `allowRepeat` is false.
    void ChangeWeather(WeatherType type, bool allowRepeat);
    void LeaveOutCity();
    std::unique_ptr<BaseWeather> CreateWeather(WeatherType type);
    void PlayWeatherSound(WeatherType type);
    void ChangeQuality(QualityEnum quality);
    void OnWorldLandTypeChange(LandType landType);
    void LinkFogAndSunshine();
    void SetActiveSunShine(bool isActive);
    void FollowCamera();

    void OnUpdate() override { FollowCamera(); }
    /// It is on while the map's root shows: a hidden map hides its weather, and hears no rise of quality until it
    /// shows.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    WeatherType CurWeatherType() const { return curWeatherType; }
    BaseWeather* CurWeather() const { return curWeather.get(); }
    BrightnessManager* Brightness() const { return m_BrightnessManager.get(); }

    Engine::Handle<Engine::Transform> follow3DCameraTransform;
    Engine::Handle<Engine::Transform> followuiCameraTransform;
    Engine::Handle<Engine::SceneObject> fogPlane1;
    Engine::Handle<Engine::SceneObject> fogPlane2;
    Engine::Handle<TextureLerpColor> topBrightnessTexColor;
    Engine::Handle<TextureLerpColor> downBrightnessTexColor;
    Engine::Handle<Engine::Transform> lightshafts;

private:
    static inline Engine::Handle<WeatherSystem> instance;

    WeatherType curWeatherType = WeatherType::WT_NULL;
    std::unique_ptr<BaseWeather> curWeather;
    std::unique_ptr<BrightnessManager> m_BrightnessManager;
    Engine::Handle<Engine::Transform> cameraTransform;
    /// Whether `curWeather` was started: the one made by Init is not until the first change above Low.
    bool m_curWeatherShown = false;
    bool m_listening = false;
    /// A rise of quality came while the map's root was hidden.
    bool m_qualityMissed = false;
};

}  // namespace GameFramework::Werther
