#pragma once

#include <memory>
#include <span>

#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class Material;

/// Draws the opaque objects in front of it a second time with its own material: a blob shadow or a decal.
/// The material's shader gets `u_Projector`, from the world to the projector's clip space (see "Engine/Projector").
class Projector : public Behaviour {
public:
    static std::span<Projector* const> Active();

    ~Projector() override;

    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }

    Matrix4 ViewProjection() const;

    // As in a camera.
    bool orthographic = true;
    float orthographicSize = 1;
    float fieldOfView = 60;
    float aspect = 1;
    float nearClip = 0.1f;
    float farClip = 20;
    uint32_t ignoreLayers = 0;

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> m_material;
};

}  // namespace Engine
