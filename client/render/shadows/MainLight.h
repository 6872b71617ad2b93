#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Light;
}

namespace GameFramework {

/// On a scene's main light: publishes it and its exposure to the shaders every frame.
class MainLight : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnUpdate() override;

    Engine::Handle<Engine::Light> mainLight;
    Engine::Vector4 exposureIBL{1, 0.99f, 0.97f, 1};
};

}  // namespace GameFramework
