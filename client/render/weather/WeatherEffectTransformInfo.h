#pragma once

#include "client/render/weather/WeatherType.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Transform;
}

namespace GameFramework {

/// The near and far pose of the city's camera-bound rain or snow, between which the camera's zoom places it.
struct WeatherEffectTransformInfo {
    Engine::Vector3 nearPos{0.0f};
    Engine::Vector3 nearRotation{0.0f};  ///< Euler degrees, as the next.
    Engine::Vector3 farPos{0.0f};
    Engine::Vector3 farRotation{0.0f};
    Engine::Quaternion nearQuaternion{1, 0, 0, 0};
    Engine::Quaternion farQuaternion{1, 0, 0, 0};
    /// The moving child: "rain" for rain, "snow_01" for anything else.
    Engine::Handle<Engine::Transform> effectT;
    WeatherType weatherType = WeatherType::Nothing;

    /// Makes the rotations and finds the moving child under `t`; logs and answers false without it.
    bool Init(Engine::Transform& t);
};

}  // namespace GameFramework
