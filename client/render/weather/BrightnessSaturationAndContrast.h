#pragma once

#include <memory>

#include "engine/graphics/RenderHooks.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
class Shader;
}  // namespace Engine

namespace GameFramework::Werther {

/// An image effect that switches itself off on a device without image effects.
class PostEffectsBase : public Engine::ScriptComponent {
public:
    void OnStart() override { CheckResources(); }
    void CheckResources();
    static bool CheckSupport();
};

/// The sandstorm's screen: the camera's picture drawn through `briSatConMaterial`, or copied as it is without one or
/// with one whose shader the device can't run.
class BrightnessSaturationAndContrast : public PostEffectsBase, public Engine::ImageEffect {
public:
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;

    std::shared_ptr<Engine::Shader> briSatConShader;
    std::shared_ptr<Engine::Material> briSatConMaterial;
};

}  // namespace GameFramework::Werther
