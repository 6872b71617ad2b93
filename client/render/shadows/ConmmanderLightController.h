#pragma once

#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Light;
class Transform;
}  // namespace Engine

namespace GameFramework {
class LightingAmbient;
}

namespace ImageEffects {

/// The key and second light of the character shows, published as globals for the characters' shaders.
class ConmmanderLightController : public Engine::ScriptComponent {
public:
    /// Either may be none; the globals whose source is missing keep their values. The key light's direction is its
    /// forward axis itself, unlike the main light's.
    static void UpdateLightBuffer(const Engine::Transform* mainLight, const Engine::Transform* secondLight);
    /// Only while enabled: remembers the two lights.
    void UpdateCommandBuffer(Engine::Transform* mainLight, Engine::Transform* secondLight);
    /// A scene's template may name the lights; nothing reads them back.
    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    Engine::Handle<Engine::Light> Main_Light;
    Engine::Handle<Engine::Transform> Main_Light_Transform;
    Engine::Handle<Engine::Light> Second_Light;
    Engine::Handle<Engine::Transform> Second_Light_Transform;
    Engine::Handle<GameFramework::LightingAmbient> _lightingAmbient;
};

}  // namespace ImageEffects
