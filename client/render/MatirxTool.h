#pragma once

#include "engine/base/Math.h"

namespace Engine {
class Camera;
}

namespace GameFramework::MatirxTool {

/// Whether a world position lies inside the camera's clip volume, bounds included. Not a number is never in view.
bool IsPositionInView(const Engine::Camera& camera, const Engine::Vector3& position);

}  // namespace GameFramework::MatirxTool
