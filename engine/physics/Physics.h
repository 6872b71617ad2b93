#pragma once

#include <limits>
#include <optional>

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"

namespace Engine {

struct RaycastHit {
    Handle<Collider> collider;
    Vector3 point;
    float distance = 0;
};

namespace Physics {

/// Objects on this layer are passed over unless a mask asks for them.
inline constexpr int kUntouchableLayer = 2;
inline constexpr uint32_t kDefaultRaycastLayers = ~Layers::Bit(kUntouchableLayer);

/// The nearest collider, trigger or not, that the ray enters; none for a ray that is no number.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                  uint32_t layers = kDefaultRaycastLayers);

}  // namespace Physics
}  // namespace Engine
