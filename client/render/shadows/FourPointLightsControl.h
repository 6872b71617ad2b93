#pragma once

#include <vector>

#include "engine/base/Curve.h"
#include "engine/base/Geometry.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Light;
}

namespace GameFramework {

/// Animates a few point lights by curves of the game time and publishes them as arrays. The lights themselves never
/// move: only their published positions carry the curve's offset.
class FourPointLightsControl : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnUpdate() override;

    std::vector<Engine::Handle<Engine::Light>> pointLights;
    std::vector<Engine::Curve> animationCurvesPos;
    float PosOffestStr = 1;
    std::vector<Engine::Curve> animationCurvesRange;
    float RangeStr = 1;
    std::vector<Engine::Curve> animationCurvesStr;
    float LightStr = 1;
    std::vector<Engine::Vector4> pointLightPos;
    std::vector<Engine::Vector4> pointLightColor;
    Engine::Vector3 pos{0};
};

}  // namespace GameFramework
