#pragma once

#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// Writes its value every frame to the shader global that darkens the battle for close-ups; authored sequences and
/// the close-up switch animate the value.
class BattleLightControl : public Engine::ScriptComponent {
public:
    static constexpr std::string_view kShaderGlobal = "_BattleLightControl";

    void Reflect(Engine::Fields& fields) override;
    void OnUpdate() override;

    float battleLightControl = 0;
};

}  // namespace GameFramework
