#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Material;
class SceneObject;
}  // namespace Engine

namespace GameFramework::Werther {

class BrightnessQuad;
class WeatherSystem;

/// The tint quad of the world weather, under the weather system's node that follows the 3D camera. Owned by the
/// weather system, which must be registered before this is made.
class BrightnessManager {
public:
    static constexpr std::string_view kMaterialPath = "Misc/Weather/Material/Brightness";

    BrightnessManager();
    /// Fades the tint to the colour, as 8-bit steps; a colour with alpha shows the quad.
    void SetBrightness(const Engine::Color& color);
    /// Destroys the quad, which lets go of the material and its bundle.
    void DestroyBrightnessManager();

    Engine::Handle<Engine::SceneObject> Quad() const { return quad; }
    Engine::Handle<BrightnessQuad> Component() const { return brightnessQuad; }

private:
    Engine::Handle<Engine::SceneObject> quad;
    Engine::Handle<BrightnessQuad> brightnessQuad;
};

}  // namespace GameFramework::Werther
