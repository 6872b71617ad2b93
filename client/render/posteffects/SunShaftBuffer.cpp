/*
 * Blurs the bright parts of a camera's picture outward from the sun and publishes the result for
 * the sun's surface to read. Init runs once a camera is known, from OnEnable or SetCamera: it
 * settles the size and parameters, records the command list and adds it to the camera. From then
 * on OnUpdate refreshes the material's values and the iteration count, while OnWillRender records
 * the same list afresh, so changes of size, target or radius take effect there. OnDisable takes
 * all of this down except the blur material, which lasts until OnDestroy.
 */
#include "client/render/posteffects/SunShaftBuffer.h"

#include <algorithm>

#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/RenderScale.h"
#include "client/render/posteffects/SunBlur.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandList.h"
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

const ComponentClass<SunShaftBuffer> kRegistered;
const PropertyId kBlurRadius4("_BlurRadius4"), kSunPosition("_SunPosition"), kSunThreshold("_SunThreshold"),
    kViewport("_Viewport"), kColorBuffer("_ColorBuffer"), kTemp("_Temp"), kAlphaCenter("_AlphaCenter"),
    kLensCenter("_LensCenter"), kColor("_Color");
constexpr int kMinIterations = 1;
constexpr float kOffsetStep = 6;

}  // namespace

void SunShaftBuffer::Reflect(Fields& fields) {
    fields("resolution", resolution, "Low Normal High");
    fields("sunTransform", sunTransform);
    fields("radialBlurIterations", radialBlurIterations);
    fields("sunColor", sunColor);
    fields("sunThreshold", sunThreshold);
    fields("sunShaftBlurRadius", sunShaftBlurRadius);
    fields("maxRadius", maxRadius);
    fields("useDepthTexture", useDepthTexture);
    fields("sunShaftMat", sunShaftMat);
    fields("shader", shader);
    fields("alphaCenter", alphaCenter);
    fields("alphaRadius", alphaRadius);
    fields("alphaStr", alphaStr);
    fields("colorCenter", colorCenter);
    fields("colorRadius", colorRadius);
    fields("colorStr", colorStr);
}

Material* SunShaftBuffer::GetMaterial() {
    return MaterialOnce(m_Material, shader, "Mobile/Castle/SunShaftsComposite");
}

void SunShaftBuffer::SetCamera(Handle<Camera> camera) {
    mCamera = camera;
    // A hidden sun keeps the camera for when it is shown: its list would otherwise blur every frame unseen, and stay
    // on the camera if the sun is dropped before it ever shows.
    if (IsActiveAndEnabled()) Init();
}

// With no main camera either, Init does nothing, and a later SetCamera completes the setup.
void SunShaftBuffer::OnEnable() {
    if (!mCamera) mCamera = Camera::Main();
    Init();
}

// Does nothing while already set up, so a camera given later does not move the list: that takes a
// disable and enable. `inited` is set last, as OnUpdate and OnWillRender act only on a finished
// setup.
void SunShaftBuffer::Init() {
    if (inited || !mCamera) return;
    // It blurs the camera's picture in textures of its own, which some devices can't; and the sun's surface would add
    // to the scene whatever a buffer that its shader cannot draw holds.
    if (!GetMaterial() || !shader || !shader->IsSupported() || !SupportsImageEffects()) return SetEnabled(false);
    DeviceQuality& quality = DeviceQuality::Instance();
    if (!m_listening) quality.RegisterAction({this, &SunShaftBuffer::ChangeQuality});
    m_listening = true;
    SetSize(quality.GetCurrentQuality());
    mRT = mCamera->TargetTexture();
    vBlurRadius4 = {1, 1, 0, 0};
    UpdateParams();
    CreateCommandBuffer();
    inited = true;
}

void SunShaftBuffer::SetSize(QualityEnum quality) {
    // Overwrites the level that the content gave: Perfect gets Normal, every other quality Low.
    resolution = quality == QualityEnum::Perfect ? SunShaftsResolution::Normal : SunShaftsResolution::Low;
    FitToCamera();
}

void SunShaftBuffer::FitToCamera() {
    // Each shift halves both sides: a 1920 x 1080 camera gives 1920 x 1080 at High, 960 x 540 at
    // Normal and 480 x 270 at Low.
    const int shift = resolution == SunShaftsResolution::High ? 0 : resolution == SunShaftsResolution::Normal ? 1 : 2;
    if (!mCamera) return;
    rtW = mCamera->PixelWidth() >> shift;
    rtH = mCamera->PixelHeight() >> shift;
}

void SunShaftBuffer::ChangeQuality(QualityEnum /*quality*/) {
    SetSize(DeviceQuality::Instance().GetCurrentQuality());
}

void SunShaftBuffer::OnUpdate() {
    if (inited) UpdateParams();
}

