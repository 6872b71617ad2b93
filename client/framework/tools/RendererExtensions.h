#pragma once

namespace Engine {
class Camera;
class Renderer;
}  // namespace Engine

namespace GameFramework::RendererExtensions {

/// Whether the renderer's box lies inside or crosses what the camera sees, whatever their layers.
bool isVisible(Engine::Renderer& renderer, const Engine::Camera& camera);

}  // namespace GameFramework::RendererExtensions
