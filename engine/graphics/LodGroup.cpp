/*
 * Lists the enabled groups and picks a group's level by comparing its height with the camera's
 * view.
 */
#include "engine/graphics/LodGroup.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/internal/ActiveList.h"
#include "engine/scene/Transform.h"

namespace Engine {

std::span<LodGroup* const> LodGroup::Active() {
    return ActiveList<LodGroup>();
}

LodGroup::~LodGroup() {
    std::erase(ActiveList<LodGroup>(), this);
}

int LodGroup::LevelFor(const Camera& camera) const {
    // Without levels this gives -1, which means that nothing shows.
    if (m_forcedLevel >= 0) return std::min(m_forcedLevel, LevelCount() - 1);

    const Vector3 scale = glm::abs(GetTransform().Scale());
    const float distance = glm::distance(GetTransform().Position(), camera.GetTransform().Position());
    // The view's height at the object: 90 degrees at distance 10 give 2 * 10 * tan(45) = 20.
    const float viewHeight =
        2 * (camera.Orthographic() ? camera.OrthographicSize()
                                   : distance * std::tan(camera.FieldOfView() / 2 * Math::kDegreesToRadians));
    const float height = m_size * std::max({scale.x, scale.y, scale.z});
    for (int level = 0; level < LevelCount(); ++level) {
        // In a view 20 high, an object 5 high misses a level at 0.6 (12) and takes one at 0.2 (4).
        if (height >= m_levels[level].screenHeight * viewHeight) return level;
    }
    return -1;
}

void LodGroup::OnEnable() {
    ActiveList<LodGroup>().push_back(this);
}

void LodGroup::OnDisable() {
    std::erase(ActiveList<LodGroup>(), this);
}

}  // namespace Engine
