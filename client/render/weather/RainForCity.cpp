/*
 * Turns the camera's zoom progress into a local pose for one child transform. Init picks the two
 * end poses by weather and finds the child and the camera rig; until both are there, OnUpdate does
 * nothing. Freeze and Free share one flag with OnUpdate, which decides whether the zoom or a fixed
 * pose places the child.
 */
#include "client/render/weather/RainForCity.h"

#include "client/camera/TouchCameraRig.h"
#include "engine/base/Math.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

static const ComponentClass<RainForCity> kRegistered;

void RainForCity::Init(WeatherType type) {
    if (type == WeatherType::Rain) {
        effectInfo.nearPos = {-0.4f, 3.45f, 4.32f};
        effectInfo.nearRotation = {347.28f, 68.62f, 324.93f};
        effectInfo.farPos = {-0.4f, 2.5f, 8.1f};
        effectInfo.farRotation = {0, 1.52f, 6.61f};
    } else {
        effectInfo.nearPos = {-0.32f, 2, 6.54f};
        effectInfo.nearRotation = {70.366f, 209.761f, 30.705f};
        effectInfo.farPos = {1.42f, 3.09f, 8.1f};
        effectInfo.farRotation = {301.29f, 199.104f, 8.227f};
    }
    effectInfo.weatherType = type;
    if (effectInfo.Init(GetTransform())) {
        mtCam = GetComponentInParent<Pannix::TouchCameraRig>(true);
    } else {
        SetEnabled(false);
    }
    // Following starts afresh here, so a Freeze made before Init does not last.
    isFree = true;
}

void RainForCity::Freeze(const Vector3& position, const Vector3& rotation) {
    isFree = false;
    if (!effectInfo.effectT) return;
    effectInfo.effectT->SetLocalPosition(position);
    effectInfo.effectT->SetLocalRotation(Math::FromEuler(rotation));
}

void RainForCity::OnUpdate() {
    if (!isFree || !effectInfo.effectT || !mtCam) return;
    const float zoom = mtCam->ZoomProgress();
    // Rain's height goes from 3.45 at zoom 0 to 2.5 at zoom 1, so zoom 0.5 gives 2.975.
    effectInfo.effectT->SetLocalPosition(effectInfo.nearPos + (effectInfo.farPos - effectInfo.nearPos) * zoom);
    // Along the shorter arc: the snow's poses lie more than a half turn apart as four-part rotations.
    effectInfo.effectT->SetLocalRotation(Math::Lerp(effectInfo.nearQuaternion, effectInfo.farQuaternion, zoom));
}

}  // namespace GameFramework
