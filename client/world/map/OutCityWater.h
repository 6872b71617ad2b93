#pragma once

#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
}

namespace GameFramework {

/// Sits on the sea, which travels with the camera, and turns it to ice in the north and to open water in the south.
class OutCityWater : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;
    void OnUpdate() override;

    Engine::Handle<Engine::SceneObject> water, ice;
    /// The strip where the two meet.
    Engine::Handle<Engine::SceneObject> blendIce;
    std::shared_ptr<Engine::Material> material;
    /// World z: the water shows south of the first, the ice north of the second, and the strip lies at the third.
    float waterPos = 0, icePos = 0, blendPos = -300;
};

}  // namespace GameFramework
