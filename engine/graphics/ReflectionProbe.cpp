/*
 * Keeps a list of the enabled probes and searches it for the closest one with a live texture.
 */
#include "engine/graphics/ReflectionProbe.h"

#include "engine/graphics/Texture.h"
#include "engine/graphics/internal/ActiveList.h"
#include "engine/scene/Transform.h"

namespace Engine {

const ReflectionProbe* ReflectionProbe::Nearest(const Vector3& position) {
    const auto distanceTo = [&](const ReflectionProbe* probe) {
        return glm::distance(probe->GetTransform().Position(), position);
    };
    const ReflectionProbe* nearest = nullptr;
    for (const ReflectionProbe* probe : ActiveList<ReflectionProbe>()) {
        // A probe without a live texture is passed over however close it is, so the result is null
        // when none has one.
        if (!probe->m_bakedTexture || probe->m_bakedTexture->IsDestroyed()) continue;
        // On equal distances the probe earlier in the list stays.
        if (!nearest || distanceTo(probe) < distanceTo(nearest)) nearest = probe;
    }
    return nearest;
}

ReflectionProbe::~ReflectionProbe() {
    std::erase(ActiveList<ReflectionProbe>(), this);
}

void ReflectionProbe::OnEnable() {
    ActiveList<ReflectionProbe>().push_back(this);
}

void ReflectionProbe::OnDisable() {
    std::erase(ActiveList<ReflectionProbe>(), this);
}

}  // namespace Engine
