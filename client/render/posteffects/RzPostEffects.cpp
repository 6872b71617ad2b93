/*
 * Draws bloom, an overlay and depth of field over the camera's picture through one shared
 * material. The viewport shrinks in OnPreRender and is given back at the start of OnRenderImage,
 * which then lets the bloom and depth-of-field steps leave their textures and values in the
 * material before the composite pass reads them. Those textures sit in members so that they
 * outlive the steps and can be released after the composite. DrawsForTheNext keeps its answer in a
 * flag that OnRenderImage reads and clears, so the two have to agree on when the grading is drawn
 * here.
 */
#include "client/render/posteffects/RzPostEffects.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/AfterEffectControl.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ImageEffects {

using namespace Engine;
using GameFramework::DeviceQuality;
using GameFramework::QualityEnum;
using GameFramework::Sized;

namespace {

const ComponentClass<RzPostEffects> kRegistered;

const PropertyId kBloomParams("_BloomParams"), kBloomColor("_BloomColor"), kOverlay("_Overlay"), kBloomTex("_BloomTex"),
    kOffsets("_offsets"), kBlurTex("_BlurTex"), kFocalDistance("_focalDistance"), kNearBlurScale("_nearBlurScale"),
    kFarBlurScale("_farBlurScale"), kUvTransform("_UV_Transform"), kOverLayIntensity("_OverLayIntensity"),
    kPictureOrigin("_PictureOrigin");

}  // namespace

void RzPostEffects::Reflect(Fields& fields) {
    fields("m_UberShader", m_UberShader);
    fields("m_BloomThreshold", m_BloomThreshold);
    fields("m_BloomIntensity", m_BloomIntensity);
    fields("m_BloomOffset", m_BloomOffset);
    fields("m_BloomStep", m_BloomStep);
    fields("m_BloomColor", m_BloomColor);
    fields("m_EnableBloom", m_EnableBloom);
    fields("m_EnableOverLayer", m_EnableOverLayer);
    fields("overLayerIntensity", overLayerIntensity);
    fields("overLayerTex", overLayerTex);
    fields("m_EnableDOF", m_EnableDOF);
    fields("m_FocalDistance", m_FocalDistance);
    fields("m_NearBlurScale", m_NearBlurScale);
    fields("m_FarBlurScale", m_FarBlurScale);
}

Handle<Camera> RzPostEffects::camera() {
    if (!m_ownCamera) m_ownCamera = GetComponent<Camera>();
    return m_ownCamera;
}

Handle<Camera> RzPostEffects::GetCamera() {
    if (!m_camera) m_camera = GetComponent<Camera>();
    return m_camera;
}

// A failed attempt is retried at the next call, but once made the material is kept: a shader
// assigned to the field later does not reach it.
std::shared_ptr<Material> RzPostEffects::GetUberMaterial() {
    if (m_uberMaterial) return m_uberMaterial;
    if (m_UberShader && m_UberShader->IsSupported()) m_uberMaterial = Material::Create(m_UberShader);
    return m_uberMaterial;
}

// Runs again for every picture, so a field written from outside shows at once. Exactly one of the
// two keywords is on afterwards.
void RzPostEffects::Prepare() {
    const std::shared_ptr<Material> material = GetUberMaterial();
    if (!material) return;
    material->SetKeyword("_OVERLAYER", m_EnableOverLayer);
    material->SetKeyword("_NO_OVERLAYER", !m_EnableOverLayer);
    if (!m_EnableOverLayer) return;
    material->SetVector(kUvTransform, {1, 0, 0, 1});
    material->SetFloat(kOverLayIntensity, overLayerIntensity);
}

// With clip planes at 1 and 101 and a distance of 11, the point lies 10 units ahead of the camera;
// a viewport depth of 10 over the range of 100 gives 0.1. Without a camera the result is 0.
float RzPostEffects::FocalDistance01(float distance) {
    const Handle<Camera> own = GetCamera();
    if (!own) return 0;
    const float nearClip = own->NearClip(), farClip = own->FarClip();
    const Transform& transform = own->GetTransform();
    const Vector3 point = transform.Position() + transform.Forward() * (distance - nearClip);
    return own->WorldToViewportPoint(point).z / (farClip - nearClip);
}

