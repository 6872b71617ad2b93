/*
 * Holds two full-screen filters. TiltShift blurs a half-size copy in two passes and combines it
 * with the sharp picture in a third. GaussianFilter halves the picture, blurs it back and forth
 * between two pooled textures and draws the result at the destination's size. Both copy the
 * picture through while they can't run, but TiltShift then also disables itself, while
 * GaussianFilter stays on and blurs as soon as the material requested by Init is there. Pooled
 * textures are released in the method that takes them, except DownSample's result, which its
 * caller releases.
 */
#include "client/render/posteffects/CameraFilterBase.h"

#include <algorithm>

#include "client/framework/events/EventDispatch.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/RenderScale.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ShaderMgr.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace {

const ComponentClass<TiltShift> kTiltShift;
const ComponentClass<GaussianFilter> kGaussianFilter;

constexpr std::string_view kGaussianPath = "Misc/Material/Gaussian";

const PropertyId kBlurCenter("_blurCenter"), kArea("_Area"), kSamples("_Samples"), kWidth("_Width"), kHeight("_Height"),
    kBlurFactor("_blurFactor"), kBlurTex("_BlurTex");

// Takes the format from the given texture, so that each step of the Gaussian chain stores colours
// as the picture did.
RenderTextureDescription Like(const RenderTexture& texture, int width, int height) {
    return Sized(width, height, texture.Description().format);
}

}  // namespace

void CameraFilterBase::OnDestroy() {
    if (_material) _material->Destroy();
}

void CameraFilterBase::Reflect(Fields& fields) {
    fields("layerWithoutBlur", m_layerWithoutBlur);
}

void TiltShift::Reflect(Fields& fields) {
    CameraFilterBase::Reflect(fields);
    fields("OffsetPos", OffsetPos);
    fields("BlurFactor", BlurFactor);
    fields("Area", Area);
    fields("Samples", Samples);
}

void TiltShift::OnCreate() {
    EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, this, &TiltShift::OnReturnLogin);
}

// If the shader isn't found, Xmaterial stays null, and the first frame drawn copies the picture
// and closes the filter.
void TiltShift::OnStart() {
    if (const auto shader = Hzn::Framework::Managers::ShaderMgr::Find("Mobile/Castle/XBlur"))
        Xmaterial = Material::Create(shader);
}

void TiltShift::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                              const std::shared_ptr<RenderTexture>& destination) {
    // Only the top quality blurs. Nothing hears of a level change for the blur, so the first frame drawn at a lower one
    // closes it, and the scripts open it again.
    const bool runs = DeviceQuality::Instance().GetCurrentQuality() == QualityEnum::Perfect && Xmaterial &&
                      Xmaterial->GetShader() && Xmaterial->GetShader()->IsSupported() && SupportsImageEffects();
    // The copy comes before the filter closes, because this frame's destination still needs a
    // picture.
    if (!runs) {
        Graphics::Blit(source, destination);
        return SetEnabled(false);
    }
    // Maps the offset from -1..1 to the picture's 0..1: 0 gives the middle at 0.5, 0.5 gives 0.75,
    // and -1 gives the edge at 0.
    const Vector2 center = Vector2(0.5f) + OffsetPos * 0.5f;
    Xmaterial->SetVector(kBlurCenter, {center.x, center.y, 0, 0});
    Xmaterial->SetFloat(kArea, Area);
    Xmaterial->SetInt(kSamples, Samples);
    // Width and height are those of the full picture, although passes 0 and 1 write textures of
    // half that size.
    Xmaterial->SetFloat(kWidth, static_cast<float>(source->Width()));
    Xmaterial->SetFloat(kBlurFactor, BlurFactor);
    Xmaterial->SetFloat(kHeight, static_cast<float>(source->Height()));
    const RenderTextureDescription half = Sized(source->Width() / 2, source->Height() / 2);
    const auto first = RenderTexture::GetTemporary(half);
    const auto second = RenderTexture::GetTemporary(half);
    Graphics::Blit(source, first, *Xmaterial, 0);
    Graphics::Blit(first, second, *Xmaterial, 1);
    RenderTexture::ReleaseTemporary(first);
    // Pass 2 reads the sharp picture as its source and the blurred one through this texture, so
    // `second` is released only after that draw.
    Xmaterial->SetTexture(kBlurTex, second);
    Graphics::Blit(source, destination, *Xmaterial, 2);
    RenderTexture::ReleaseTemporary(second);
}

