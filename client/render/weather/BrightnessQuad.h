#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
}

namespace GameFramework::Werther {

/// The world weather's tint quad, carried along with the camera: fades its material's "_TintColor" to a new colour
/// over five seconds, and hides itself when a fade ends on white. Its renderer draws only while the colour is a tint.
class BrightnessQuad : public Engine::ScriptComponent {
public:
    static constexpr float fadeTime = 5;

    /// Starts a fade from the colour reached so far.
    void ChangeBrightnessQuad(const Engine::Color& target);
    void OnUpdate() override;

    const std::shared_ptr<Engine::Material>& MatBrightness() const { return matBrightness; }
    void SetMatBrightness(std::shared_ptr<Engine::Material> material) { matBrightness = std::move(material); }
    const Engine::Color& CurrentColor() const { return currentColor; }
    bool IsChanging() const { return isChangeingColor; }

private:
    void DrawOnlyATint();

    Engine::Color startColor = Engine::Color::White();
    Engine::Color targetColor = Engine::Color::White();
    Engine::Color currentColor = Engine::Color::White();
    std::shared_ptr<Engine::Material> matBrightness;
    double startTime = 0;  ///< Game seconds, in double: a float of a week's steps by 60 ms.
    bool isChangeingColor = false;
};

}  // namespace GameFramework::Werther
