#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
}

namespace GameFramework {

/// Smears fast camera moves by blending each picture with what the camera showed before, the more the further the
/// camera went since the last picture; a camera at rest shows its picture as it is. The camera controller adds it to
/// the main camera, disabled, and the city switches it on.
class MotionBlur : public Engine::ScriptComponent, public Engine::ImageEffect {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnDisable() override;
    /// The game whose scripts opened the blur has ended: the main camera, which outlives it, draws the next game
    /// sharp until that game's scripts or city open it again.
    void OnReturnLogin() { SetEnabled(false); }
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;

    /// How much of the earlier pictures stays, from 0 to just below 1.
    float blurAmount = 0.6f;

private:
    std::shared_ptr<Engine::Material> m_material;
    std::shared_ptr<Engine::RenderTexture> m_accumulation;
    Engine::Vector3 m_lastPosition{0};
    Engine::Quaternion m_lastRotation{1, 0, 0, 0};
};

}  // namespace GameFramework
