#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/scene/Component.h"

namespace Engine {
class Texture;
}

namespace GameFramework {

/// A renderer's own lightmap: when created it finds a slot of the scene's lightmaps that holds its textures, or
/// appends one, and gives the renderer on its object that slot. An appended slot stays for the rest of the scene.
class LightmapInfo : public Engine::Component {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;

    Engine::Vector4 m_LightmapScaleOffset{1, 1, 0, 0};
    std::shared_ptr<Engine::Texture> m_LightmapColor, m_LightmapDir, m_Shadowmask;
};

}  // namespace GameFramework