void GaussianFilter::Reflect(Fields& fields) {
    CameraFilterBase::Reflect(fields);
    fields("nIterations", nIterations);
    fields("lod", lod);
}

void GaussianFilter::Init() {
    // The callback holds a handle and not `this`, so that it can tell when the filter was
    // destroyed before the material came.
    const Handle<GaussianFilter> self(this);
    ResourceLoader::ReadSimpleResSync<Material>(nullptr, kGaussianPath, [self](std::shared_ptr<Material> loaded, int) {
        if (!self || !loaded) return;
        self->m_material = std::move(loaded);
        // The layer stays out of the blur because the main camera stops drawing it, and only once
        // the material is there: a failed load leaves the layer visible. Layer 8 clears bit 8 of
        // the mask. The `& 31` keeps the shift within 32 bits, where a larger one would be
        // undefined, so layer 33 clears bit 1.
        if (const Handle<Camera> main = Camera::Main())
            main->SetCullingMask(main->CullingMask() & ~(1u << (self->layerWithoutBlur() & 31)));
        ResourceLoader::UnloadBundleOnly(kGaussianPath, false);
    });
}

void GaussianFilter::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                                   const std::shared_ptr<RenderTexture>& destination) {
    if (!m_material || !m_material->GetShader() || !m_material->GetShader()->IsSupported())
        return Graphics::Blit(source, destination);
    const auto small = DownSample(source, lod, *m_material);
    Blur(small, destination, nIterations, *m_material);
    RenderTexture::ReleaseTemporary(small);
}

std::shared_ptr<RenderTexture> GaussianFilter::DownSample(const std::shared_ptr<RenderTexture>& src, int lod,
                                                          Material& material) {
    src->SetFilter(TextureFilter::Bilinear);
    // The picture is copied even when `lod` is 0 or less, so the caller gets a pooled texture that
    // it can release, and never `src` itself. With `lod` 2, a picture of 1000 by 600 goes to 500
    // by 300 and then to 250 by 150.
    auto current = RenderTexture::GetTemporary(Like(*src, src->Width(), src->Height()));
    Graphics::Blit(src, current);
    // A picture of one pixel has no halving left, however many the content asks for.
    for (int step = 0; step < lod && (current->Width() > 1 || current->Height() > 1); ++step) {
        auto smaller = RenderTexture::GetTemporary(Like(*current, current->Width() >> 1, current->Height() >> 1));
        current->SetFilter(TextureFilter::Bilinear);
        Graphics::Blit(current, smaller, material, 0);
        RenderTexture::ReleaseTemporary(current);
        current = std::move(smaller);
    }
    return current;
}

void GaussianFilter::Blur(const std::shared_ptr<RenderTexture>& src, const std::shared_ptr<RenderTexture>& dst,
                          int nIterations, Material& material) {
    // A draw can't read the texture that it writes, so two of the same size take turns. Working on
    // copies also leaves `src` unchanged for its owner.
    auto current = RenderTexture::GetTemporary(Like(*src, src->Width(), src->Height()));
    auto other = RenderTexture::GetTemporary(Like(*src, src->Width(), src->Height()));
    Graphics::Blit(src, current);
    // Each iteration draws twice, so 3 iterations make 6 draws and the limit of 10 makes 20. Zero
    // or a negative count leaves the picture unblurred.
    const int iterations = std::clamp(nIterations, 0, kMaxIterations);
    for (int iteration = 0; iteration < iterations; ++iteration) {
        for (const int pass : {1, 2}) {
            current->SetFilter(TextureFilter::Bilinear);
            Graphics::Blit(current, other, material, pass);
            // After the swap `current` is the texture just written, which is why the last copy
            // below reads `current` whatever the count.
            std::swap(current, other);
        }
    }
    Graphics::Blit(current, dst);
    RenderTexture::ReleaseTemporary(current);
    RenderTexture::ReleaseTemporary(other);
}

}  // namespace GameFramework
