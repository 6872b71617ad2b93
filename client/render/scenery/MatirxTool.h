#pragma once

#include "engine/base/Geometry.h"

namespace Engine {
class Camera;
}

namespace GameFramework::MatirxTool {

/// Whether a world point lies inside the camera's view volume, bounds included. A point that is not a number is not.
bool IsPositionInView(const Engine::Camera& camera, const Engine::Vector3& position);

}  // namespace GameFramework::MatirxTool
