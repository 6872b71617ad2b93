/*
 * Manages a texture that can be drawn into, with optional depth and optional multisampled buffers
 * beside it. Draws go to the samples when there are any, and Upload resolves them into the plain
 * texture before it is read. Copies go the other way round: ColorFramebuffer hands out the plain
 * texture and sets m_samplesLag, and the next DrawFramebuffer first redraws that picture into the
 * samples. Storage is made on first use, not in the constructor.
 */
#include "engine/graphics/RenderTexture.h"

#include <cmath>

#include <GLES3/gl31.h>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/internal/Gpu.h"
#include "engine/graphics/internal/SampleResolve.h"
#include "engine/system/Device.h"
#include "engine/system/Image.h"

namespace Engine {

namespace {

/// The fewest samples that the driver has of at least `wanted`, else its most; 1 for none.
int SupportedSamples(GLenum format, int wanted) {
    if (wanted <= 1) return 1;
    std::array<GLint, 16> counts{};
    glGetInternalformativ(GL_RENDERBUFFER, format, GL_SAMPLES, counts.size(), counts.data());
    int samples = std::max(counts[0], 1);
    for (const GLint count : counts) {
        // With counts of 8, 4 and 2, a wish for 3 takes 8, then 4, and ends at 4; a wish for 16
        // matches nothing and keeps 8. Entries that the driver left at zero cannot match, as
        // `wanted` is above 1 here.
        if (count >= wanted) samples = count;  // they are listed most first
    }
    return samples;
}

void AttachSamples(GLenum attachment, Gpu::Name& buffer, GLenum format, int samples, const Texture& texture) {
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.Ensure());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, texture.Width(), texture.Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.Get());
}

/// The stored sRGB codes of red, green and blue as the values that a draw reads; alpha is stored as it is.
void DecodeSrgb(Bytes& pixels) {
    // Built once, on first use. Code 128 is about 0.502 encoded and 0.216 linear, so it becomes
    // 55.
    static const std::array<uint8_t, 256> kDecoded = [] {
        std::array<uint8_t, 256> table{};
        for (int code = 0; code < 256; ++code) {
            const float encoded = static_cast<float>(code) / 255;
            const float linear = encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
            table[code] = static_cast<uint8_t>(Math::RoundToInt(linear * 255));
        }
        return table;
    }();
    for (size_t index = 0; index < pixels.size(); ++index) {
        if (index % 4 != 3) pixels[index] = kDecoded[pixels[index]];
    }
}

}  // namespace

// A side of 0 becomes 1, and any positive depth becomes 24 bits. A texture without colour gets
// depth even if none was asked for, as it would otherwise hold nothing.
RenderTextureDescription RenderTextureDescription::Normalized() const {
    const int side = RenderTexture::LargestSide();
    return {std::clamp(width, 1, side),
            std::clamp(height, 1, side),
            depthBits > 0 || format == RenderFormat::None ? 24 : 0,
            format,
            std::max(samples, 1),
            srgb && format == RenderFormat::Rgba8};
}

RenderTexture::RenderTexture(const RenderTextureDescription& description)
    : Texture(description.Normalized().width, description.Normalized().height, false),
      m_description(description.Normalized()) {
    SetWrap(TextureWrap::Clamp);
}

std::shared_ptr<RenderTexture> RenderTexture::Create(const RenderTextureDescription& description) {
    return std::make_shared<RenderTexture>(description);
}

bool RenderTexture::SupportsFormat(RenderFormat format) {
    if (format != RenderFormat::Rgba16F) return true;
    // Must come before the static below, which would otherwise keep an answer taken without a
    // context for the rest of the process.
    if (!Gpu::HasContext()) return false;
    static const bool halfFloats =
        Gpu::HasExtension("GL_EXT_color_buffer_float") || Gpu::HasExtension("GL_EXT_color_buffer_half_float");
    return halfFloats;
}

int RenderTexture::LargestSide() {
    const int device = Device::MaxRenderTextureSize();
    // A device size of zero or less is ignored and kMaxSize stands alone.
    return device > 0 ? std::min(device, kMaxSize) : kMaxSize;
}

// False where the driver cannot render to half floats; ColorFormat then falls back to eight bits a
// channel.
bool RenderTexture::HoldsFloats() const {
    return m_description.format == RenderFormat::Rgba16F && SupportsFormat(RenderFormat::Rgba16F);
}

void RenderTexture::Release() {
    m_samplesLag = false;
    m_samples = 1;
    for (Gpu::Name* name : {&m_sampledFramebuffer, &m_sampledColor, &m_sampledColorTexture, &m_sampledDepth,
                            &m_framebuffer, &m_depth, &m_texture})
        name->Reset();
}

void RenderTexture::OnDestroy() {
    Release();
}

Image RenderTexture::ReadPixels() {
    // Starting from size_t keeps the product from overflowing an int. The early return below gives
    // this image at full size with nothing read into it.
    Image image{Width(), Height(), Bytes(size_t{4} * Width() * Height())};
    if (!Gpu::HasContext() || IsDestroyed() || !HasColor()) return image;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ReadFramebuffer());
    if (HoldsFloats()) {
        std::vector<float> floats(image.pixels.size());
        glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_FLOAT, floats.data());
        std::ranges::transform(floats, image.pixels.begin(), [](float value) {
            // Eight bits cannot hold values outside 0 to 1: 2.0 is stored as 255 and -1.0 as 0.
            return static_cast<uint8_t>(Math::RoundToInt(Math::Clamp01(value) * 255));
        });
    } else {
        glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        if (HoldsSrgb()) DecodeSrgb(image.pixels);
    }
    Gpu::RebindTarget();
    return image;
}

