#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Texture;
}

namespace GameFramework {

/// Publishes the city's cloud shadows to every shader, once, under the names of its fields.
class CityCloud : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;

    std::shared_ptr<Engine::Texture> CloudNoise;
    float RotSpeed = 0.1f;
    float Rotation = 1.15f;
    Engine::Vector4 CloudXZScale{0.0005f, 0.0005f, 0.001f, 0.001f};
    float CloudSpeed = 0.005f;
    float CloudPow = 32;
    float CloudStr = 1000;
    Engine::Color UnderCloudColor = Engine::Color32{80, 98, 156, 255};
    float VYScale = 0;
};

}  // namespace GameFramework