void RzPostEffects::OnStart() {
    if (!GameFramework::SupportsImageEffects()) SetEnabled(false);
    Prepare();
    // Looked up once, so a control added after the start does not change what OnPreRender does.
    _haveAfterEffectControl = static_cast<bool>(GetComponent<GameFramework::AfterEffectControl>());
    // A screen 2560 wide gives 1280 / 2560 = 0.5 on a Middle device, and one of 1280 or less gives
    // 1. At 1 the viewport is left alone.
    const bool middle = DeviceQuality::Instance().GetCurrentQuality() == QualityEnum::Middle;
    SetScale(middle ? GameFramework::MiddleQualityScale() : 1);
}

void RzPostEffects::OnPreRender() {
    // Nothing is shrunk then, and Restore finds nothing to give back and returns at once.
    if (_haveAfterEffectControl) return;
    if (const Handle<Camera> own = camera()) m_scale.Shrink(*own);
}

void RzPostEffects::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                                  const std::shared_ptr<RenderTexture>& destination) {
    // Comes before the early returns, so the viewport is whole again even when the picture is
    // merely copied, and before SetPictureAtSize measures it.
    if (const Handle<Camera> own = camera()) m_scale.Restore(*own, source);
    // The city's switch turns it on again at Perfect also where the device runs no image effects.
    if (!GameFramework::SupportsImageEffects()) return Graphics::Blit(source, destination);
    Prepare();
    const std::shared_ptr<Material> material = GetUberMaterial();
    if (!material) return Graphics::Blit(source, destination);

    if (m_EnableBloom) {
        Bloom(source, *material);
    } else {
        // The material lives on between pictures and would otherwise still hold a bloom texture
        // that has gone back to the pool.
        material->SetTexture(kBloomTex, Texture::Black());
    }
    DepthOfField(source, *material);
    const Handle<GameFramework::AfterEffectControl> grading = GradingNext();
    material->SetKeyword("_GRADE", static_cast<bool>(grading));
    SetPictureAtSize(*material, *source, destination.get());
    // A composite that the driver refuses copies the picture plainly, and the grading then grades it in its own pass:
    // here, where the camera left the grading out of the frame for this effect.
    const bool composed = Graphics::Blit(source, destination, *material, kCompositePass);
    // Reading and clearing in one step makes a yes count for one picture. If the composite fails
    // without a yes, neither branch below runs, because the grading was not left out and takes its
    // own turn.
    const bool tookTheNext = std::exchange(m_drawsForTheNext, false);
    if (grading && composed)
        grading->MarkGradedBefore();
    else if (grading && tookTheNext)
        grading->OnRenderImage(source, destination);

    // Not before the composite, which samples them. The members go back to null, so a stage
    // switched off for the next picture has nothing to release twice.
    for (std::shared_ptr<RenderTexture>* used : {&m_bloomTex, &m_dofA, &m_dofB}) {
        if (*used) RenderTexture::ReleaseTemporary(std::exchange(*used, nullptr));
    }
}

void RzPostEffects::SetPictureAtSize(Material& material, const RenderTexture& source,
                                     const RenderTexture* destination) {
    // No destination is the camera's own target, within its viewport.
    const Handle<Camera> own = destination ? Handle<Camera>() : camera();
    const Rect box =
        destination ? Rect{0, 0, static_cast<float>(destination->Width()), static_cast<float>(destination->Height())}
        : own       ? own->PixelRect()
                    : Rect{};
    // A 1280 by 720 picture going into a 2560 by 1440 box turns the keyword off; equal width and
    // height turn it on.
    material.SetKeyword("_PICTURE_AT_SIZE", box.width == static_cast<float>(source.Width()) &&
                                                box.height == static_cast<float>(source.Height()));
    material.SetVector(kPictureOrigin, {box.x, box.y, 0, 0});
}

// Tests the same two conditions that make OnRenderImage fall back to a plain copy, so no yes is
// given when the composite could not run.
bool RzPostEffects::DrawsForTheNext() {
    m_drawsForTheNext = GameFramework::SupportsImageEffects() && GetUberMaterial() && GradingNext();
    return m_drawsForTheNext;
}

