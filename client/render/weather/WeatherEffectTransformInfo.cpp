/*
 * Prepares a camera-bound rain or snow effect by turning its Euler angles into quaternions and
 * finding the child to move.
 */
#include "client/render/weather/WeatherEffectTransformInfo.h"

#include <string>

#include "client/framework/boot/Debug.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

bool WeatherEffectTransformInfo::Init(Engine::Transform& t) {
    nearQuaternion = Engine::Math::FromEuler(nearRotation);
    farQuaternion = Engine::Math::FromEuler(farRotation);
    const std::string name = weatherType == WeatherType::Rain ? "rain" : "snow_01";
    // Cleared first, so that a repeated call that finds nothing doesn't keep an earlier child.
    effectT = nullptr;
    for (const Engine::Handle<Engine::Transform>& child : t.Children()) {
        if (child->Owner().Name() == name) {
            effectT = child;
            break;
        }
    }
    if (!effectT) Debug::LogError("找不到节点: " + name);
    return static_cast<bool>(effectT);
}

}  // namespace GameFramework
