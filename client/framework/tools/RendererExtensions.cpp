/*
 * Tests a renderer's world bounds against the camera's view frustum.
 */
#include "client/framework/tools/RendererExtensions.h"

#include "engine/base/Geometry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"

namespace GameFramework::RendererExtensions {

bool isVisible(Engine::Renderer& renderer, const Engine::Camera& camera) {
    // Projection times view maps world space to clip space, so the frustum is in world space.
    const auto frustum = Engine::Frustum::FromMatrix(camera.ProjectionMatrix() * camera.ViewMatrix());
    return frustum.Intersects(renderer.WorldBounds());
}

}  // namespace GameFramework::RendererExtensions
