/*
 * Draws a glow as a quad that is placed in view space and sized anew for each camera.
 */
#include "engine/graphics/LensFlare.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/internal/Projection.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

/// Its size depends on the camera, so it is never culled.
constexpr float kEverywhere = 1e9f;
/// A sun stands just inside the far plane.
constexpr float kSunDepth = 0.95f;

}  // namespace

LensFlare::LensFlare() {
    SetCastShadows(ShadowCasting::Off);
}

Bounds LensFlare::WorldBounds() {
    return {GetTransform().Position(), Vector3(kEverywhere)};
}

Renderer::Geometry LensFlare::GeometryFor(const Camera& camera) {
    const Matrix4 view = camera.ViewMatrix();
    Vector3 center = directional ? Math::TransformVector(view, -GetTransform().Forward())
                                 : Math::TransformPoint(view, GetTransform().Position());
    // The view looks along -z, so a centre at 0 or more is not in front of the camera. This also
    // keeps the division below from dividing by 0.
    if (center.z >= 0) return {};
    // Stretches the direction to the sun's depth: with a far plane of 100 and z = -0.5 the factor
    // is 190, and z becomes -95.
    if (directional) center *= camera.FarClip() * kSunDepth / -center.z;

    const Matrix4 projection = camera.ProjectionMatrix();
    // The height of the view at the centre's depth, times the fraction.
    const float side =
        size * (Unproject(projection, {0, 1}, -center.z).y - Unproject(projection, {0, -1}, -center.z).y);
    return {Mesh::Quad().get(), glm::inverse(view) * Math::Compose(center, {}, {side, side, -1})};
}

const PropertyBlock* LensFlare::DrawProperties() {
    Properties().SetColor("_Color", color * brightness);
    return &Properties();
}

std::span<const std::shared_ptr<Material>> LensFlare::DrawMaterials() {
    static const auto standard = Material::Create("Engine/Flare");
    if (SharedMaterials().empty()) return {&standard, 1};
    return SharedMaterials();
}

}  // namespace Engine