void SunShaftBuffer::UpdateParams() {
    // The search by name is repeated at each update for as long as no transform is held.
    if (!sunTransform) {
        if (const Handle<SceneObject> sun = Scene::Find("sunshaft_light")) sunTransform = &sun->GetTransform();
    }
    Material* material = GetMaterial();
    if (material && mCamera) {
        const Vector3 v = SunViewportPosition(*mCamera, sunTransform ? &*sunTransform : nullptr);
        material->SetVector(kSunPosition, {v.x, v.y, v.z, maxRadius});
        material->SetColor(kSunThreshold, sunThreshold);
    }
    // Written back to the field, since the recording loop counts up to it unchecked: 0 becomes 1
    // and 9 becomes 4.
    radialBlurIterations = std::clamp(radialBlurIterations, kMinIterations, kMostSunShaftIterations);
    ofs = sunShaftBlurRadius / 768;
    // The blur's own material is already up to date here; only the values of the sun's surface
    // need this one.
    if (!sunShaftMat) return;
    sunShaftMat->SetVector(kAlphaCenter, {alphaCenter.x, alphaCenter.y, alphaRadius, alphaStr});
    sunShaftMat->SetVector(kLensCenter, {colorCenter.x, colorCenter.y, colorRadius, colorStr});
    sunShaftMat->SetColor(kColor, sunColor);
}

void SunShaftBuffer::CreateCommandBuffer() {
    commandBuffer = std::make_shared<CommandList>("SunShafts");
    // Must come before the recording, which takes the picture from this camera's target.
    m_listCamera = mCamera;
    CreateSunEffect();
    mCamera->AddCommandList(CameraStage::BeforeTransparent, commandBuffer);
}

void SunShaftBuffer::OnWillRender(Camera& /*camera*/) {
    if (inited) CreateSunEffect();
}

// Records a prefilter into the colour buffer, then two radial passes per iteration, there and back
// between two temporaries. Clearing and refilling the same list object keeps it attached to its
// camera.
void SunShaftBuffer::CreateSunEffect() {
    if (!commandBuffer || !mCamera) return;
    CommandList& list = *commandBuffer;
    const std::shared_ptr<Material> material = m_Material;
    list.Clear();
    // The picture is whatever the camera draws into now: a dialog's capture may have ended since the init, and its
    // texture been destroyed with it.
    if (m_listCamera) mRT = m_listCamera->TargetTexture();
    // A new level sizes the screen only from the next frame on, and the screen may change without one.
    FitToCamera();
    list.GetTemporary(kColorBuffer, Sized(rtW, rtH));
    list.SetGlobalVector(kBlurRadius4, vBlurRadius4 * sunShaftBlurRadius);
    const Rect viewport = mCamera->PixelRect();
    list.SetGlobalVector(kViewport, {viewport.x, viewport.y, viewport.width, viewport.height});
    const TargetId picture = mRT ? TargetId(mRT) : TargetId::CameraTarget();
    list.Blit(picture, kColorBuffer, material, useDepthTexture ? kDepthPrefilterPass : kPrefilterPass);
    // `ofs` serves only the first radial pass; the loop sets the radius for those after it.
    list.SetGlobalVector(kBlurRadius4, vBlurRadius4 * ofs);
    // The radius grows with each pass. With a blur radius of 2 and two iterations, the four passes
    // use 2, 12, 24 and 36, each over 768.
    for (int i = 0; i < radialBlurIterations; ++i) {
        list.GetTemporary(kTemp, Sized(rtW >> 1, rtH >> 1));
        list.Blit(kColorBuffer, kTemp, material, kRadialPass);
        // Released so that the name can be taken again at half the size: a first buffer of 480 x
        // 270 continues as 240 x 135.
        list.ReleaseTemporary(kColorBuffer);
        list.SetGlobalVector(kBlurRadius4, vBlurRadius4 * sunShaftBlurRadius * ((2 * i + 1) * kOffsetStep) / 768.0f);
        list.GetTemporary(kColorBuffer, Sized(rtW >> 1, rtH >> 1));
        list.Blit(kTemp, kColorBuffer, material, kRadialPass);
        list.ReleaseTemporary(kTemp);
        list.SetGlobalVector(kBlurRadius4, vBlurRadius4 * sunShaftBlurRadius * ((2 * i + 2) * kOffsetStep) / 768.0f);
    }
    if (sunShaftMat) list.SetGlobalTexture(kColorBuffer, kColorBuffer);
    list.ReleaseTemporary(kColorBuffer);
}

// Clearing both flags lets the next OnEnable register, record and attach anew.
void SunShaftBuffer::OnDisable() {
    if (commandBuffer) {
        // Removed from the camera that holds the list, as `mCamera` may have been replaced since.
        if (m_listCamera) m_listCamera->RemoveCommandList(CameraStage::BeforeTransparent, commandBuffer);
        commandBuffer->Clear();
        commandBuffer.reset();
    }
    if (m_listening && DeviceQuality::HasInstance())
        DeviceQuality::Instance().UnRegisterAction({this, &SunShaftBuffer::ChangeQuality});
    m_listening = false;
    inited = false;
    mRT.reset();
}

void SunShaftBuffer::OnDestroy() {
    if (m_Material) m_Material->Destroy();
    // Applies only if a list is still held; after OnDisable there is none.
    if (commandBuffer && m_listCamera) m_listCamera->RemoveCommandList(CameraStage::BeforeTransparent, commandBuffer);
    commandBuffer.reset();
    mRT.reset();
}

}  // namespace GameFramework
