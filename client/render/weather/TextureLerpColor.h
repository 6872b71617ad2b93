#pragma once

#include <memory>
#include <optional>

#include "client/render/weather/WorldLand.h"
#include "engine/base/Color.h"
#include "engine/base/Curve.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
}

namespace GameFramework::Werther {

/// Fades the "_Color" of a material, its renderer's own unless one is given, to a new colour over `duration`.
class TextureLerpColor : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnUpdate() override;
    void ChangeColor(const Engine::Color& color);

    const Engine::Color& CurrentColor() const { return m_currentColor; }
    const Engine::Color& TargetColor() const { return m_targetColor; }

    std::shared_ptr<Engine::Material> m_texMaterial;
    float duration = 5;

private:
    Engine::Color m_currentColor = Engine::Color::White();
    Engine::Color m_targetColor = Engine::Color::White();
    Engine::Color oldColor = Engine::Color::White();
    double begain_time = 0;  ///< Game seconds, in double: a float of a week's steps by 60 ms.
};

/// Tints its object by the world map's land type, through the TextureLerpColor beside it.
class BrightnessSprite : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    /// Listens to the land type until it is destroyed.
    void OnStart() override;
    void ChangeLandType(int landTyep);

    Engine::Color m_color_grass{0, 0, 0, 1};
    Engine::Color m_color_sand{1, 0, 0, 1};

private:
    void OnLandChange(LandType type) { ChangeLandType(static_cast<int>(type)); }

    Engine::Handle<TextureLerpColor> m_textureLerpColor;
};

/// Drives a weather material's "_RainIntensity" and "_ThunderLighting" from two curves, from each enable on.
class RainController : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;

    std::optional<Engine::Curve> rainCurve;
    std::optional<Engine::Curve> thunderCurve;
    Engine::Color lightingColor = Engine::Color::White();

private:
    std::shared_ptr<Engine::Material> weatherMaterial;
    double startTime = 0;  ///< Game seconds, in double: a float of a week's steps by 60 ms.
};

}  // namespace GameFramework::Werther
