/*
 * Draws a bloom over a camera's picture, or just copies the picture when the quality level asks
 * for a smaller scene instead. Two hooks work as a pair each frame: OnPreRender lets m_scale
 * shrink the camera, and OnRenderImage restores it before drawing. ChangeQuality decides which
 * path OnRenderImage takes; OnStart applies it to the current level and registers it with
 * DeviceQuality for later ones. OnEnable has to make the shared material first, and until then the
 * picture is only copied.
 */
#include "client/render/posteffects/AvatarBloom.h"

#include "client/platform/quality/DeviceQuality.h"
#include "client/resources/manager/ShaderMgr.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Screen.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<AvatarBloom> kRegistered;
const PropertyId kColorBlend("_ColorBlend"), kParameter("_Parameter"), kBloom("_Bloom");

std::shared_ptr<Material>& SharedMaterial() {
    static std::shared_ptr<Material> material;
    return material;
}

}  // namespace

const std::shared_ptr<Material>& AvatarBloom::BloomMaterial() {
    return SharedMaterial();
}

void AvatarBloom::Reflect(Fields& fields) {
    fields("Threshold", Threshold);
    fields("HardIntensity", HardIntensity);
    fields("HardBlurSize", HardBlurSize);
    fields("ColorBlend", ColorBlend);
    fields("BloomShader", BloomShader);
}

Handle<Camera> AvatarBloom::camera() {
    if (!m_camera) m_camera = GetComponent<Camera>();
    return m_camera;
}

void AvatarBloom::OnEnable() {
    if (!BloomShader) BloomShader = Hzn::Framework::Managers::ShaderMgr::Find("ImageEffect/AvatarBloom");
    if (!SupportsImageEffects() || !BloomShader || !BloomShader->IsSupported()) return SetEnabled(false);
    if (!SharedMaterial()) SharedMaterial() = Material::Create(BloomShader);
}

void AvatarBloom::OnStart() {
    DeviceQuality& quality = DeviceQuality::Instance();
    quality.RegisterAction({this, &AvatarBloom::ChangeQuality});
    m_listening = true;
    ChangeQuality(quality.GetCurrentQuality());
}

void AvatarBloom::OnDestroy() {
    // m_listening is set only in OnStart, so a component destroyed before it started has no action
    // to take back. HasInstance comes first so that Instance is not called when there is no
    // quality object.
    if (m_listening && DeviceQuality::HasInstance())
        DeviceQuality::Instance().UnRegisterAction({this, &AvatarBloom::ChangeQuality});
}

void AvatarBloom::ChangeQuality(QualityEnum quality) {
    const bool on = quality == QualityEnum::Middle || quality == QualityEnum::High || quality == QualityEnum::Perfect;
    SetEnabled(on);
    // Switching off leaves needScale and the scale as they were; the next level that switches on
    // sets both again.
    if (!on) return;
    needScale = quality == QualityEnum::Middle;
    SetScale(needScale ? MiddleQualityScale() : 1);
}

void AvatarBloom::SetScale(float scale) {
    m_scale.SetScale(scale);
    m_scaledForWidth = Screen::Width();
}

void AvatarBloom::OnPreRender() {
    // SetScale records the width, so a resize costs one recalculation and not one each frame.
    // Above Middle the scale is 1, which fits any width.
    if (needScale && m_scaledForWidth != Screen::Width()) SetScale(MiddleQualityScale());
    if (const Handle<Camera> own = camera()) m_scale.Shrink(*own);
}

void AvatarBloom::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                                const std::shared_ptr<RenderTexture>& destination) {
    // This stays ahead of the early copy below: OnPreRender shrank the camera for both paths, so
    // both need it restored.
    if (const Handle<Camera> own = camera()) m_scale.Restore(*own, source);
    const std::shared_ptr<Material>& material = SharedMaterial();
    if (!material || needScale) return Graphics::Blit(source, destination);

    // Other instances write to the same material, so the values are set again right before the
    // passes that read them.
    material->SetFloat(kColorBlend, ColorBlend);
    material->SetVector(kParameter, {HardBlurSize, HardIntensity, HardBlurSize, Threshold});
    const int width = source->Width(), height = source->Height();
    const RenderFormat format = source->Description().format;
    const auto sized = [format](int w, int h) { return Sized(w, h, format); };

    auto current = RenderTexture::GetTemporary(sized(width >> 1, height >> 1));
    Graphics::Blit(source, current, *material, 0);
    // The shifts count from the source's size, not from the previous texture's. A source of 1024
    // by 512 gives 512 by 256 in pass 0, 128 by 64 in passes 1 and 2, and 64 by 32 in passes 3 and
    // 4.
    const int shifts[] = {3, 3, 4, 4};
    for (int pass = 1; pass <= 4; ++pass) {
        const int shift = shifts[pass - 1];
        auto next = RenderTexture::GetTemporary(sized(width >> shift, height >> shift));
        Graphics::Blit(current, next, *material, pass);
        RenderTexture::ReleaseTemporary(current);
        current = std::move(next);
    }
    material->SetTexture(kBloom, current);
    Graphics::Blit(source, destination, *material, kCompositePass);
    RenderTexture::ReleaseTemporary(current);
}

}  // namespace GameFramework
