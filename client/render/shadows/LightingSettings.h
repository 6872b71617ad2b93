#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
}

namespace GameFramework {

/// A scene's sky, flat ambient colour and fog, as its template stores them.
struct MyLightingInfo {
    void Reflect(Engine::Fields& fields);

    std::string skyMaterialPath;  ///< Empty: no sky.
    uint8_t ambientMode = 0;      ///< Kept; the ambient is always a flat colour.
    Engine::Color ambientColor{0, 0, 0, 0};
    bool fog = false;
    Engine::Color fogColor{0, 0, 0, 0};
    uint8_t fogMode = 0;  ///< Linear 1, exponential 2, exponential squared 3.
    float fogDensity = 0;
    float fogStartDistance = 0;
    float fogEndDistance = 0;
};

/// Puts a loaded object's lighting settings back into the scene on its first frame.
class LightingSettings : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnStart() override { ApplyLighting(); }
    void OnDestroy() override { m_skyboxMat.reset(); }
    void ApplyLightingSettings() { ApplyLighting(); }

    std::optional<MyLightingInfo> m_LightingInfo;  ///< A default one is stored when none is given.
    std::shared_ptr<Engine::Material> m_skyboxMat;

private:
    void ApplyLighting();
};

}  // namespace GameFramework
