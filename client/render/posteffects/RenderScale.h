#pragma once

#include <algorithm>
#include <memory>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture.h"

namespace Engine {
class Camera;
class Material;
class Shader;
}  // namespace Engine

namespace GameFramework {

/// Lets a camera draw the scene into a fraction of its viewport, for weak devices: the viewport shrinks just before
/// the camera renders and is given back at the start of its image effect, which then fills the whole of it. Never in
/// the main city, whose picture is captured for the UI at full size. Held by each effect that offers a `Scale`.
/// Of several effects on one camera only the first to shrink it in a frame does, and it alone gives the viewport back:
/// else each would shrink the last one's picture again, and the viewport would come back smaller every frame.
class RenderScale {
public:
    RenderScale() = default;
    RenderScale(const RenderScale&) = delete;
    RenderScale& operator=(const RenderScale&) = delete;
    ~RenderScale();

    /// Always within 0.1 to 1.
    float Scale() const { return m_renderScale; }
    void SetScale(float scale);

    /// Whether the mechanism acts now: outside the main city, with a scale below 1.
    bool Applies() const;
    /// From the camera's pre-render hook.
    void Shrink(Engine::Camera& camera);
    /// At the start of the image effect: the viewport comes back and the small picture gets `filterMode`.
    void Restore(Engine::Camera& camera, const std::shared_ptr<Engine::RenderTexture>& source);

    Engine::TextureFilter filterMode = Engine::TextureFilter::Bilinear;

private:
    float m_renderScale = 1;
    Engine::Rect m_originalRect{0, 0, 0, 0};
    Engine::Rect m_scaledRect{0, 0, 0, 0};
    bool m_shrunk = false;
};

/// The shared measure of the effects that shrink their picture on a Middle device: at most 1280 pixels wide.
float MiddleQualityScale();

/// Whether the scene shown now is the main city.
bool InMainCity();

/// A working texture of an effect: at least a pixel each way, since sizes are shifted down, and no depth buffer.
inline Engine::RenderTextureDescription Sized(int width, int height,
                                              Engine::RenderFormat format = Engine::RenderFormat::Rgba8) {
    return {std::max(width, 1), std::max(height, 1), 0, format};
}

/// An effect's material, made from `shader` when first asked for; a `shader` not yet set is looked up by `shaderName`
/// then. Null while there is no such shader.
Engine::Material* MaterialOnce(std::shared_ptr<Engine::Material>& material, std::shared_ptr<Engine::Shader>& shader,
                               std::string_view shaderName);

/// Whether the device can run full-screen effects at all.
bool SupportsImageEffects();

}  // namespace GameFramework
