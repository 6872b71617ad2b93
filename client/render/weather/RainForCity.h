#pragma once

#include "client/render/weather/WeatherEffectTransformInfo.h"
#include "engine/scene/ScriptComponent.h"

namespace Pannix {
class TouchCameraRig;
}

namespace GameFramework {

/// Places the city's camera-bound rain or snow so that it looks right at every zoom: its moving child blends from a
/// near pose to a far pose by the touch camera's zoom progress, unless a script has pinned it.
class RainForCity : public Engine::ScriptComponent {
public:
    /// Sets the poses of the kind (rain, or snow for anything else) and starts following; without the moving child
    /// the component switches itself off.
    void Init(WeatherType type);
    void Freeze(const Engine::Vector3& position, const Engine::Vector3& rotation);
    void Free() { isFree = true; }
    void OnUpdate() override;

    bool IsFree() const { return isFree; }
    const WeatherEffectTransformInfo& EffectInfo() const { return effectInfo; }

private:
    Engine::Handle<Pannix::TouchCameraRig> mtCam;
    WeatherEffectTransformInfo effectInfo;
    bool isFree = true;
};

}  // namespace GameFramework