unsigned RenderTexture::DrawFramebuffer() {
    // Prepare is skipped once the storage exists, since resolving the samples would be wasted just
    // before more is drawn into them.
    if (!IsCreated()) Prepare();
    if (!IsMultisampled()) return m_framebuffer.Get();
    EnsureSamples();
    if (m_samplesLag) CatchUpSamples();
    // The samples are about to run ahead of the texture, so it has to count as changed for a later
    // Prepare to resolve them.
    MarkChanged();
    return m_sampledFramebuffer.Get();
}

unsigned RenderTexture::PictureFramebuffer() {
    if (!IsCreated()) Prepare();
    // Picks whichever side holds the newest picture, without resolving anything.
    return HasSamples() && !m_samplesLag ? m_sampledFramebuffer.Get() : m_framebuffer.Get();
}

unsigned RenderTexture::ColorFramebuffer() {
    // What was drawn into the samples lands first, so that the copy goes over it.
    Prepare();
    // Set after Prepare, because a first Prepare runs Allocate, which clears the flag and settles
    // the sample count.
    m_samplesLag = IsMultisampled();
    return m_framebuffer.Get();
}

void RenderTexture::CatchUpSamples() {
    // Cleared before the blit, which draws into this same texture and would otherwise find the
    // samples still lagging.
    m_samplesLag = false;
    const std::shared_ptr<RenderTexture> self = SharedFrom(this);
    static const auto copy = Material::Create("Engine/Copy");
    // A draw, as no copy may go into samples; it goes through a spare texture, since it reads what it writes.
    Gpu::KeepingTarget([&] { Graphics::Blit(self, self, *copy); });
}

unsigned RenderTexture::SampledColorTexture() {
    if (!IsCreated()) Prepare();
    return HasSamples() && !m_samplesLag ? m_sampledColorTexture.Get() : 0;
}

unsigned RenderTexture::ReadFramebuffer() {
    Prepare();
    return m_framebuffer.Get();
}

unsigned RenderTexture::DepthTexture() {
    if (!IsCreated()) Prepare();
    // Upload resolves colour alone, so depth and stencil are brought over here, on each request.
    if (HasSamples() && HasDepth()) Resolve(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return m_depth.Get();
}

void RenderTexture::Upload(bool isNew) {
    if (isNew)
        Allocate();
    else if (HasSamples())
        Resolve(GL_COLOR_BUFFER_BIT);
}

unsigned RenderTexture::ColorFormat() const {
    return HoldsFloats() ? GL_RGBA16F : HoldsSrgb() ? GL_SRGB8_ALPHA8 : GL_RGBA8;
}

void RenderTexture::Allocate() {
    m_samplesLag = false;
    const GLenum format = ColorFormat();
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.Ensure());
    // Without colour the texture's name stays without storage, which costs nothing.
    if (HasColor()) {
        // Works on whatever texture is bound, so the colour texture must be bound on entry and
        // this must precede the depth block, which binds another.
        glTexStorage2D(GL_TEXTURE_2D, 1, format, Width(), Height());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture.Get(), 0);
    }
    if (HasDepth()) {
        Gpu::BindForUpload(GL_TEXTURE_2D, m_depth.Ensure());
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH24_STENCIL8, Width(), Height());
        // OpenGL ES treats a depth texture read without comparison as incomplete under linear
        // filtering.
        for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
            glTexParameteri(GL_TEXTURE_2D, filter, GL_NEAREST);
        for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, m_depth.Get(), 0);
    }
    Gpu::ClearNewFramebuffer();
    // The driver may offer another count than was asked for, so later code goes by m_samples and
    // not by the description.
    m_samples = SupportedSamples(format, m_description.samples);
    Gpu::RebindTarget();
}

// Runs from DrawFramebuffer, so a texture that is only copied into never pays for sample buffers.
void RenderTexture::EnsureSamples() {
    if (HasSamples()) return;
    const GLenum format = ColorFormat();
    glBindFramebuffer(GL_FRAMEBUFFER, m_sampledFramebuffer.Ensure());
    // A shader can read a multisampled texture but not a renderbuffer, so resolving by a draw
    // needs the former.
    if (HasColor() && Gpu::ResolvesByDraw()) {
        Gpu::BindForUpload(GL_TEXTURE_2D_MULTISAMPLE, m_sampledColorTexture.Ensure());
        Gpu::AllocateSampleTexture(format, m_samples, Width(), Height());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                               m_sampledColorTexture.Get(), 0);
    } else if (HasColor()) {
        AttachSamples(GL_COLOR_ATTACHMENT0, m_sampledColor, format, m_samples, *this);
    }
    // Takes the same m_samples as the colour, as a framebuffer with differing sample counts is
    // incomplete.
    if (HasDepth()) AttachSamples(GL_DEPTH_STENCIL_ATTACHMENT, m_sampledDepth, GL_DEPTH24_STENCIL8, m_samples, *this);
    Gpu::ClearNewFramebuffer();
    Gpu::RebindTarget();
}

void RenderTexture::Resolve(unsigned buffers) {
    // One box serves both sides, because a multisample resolve in OpenGL ES cannot scale or shift
    // the picture.
    const Gpu::PixelBox whole{0, 0, Width(), Height()};
    Gpu::CopyFramebuffer(m_sampledFramebuffer.Get(), whole, m_framebuffer.Get(), whole, buffers);
}

}  // namespace Engine
