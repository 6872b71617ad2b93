#include "client/render/scenery/MatirxTool.h"

#include <cmath>

#include "engine/graphics/Camera.h"

namespace GameFramework::MatirxTool {

bool IsPositionInView(const Engine::Camera& camera, const Engine::Vector3& position) {
    const Engine::Vector4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Engine::Vector4(position, 1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // A NaN fails both comparisons and so is out of view.
        if (!(clip[axis] >= -clip.w && clip[axis] <= clip.w)) return false;
    }
    return true;
}

}  // namespace GameFramework::MatirxTool
