/*
 * Draws the camera's picture through a material, or copies it unchanged when that can't be done.
 * The base class checks the device on start and disables the component if image effects are
 * missing; the render hook makes the same check for itself.
 */
#include "client/render/weather/BrightnessSaturationAndContrast.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/ComponentType.h"
#include "engine/system/Device.h"

namespace GameFramework::Werther {

static const Engine::ComponentClass<BrightnessSaturationAndContrast> kRegistered;

bool PostEffectsBase::CheckSupport() {
    return Engine::Device::SupportsImageEffects();
}

void PostEffectsBase::CheckResources() {
    if (!CheckSupport()) SetEnabled(false);
}

void BrightnessSaturationAndContrast::OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                                                    const std::shared_ptr<Engine::RenderTexture>& destination) {
    // The conditional yields a temporary, whose life this reference extends to the end of the
    // method.
    const auto& shader = briSatConMaterial ? briSatConMaterial->GetShader() : nullptr;
    // Shown again with the map, it is on also where the device runs no image effects.
    if (shader && shader->IsSupported() && CheckSupport()) {
        Engine::Graphics::Blit(source, destination, *briSatConMaterial);
    } else {
        // The destination must be written on this path too, or the picture would stop here.
        Engine::Graphics::Blit(source, destination);
    }
}

}  // namespace GameFramework::Werther
