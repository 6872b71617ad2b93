/*
 * Keeps the list behind Active: enabling adds a light, and disabling or destroying removes it, so
 * no dead pointer stays.
 */
#include "engine/graphics/Light.h"

#include "engine/graphics/internal/ActiveList.h"

namespace Engine {

std::span<Light* const> Light::Active() {
    return ActiveList<Light>();
}

Light::~Light() {
    std::erase(ActiveList<Light>(), this);
}

void Light::OnEnable() {
    ActiveList<Light>().push_back(this);
}

void Light::OnDisable() {
    std::erase(ActiveList<Light>(), this);
}

}  // namespace Engine