Handle<GameFramework::AfterEffectControl> RzPostEffects::GradingNext() {
    std::vector<Handle<Behaviour>> siblings;
    Owner().GetComponents(siblings);
    // The remaining order decides who is next: a disabled effect or a component that is no image
    // effect may stand between the two, an active effect may not. This one drops out too while it
    // is disabled, and the search below then finds nothing.
    std::erase_if(siblings, [](const Handle<Behaviour>& sibling) {
        return !sibling->IsActiveAndEnabled() || !dynamic_cast<ImageEffect*>(sibling.Get());
    });
    const auto self =
        std::ranges::find_if(siblings, [this](const Handle<Behaviour>& each) { return each.Get() == this; });
    // The first test must stay first, as stepping past the end is undefined.
    if (self == siblings.end() || std::next(self) == siblings.end()) return {};
    const auto grading = dynamic_cast<GameFramework::AfterEffectControl*>(std::next(self)->Get());
    if (!grading || !grading->MayBeDrawnByTheEffectBefore()) return {};
    return Handle<GameFramework::AfterEffectControl>(grading);
}

// A 1920 by 1080 picture goes through 960 by 540 and 480 by 270 to 240 by 135. The first step
// filters, the next two blur, and the last texture stays for the composite.
void RzPostEffects::Bloom(const std::shared_ptr<RenderTexture>& source, Material& material) {
    const int width = source->Width(), height = source->Height();
    const auto half = RenderTexture::GetTemporary(Sized(width >> 1, height >> 1));
    const auto quarter = RenderTexture::GetTemporary(Sized(width >> 2, height >> 2));
    m_bloomTex = RenderTexture::GetTemporary(Sized(width >> 3, height >> 3));
    m_bloomTex->SetFilter(TextureFilter::Bilinear);

    const auto params = [&](float times) {
        // Just the offset grows from step to step: 1, 2, 3, 4 times the field. It has to be set
        // before the pass that uses it.
        material.SetVector(kBloomParams, {m_BloomOffset * times, m_BloomStep, m_BloomThreshold, m_BloomIntensity});
    };
    params(1);
    material.SetColor(kBloomColor, m_BloomColor);
    material.SetTexture(kOverlay, overLayerTex);
    Graphics::Blit(source, half, material, kPrefilterPass);
    params(2);
    Graphics::Blit(half, quarter, material, kBloomBlurPass);
    RenderTexture::ReleaseTemporary(half);
    params(3);
    Graphics::Blit(quarter, m_bloomTex, material, kBloomBlurPass);
    RenderTexture::ReleaseTemporary(quarter);
    // No blur follows; this is the value the composite pass finds in the material.
    params(4);
    material.SetTexture(kBloomTex, m_bloomTex);
}

void RzPostEffects::DepthOfField(const std::shared_ptr<RenderTexture>& source, Material& material) {
    material.SetKeyword("_ENABLE_DOF", m_EnableDOF);
    material.SetKeyword("_DISABLE_DOF", !m_EnableDOF);
    if (!m_EnableDOF) return;
    // Keeps the source's format, where the bloom textures take the default one.
    const RenderTextureDescription half =
        Sized(source->Width() >> 1, source->Height() >> 1, source->Description().format);
    m_dofA = RenderTexture::GetTemporary(half);
    m_dofB = RenderTexture::GetTemporary(half);
    Graphics::Blit(source, m_dofA);
    // Blurs along one axis from A into B, then along the other back into A, so A holds the result
    // and B is scratch.
    material.SetVector(kOffsets, {0, 1, 0, 0});
    Graphics::Blit(m_dofA, m_dofB, material, kDofBlurPass);
    material.SetVector(kOffsets, {1, 0, 0, 0});
    Graphics::Blit(m_dofB, m_dofA, material, kDofBlurPass);
    material.SetTexture(kBlurTex, m_dofA);
    material.SetFloat(kFocalDistance, FocalDistance01(m_FocalDistance));
    material.SetFloat(kNearBlurScale, m_NearBlurScale);
    material.SetFloat(kFarBlurScale, m_FarBlurScale);
}

}  // namespace ImageEffects
