#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Material;
class SceneObject;
class Shader;
}  // namespace Engine

namespace Hzn::Framework::Managers {
class LifeRef;
}

namespace GameFramework::Werther {

class BrightnessManager;
class BrightnessSaturationAndContrast;
class ScreenSpaceCloudShadow;

/// Reads a material for the owner that holds it, the weather's or the brightness tint's, and keeps its bundle for as
/// long as that owner lives. Not for as long as the material does: its bundle holds it too, so that tie would never
/// end. Nothing comes for an empty path, or once the owner has gone.
void ReadMaterial(const std::string& path, const Hzn::Framework::Managers::LifeRef& owner,
                  std::function<void(std::shared_ptr<Engine::Material>)> arrival);

/// Lays a quad that covers the screen over the map, a weather's or the brightness tint's: on the scene's top layer (the
/// default one where the project has none), under the node that follows the camera, keeping its own local pose.
void OverTheMap(Engine::SceneObject& quad);

/// An object that a weather reads and carries along with the camera. Shared with the read, which may answer after the
/// call (when another read is loading one of its bundles), and so after the weather has stopped.
struct WeatherObject {
    Engine::Handle<Engine::SceneObject> object;
    /// Once set, what has come is gone and what is still to come is destroyed as it arrives.
    bool ended = false;

    /// Ends it and destroys what has come.
    void End();
};

/// One showing of one world weather: made, started, stopped and dropped by the weather system. It tints the screen
/// through the shared brightness manager, sets the overlay planes and light shafts, and may carry an effect object
/// along with the camera.
class BaseWeather {
public:
    explicit BaseWeather(BrightnessManager& brightness) : m_BrightnessManager(brightness) {}
    /// Unstopped, as the weather system's end leaves it: what it shows goes with the system's objects.
    virtual ~BaseWeather() { vfxObject->ended = true; }

    virtual void OnWeatherStart();
    virtual void OnWeatherStop();
    virtual void OnWeatherChange() {}
    virtual void OnForceStop() { BaseWeather::OnWeatherStop(); }
    /// The map has been shown or hidden. What the weather keeps under the map's root comes and goes with it; what it
    /// puts elsewhere follows here.
    virtual void OnMapShown(bool /*shown*/) {}

    const Engine::Color& TinyCol() const { return _TinyCol; }
    Engine::Handle<Engine::SceneObject> VfxObject() const { return vfxObject->object; }

    /// The cloud material's full path, from the world configuration; resolved on first use.
    static const std::string& CloudMatBundleName();

protected:
    /// Reads the object of the resource id under a configuration key into `into`, under the node that follows the
    /// camera, whenever it arrives.
    static void LoadEffect(std::string_view key, int defaultId, const std::shared_ptr<WeatherObject>& into);
    /// Fades the top overlay plane, when there is one, to a grey of that alpha (of 255).
    static void FadeTop(int alpha);
    /// Hides the light shafts. Like every step of the overlay, nothing without its top plane, so that an overlay
    /// without one stays as its content has it.
    static void HideShafts();

    BrightnessManager& m_BrightnessManager;
    Engine::Color _TinyCol = Engine::Color::White();
    std::shared_ptr<WeatherObject> vfxObject = std::make_shared<WeatherObject>();
};

class Sunny : public BaseWeather {
public:
    using BaseWeather::BaseWeather;
    void OnWeatherStart() override;
    /// The top plane, lighter on sand and ice.
    void UpdateSunshine();
};

class Cloudy : public BaseWeather {
public:
    using BaseWeather::BaseWeather;
    void OnWeatherStart() override;
    void OnWeatherStop() override;

private:
    Engine::Handle<Engine::SceneObject> quad;
    Engine::Handle<ScreenSpaceCloudShadow> shadow;
};

class OverCast : public BaseWeather {
public:
    explicit OverCast(BrightnessManager& brightness);
    void OnWeatherStart() override;
};

/// A weather with an effect object behind a configured resource id.
class FxWeather : public BaseWeather {
public:
    FxWeather(BrightnessManager& brightness, std::string_view key, int defaultId, Engine::Color tint, int topAlpha);
    void OnWeatherStart() override;

private:
    std::string m_key;
    int m_defaultId;
    int m_topAlpha;
};

class Rain : public FxWeather {
public:
    explicit Rain(BrightnessManager& brightness);
};

class Snow : public FxWeather {
public:
    /// The world setting that names the snow's effect, and the effect while it is missing. The city's cheap snowfall
    /// below High is the same effect.
    static constexpr std::string_view kEffectKey = "WEATHER_SNOW_EFFECT_ID";
    static constexpr int kDefaultEffect = 9298;

    explicit Snow(BrightnessManager& brightness);
};

class Storm : public FxWeather {
public:
    explicit Storm(BrightnessManager& brightness);
};

class Blizaard : public FxWeather {
public:
    explicit Blizaard(BrightnessManager& brightness);
    void OnWeatherStart() override;
};

class SandStorm : public FxWeather {
public:
    explicit SandStorm(BrightnessManager& brightness);
    ~SandStorm() override { sands->ended = true; }
    void OnWeatherStart() override;
    void OnWeatherStop() override;
    /// The glass on the main camera, which also draws the scenes laid over a hidden map, shows only with the map.
    void OnMapShown(bool shown) override;

    Engine::Handle<Engine::SceneObject> Sands() const { return sands->object; }

private:
    std::shared_ptr<WeatherObject> sands = std::make_shared<WeatherObject>();
    Engine::Handle<BrightnessSaturationAndContrast> Bri;
    std::shared_ptr<Engine::Shader> briSatConShader;
};

}  // namespace GameFramework::Werther
