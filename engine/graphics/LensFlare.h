#pragma once

#include <memory>

#include "engine/graphics/Renderer.h"

namespace Engine {

/// A glow that faces the camera, at its object or, for a sun, far off against its object's +z.
/// Whatever stands in front hides it. Without a material it uses "Engine/Flare".
class LensFlare : public Renderer {
public:
    LensFlare();

    void Reflect(Fields& fields) override;
    Bounds WorldBounds() override;
    Geometry GeometryFor(const Camera& camera) override;
    const PropertyBlock* DrawProperties() override;
    std::span<const std::shared_ptr<Material>> DrawMaterials() override;

    Color color{1, 1, 1, 1};
    float brightness = 1;
    float size = 0.4f;  ///< A fraction of the view's height.
    bool directional = false;
};

}  // namespace Engine
