#include "engine/physics/Physics.h"

#include "engine/base/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layers) {
    // Every comparison of a box's slabs with a number that is no number fails, and so lets such a ray through them all.
    if (!Math::IsFinite(ray.origin) || !Math::IsFinite(ray.direction)) return std::nullopt;
    std::optional<RaycastHit> nearest;
    for (const auto& [id, body] : PhysicsWorld::Get().Bodies()) {
        if (!(layers & Layers::Bit(body.collider->Owner().Layer()))) continue;
        const std::optional<float> distance = body.collider->WorldShape().Raycast(ray);
        if (!distance || !(*distance <= maxDistance) || (nearest && *distance >= nearest->distance)) continue;
        nearest = RaycastHit{body.collider, ray.PointAt(*distance), *distance};
    }
    return nearest;
}

}  // namespace Engine
