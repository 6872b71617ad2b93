/*
 * Adds light shafts around the sun to a camera's picture. Each update projects the light to a
 * viewport position, which OnRenderImage then reads: it filters the source into a temporary
 * texture, sends that back and forth through the radial pass and composites the result with the
 * source. With the sun behind the camera, the picture is copied unchanged. The quality level
 * switches the component on and off; disabling destroys the material, so GetMaterial is asked for
 * it again on every image.
 */
#include "client/render/posteffects/SunBlur.h"

#include <algorithm>

#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/RenderScale.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<SunBlur> kRegistered;
const PropertyId kParameter("_Parameter"), kBloom("_Bloom"), kBlurRadius4("_BlurRadius4"), kSunPosition("_SunPosition"),
    kSunColor("_SunColor");
constexpr float kSunDistance = 1000;
constexpr float kOffsetStep = 6;

bool ShaftsAt(QualityEnum quality) {
    return IsHighOrPerfect(quality);
}

}  // namespace

// With no light, the centre of the view stands in, and its z of 0 still passes the test in
// OnUpdate, so the shafts are drawn. Otherwise the point lies 1000 units from the world origin,
// against the light's forward direction.
Vector3 SunViewportPosition(const Camera& camera, const Transform* light) {
    if (!light) return {0.5f, 0.5f, 0};
    return camera.WorldToViewportPoint(-light->Forward() * kSunDistance);
}

void SunBlur::Reflect(Fields& fields) {
    fields("shader", shader);
    fields("resolution", resolution, "Low Middle High");
    fields("sampleSize", sampleSize);
    fields("threshhold", threshhold);
    fields("colorThr", colorThr);
    fields("blurIterations", blurIterations);
    fields("lightDir", lightDir);
    fields("radialBlurIterations", radialBlurIterations);
    fields("sunShaftBlurRadius", sunShaftBlurRadius);
    fields("maxRadius", maxRadius);
    fields("sunColor", sunColor);
    fields("finalIntensity", finalIntensity);
    fields("useDepthTexture", useDepthTexture);
}

Material* SunBlur::GetMaterial() {
    return MaterialOnce(m_Material, shader, "ImageEffect/SunBlur");
}

void SunBlur::OnStart() {
    mCamera = GetComponent<Camera>();
    DeviceQuality& quality = DeviceQuality::Instance();
    quality.RegisterAction({this, &SunBlur::ChangeQuality});
    m_listening = true;
    SetEnabled(ShaftsAt(quality.GetCurrentQuality()));
    // These checks come after the quality's choice so that they can overrule it.
    if (!SupportsImageEffects() || !GetMaterial()) return SetEnabled(false);
    if (!shader || !shader->IsSupported()) SetEnabled(false);
}

void SunBlur::ChangeQuality(QualityEnum quality) {
    SetEnabled(ShaftsAt(quality));
}

void SunBlur::OnEnable() {
    if (const auto camera = GetComponent<Camera>(); camera && useDepthTexture) camera->SetMakesDepthTexture(true);
}

void SunBlur::OnDisable() {
    if (const auto camera = GetComponent<Camera>(); camera && useDepthTexture) camera->SetMakesDepthTexture(false);
    // Exchanged for null, so that OnDestroy doesn't destroy the same material a second time.
    if (m_Material) std::exchange(m_Material, nullptr)->Destroy();
}

void SunBlur::OnDestroy() {
    // Set only in OnStart: a component that never started has nothing to unregister.
    if (m_listening && DeviceQuality::HasInstance())
        DeviceQuality::Instance().UnRegisterAction({this, &SunBlur::ChangeQuality});
    if (m_Material) m_Material->Destroy();
}

void SunBlur::OnUpdate() {
    // Looked up on each update until found, so a light that joins the scene later is still picked
    // up.
    if (!lightDir) {
        if (const Handle<SceneObject> sun = Scene::Find("Directional light Real")) lightDir = &sun->GetTransform();
    }
    if (!mCamera) mCamera = GetComponent<Camera>();
    if (!mCamera) return;
    v = SunViewportPosition(*mCamera, lightDir ? &*lightDir : nullptr);
    enbaleRenderImg = v.z >= 0;
}

void SunBlur::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                            const std::shared_ptr<RenderTexture>& destination) {
    Material* material = GetMaterial();
    // A quality change switches it on again even where the device can't run its shader, or no image effects at all.
    if (!material || !shader || !shader->IsSupported() || !SupportsImageEffects()) {
        Graphics::Blit(source, destination);
        return SetEnabled(false);
    }
    if (!enbaleRenderImg) return Graphics::Blit(source, destination);

    const RenderFormat format =
        RenderTexture::SupportsFormat(RenderFormat::Rgba16F) ? RenderFormat::Rgba16F : RenderFormat::Rgba8;
    // A 1920x1080 source is filtered at 1920x1080 for High, 480x270 for Middle and 240x135
    // otherwise.
    const int divisor = resolution == Resolution::High ? 1 : resolution == Resolution::Middle ? 4 : 8;
    // At least one slot, whatever blurIterations holds, since slot 0 carries the picture through
    // all the passes.
    rtAF.resize(static_cast<size_t>(std::clamp(blurIterations, 1, kMostSunShaftIterations)));
    rtAF[0] = RenderTexture::GetTemporary(Sized(source->Width() / divisor, source->Height() / divisor, format));

    const float step = sunShaftBlurRadius * kRadiusUnit;
    material->SetVector(kBlurRadius4, {step, step, sampleSize, 1});
    material->SetVector(kSunPosition, {v.x, v.y, v.z, maxRadius});
    material->SetVector(kParameter, {0, finalIntensity, threshhold, colorThr});
    Graphics::Blit(source, rtAF[0], *material, kPrefilterPass);

    // A count of 0 or less skips the loop, and the composite takes the prefiltered picture as it
    // is.
    const int iterations = std::min(radialBlurIterations, kMostSunShaftIterations);
    for (int i = 0; i < iterations; ++i) {
        // The divisor applies to a texture that earlier rounds have already shrunk: a width of 480
        // stays 480 in the first round, then falls to 240 and 80.
        const int width = rtAF[0]->Width() / (i + 1), height = rtAF[0]->Height() / (i + 1);
        const auto temporary = RenderTexture::GetTemporary(Sized(width, height));
        Graphics::Blit(rtAF[0], temporary, *material, kRadialPass);
        RenderTexture::ReleaseTemporary(rtAF[0]);
        float offset = (2 * i + 1) * kOffsetStep * step;
        material->SetVector(kBlurRadius4, {offset, offset, 0, 0});
        rtAF[0] = RenderTexture::GetTemporary(Sized(temporary->Width(), temporary->Height()));
        Graphics::Blit(temporary, rtAF[0], *material, kRadialPass);
        RenderTexture::ReleaseTemporary(temporary);
        // Set for the first pass of the next round: over two rounds the four passes use 1, 6, 12
        // and 18 times step.
        offset = (2 * i + 2) * kOffsetStep * step;
        material->SetVector(kBlurRadius4, {offset, offset, 0, 0});
    }
    material->SetTexture(kBloom, rtAF[0]);
    material->SetColor(kSunColor, sunColor);
    Graphics::Blit(source, destination, *material, kCompositePass);
    // The composite reads slot 0, so it goes back to the pool only now; the null left behind keeps
    // a released texture from being held until the next image.
    for (std::shared_ptr<RenderTexture>& slot : rtAF) {
        if (slot) RenderTexture::ReleaseTemporary(std::exchange(slot, nullptr));
    }
}

}  // namespace GameFramework
