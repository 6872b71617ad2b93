/*
 * Keeps a list of the enabled projectors and builds the matrix that takes world positions to a
 * projector's clip space.
 */
#include "engine/graphics/Projector.h"

#include "engine/graphics/internal/ActiveList.h"
#include "engine/graphics/internal/Projection.h"
#include "engine/scene/Transform.h"

namespace Engine {

std::span<Projector* const> Projector::Active() {
    return ActiveList<Projector>();
}

Projector::~Projector() {
    // Erasing what OnDisable already took out does nothing.
    std::erase(ActiveList<Projector>(), this);
}

Matrix4 Projector::ViewProjection() const {
    // The view acts first, then the projection.
    return ProjectionOf(orthographic, orthographic ? orthographicSize : fieldOfView, aspect, nearClip, farClip) *
           ViewFrom(GetTransform().Position(), GetTransform().Rotation());
}

void Projector::OnEnable() {
    ActiveList<Projector>().push_back(this);
}

void Projector::OnDisable() {
    std::erase(ActiveList<Projector>(), this);
}

}  // namespace Engine
