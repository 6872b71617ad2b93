/*
 * Keeps a flat quad ahead of the main camera and drives its material's scroll and opacity. Each
 * update places the quad, then works out the alpha from the time since begain_time, which serves
 * the fade in and the fade out alike. FadeDestroyCloud restarts that clock and flips the flag that
 * moves RenderObject to the second fade, at whose end the object is destroyed. SetShader reads the
 * renderer's material, so the material has to be assigned before it is called.
 */
#include "client/render/weather/ScreenSpaceCloudShadow.h"

#include <algorithm>

#include "client/camera/CameraController.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Device.h"

namespace GameFramework::Werther {

using namespace Engine;

static const ComponentClass<ScreenSpaceCloudShadow> kRegistered;

namespace {

constexpr float kFadeOutSeconds = 1;
const Vector3 kScale{30, 30, 1};
const Vector3 kFlat{90, 0, 0};

}  // namespace

void ScreenSpaceCloudShadow::Reflect(Fields& fields) {
    fields("cloudTiling", cloudTiling);
    fields("cloudWindSpeed", cloudWindSpeed);
    fields("shadowColor", shadowColor);
    fields("shadowColorAlphaMax", shadowColorAlphaMax);
    fields("shadowIntensity", shadowIntensity);
    fields("dis", dis);
    fields("duration", duration);
    fields("posY", posY);
}

void ScreenSpaceCloudShadow::OnCreate() {
    _ren = GetComponent<Renderer>();
    GetTransform().SetLocalScale(kScale);
    GetTransform().SetLocalEulerAngles(kFlat);
    begain_time = Time::PreciseNow();
}

void ScreenSpaceCloudShadow::OnEnable() {
    Refresh();
}

void ScreenSpaceCloudShadow::Refresh() {
    if (_ren && _ren->SharedMaterial()) {
        // Each channel is inverted, so a darker colour gives a larger factor: red 0.2 at intensity
        // 0.3 gives 0.8 * 0.3 = 0.24.
        const float intensity = shadowIntensity;
        _ren->SharedMaterial()->SetVector(
            "_ShadowFactor",
            {(1 - shadowColor.r) * intensity, (1 - shadowColor.g) * intensity, (1 - shadowColor.b) * intensity, 1});
    }
    if (const Handle<Camera> camera = Camera::Main()) Place(camera->GetTransform(), camera->FarClip());
}

void ScreenSpaceCloudShadow::Place(const Transform& camera, float farClip) {
    // Stays dis units short of the far plane along the view: a far clip of 1000 and dis 16 give
    // 984. The height is then replaced by posY, whatever the camera's pitch.
    Vector3 position = camera.Position() + camera.Forward() * (farClip - dis);
    position.y = posY;
    GetTransform().SetPosition(position);
}

void ScreenSpaceCloudShadow::SetShader() {
    // Fetched before CheckSupport, which switches the component and its renderer off when there is
    // no shader.
    _shader = _ren && _ren->SharedMaterial() ? _ren->SharedMaterial()->GetShader() : nullptr;
    CheckSupport();
    if (_ren && _ren->SharedMaterial()) _ren->SharedMaterial()->SetColor("_Color", shadowColor);
}

void ScreenSpaceCloudShadow::CheckSupport() {
    if (!Device::SupportsImageEffects() || !Device::SupportsDepthTextures()) SetEnabled(false);
    // The renderer follows the component's own state here, so a shadow that is already disabled is
    // not drawn either.
    if (_ren) _ren->SetEnabled(Enabled());
    if (!_shader || !_shader->IsSupported()) {
        if (_ren) _ren->SetEnabled(false);
        SetEnabled(false);
    }
    // A material that came after the weather stopped: the stop that enables the shadow again has been, and it must
    // still fade out and go, unseen, rather than stay behind switched off.
    if (isDestorying) SetEnabled(true);
}

void ScreenSpaceCloudShadow::OnUpdate() {
    RenderObject();
}

void ScreenSpaceCloudShadow::OnLateUpdate() {
    // Covers a frame in which no update has placed the quad yet. Once a camera has been found,
    // this pass does nothing more.
    if (!isInit) RenderObject();
}

void ScreenSpaceCloudShadow::RenderObject() {
    const Handle<Camera> camera = CameraController::Instance().mainCamera();
    // Without a camera nothing fades and nothing is destroyed, but the clock runs on, so the alpha
    // jumps to its due value when a camera returns.
    if (!camera) return;
    isInit = true;
    Place(camera->GetTransform(), camera->FarClip());
    GetTransform().SetLocalScale(kScale);
    GetTransform().SetLocalEulerAngles(kFlat);
    const std::shared_ptr<Material> material = _ren ? _ren->SharedMaterial() : nullptr;
    if (material) {
        material->SetVector("_CloudFactor", {cloudWindSpeed.x, cloudWindSpeed.y, cloudTiling.x, cloudTiling.y});
    }
    const auto elapsed = static_cast<float>(Time::PreciseNow() - begain_time);
    if (!isDestorying) {
        // A fade of no time, or of none that a number says, from a template, is done at once rather than writing NaN.
        const float done = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1;
        // startAlpha is 0 during the fade in, so with a maximum of 0.4 and a duration of 5 the
        // alpha is 0.2 after 2.5 seconds.
        shadowColor.a = Math::Lerp(startAlpha, shadowColorAlphaMax, done);
        if (material) material->SetColor("_Color", shadowColor);
        return;
    }
    if (shadowColor.a > 0) {
        shadowColor.a = Math::Lerp(startAlpha, 0.0f, std::clamp(elapsed / kFadeOutSeconds, 0.0f, 1.0f));
        if (material) material->SetColor("_Color", shadowColor);
    }
    // By now the clamped fade above has written alpha 0, so the object goes when it can no longer
    // be seen.
    if (elapsed > kFadeOutSeconds) Engine::Destroy(Handle<SceneObject>(Owner()));
}

void ScreenSpaceCloudShadow::FadeDestroyCloud() {
    isDestorying = true;
    // Taking the current alpha avoids a jump when the fade in is cut short: from 0.2, half a
    // second later it is 0.1. A further call starts the second again from the alpha reached by
    // then.
    startAlpha = shadowColor.a;
    begain_time = Time::PreciseNow();
}

}  // namespace GameFramework::Werther
