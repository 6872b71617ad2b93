#pragma once

#include "engine/scene/ScriptComponent.h"

namespace Engine {
class SceneObject;
}

namespace GameFramework {

/// Keeps its light casting soft shadows; and sets the engine's own shadows from the device quality.
class RzShadowCaster : public Engine::ScriptComponent {
public:
    static constexpr float kShadowDistance = 10;
    static constexpr int kHighResolution = 2048, kLowResolution = 1024;

    /// High and Perfect: all shadows at the high resolution; anything else, hard ones only at the low.
    static void ChangeShadowQuality();

    void Reflect(Engine::Fields& fields) override;
    void OnUpdate() override;

    Engine::Handle<Engine::SceneObject> m_LightSource;
};

}  // namespace GameFramework
