#pragma once

#include <deque>

#include "engine/base/Curve.h"
#include "engine/base/Gradient.h"
#include "engine/graphics/Renderer.h"

namespace Engine {

/// A ribbon that faces the camera, along the way that its object has lately come. Colour, width and the texture's x run
/// from the object (0) to the tail (1). Without a material it uses "Engine/Sprite".
class TrailRenderer : public Renderer {
public:
    TrailRenderer() { SetCastShadows(ShadowCasting::Off); }

    /// Forgets the way so far, as after a jump. Disabling it does so too.
    void Clear() { m_points.clear(); }

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    Bounds WorldBounds() override;
    Geometry GeometryFor(const Camera& camera) override;
    std::span<const std::shared_ptr<Material>> DrawMaterials() override;

    /// Seconds that a point of it lasts.
    float time = 0.5f;
    float width = 0.2f;
    Curve widthAlong = Curve::Linear(0, 1, 1, 0);
    Gradient color;
    /// The shortest stretch between two of its points.
    float spacing = 0.1f;

private:
    struct Point {
        Vector3 position;
        double time;
    };

    void Step();

    /// Newest first.
    std::deque<Point> m_points;
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace Engine
