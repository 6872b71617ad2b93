#pragma once

#include <memory>

#include "engine/graphics/Texture.h"

namespace Engine {

struct Image;

enum class RenderFormat : uint8_t {
    Rgba8,
    Rgba16F,  ///< Falls back to Rgba8 where the driver cannot draw into it.
    None      ///< No colour, only depth and stencil: for a copy of a camera's depth, which nothing draws colour into.
};

struct RenderTextureDescription {
    int width = 1;
    int height = 1;
    int depthBits =
        0;  ///< Any number above 0 gives 24 bits of depth and 8 of stencil; `RenderFormat::None` always has.
    RenderFormat format = RenderFormat::Rgba8;
    int samples = 1;  ///< Rounded to what the driver has.
    /// 8-bit colour kept in the sRGB curve: drawing into it encodes and reading from it decodes, so a picture comes
    /// back as it was drawn, with finer steps in its darks and coarser ones in its lights. Blending and resolving take
    /// the decoded values. Half floats are kept as they are.
    bool srgb = false;

    /// With the sizes clamped and the depth as it will be.
    RenderTextureDescription Normalized() const;
    bool operator==(const RenderTextureDescription&) const = default;
};

/// A texture that cameras and blits draw into. It starts transparent and clamped.
///
/// Spread over RenderTexture.cpp and RenderTexturePool.cpp (the temporary pool).
class RenderTexture : public Texture {
public:
    /// Sizes are clamped to 1 to LargestSide().
    explicit RenderTexture(const RenderTextureDescription& description);
    static std::shared_ptr<RenderTexture> Create(const RenderTextureDescription& description);

    /// Takes a texture from the pool, bilinear and clamped, with whatever it last held.
    static std::shared_ptr<RenderTexture> GetTemporary(const RenderTextureDescription& description);
    /// Gives it back. It keeps its contents until it is taken again, and leaves the pool after some idle frames.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    /// The textures of the pool, taken or not.
    static size_t TemporaryCount();
    /// For the renderer: at the end of a frame, and when the scene is reset.
    static void AgeTemporaries();
    static void DropTemporaries();

    static bool SupportsFormat(RenderFormat format);
    /// The longest side that the device draws into: kMaxSize, or less where its context says so.
    static int LargestSide();

    const RenderTextureDescription& Description() const { return m_description; }
    bool HasDepth() const { return m_description.depthBits > 0; }
    bool HasColor() const { return m_description.format != RenderFormat::None; }

    /// Frees the GPU's memory and so the contents. The texture can be drawn into again.
    void Release();
    bool IsCreated() const { return static_cast<bool>(m_texture); }

    /// Waits for the drawing so far, and gives the picture as RGBA8, as it is read when drawn from.
    Image ReadPixels();

    /// For the renderer: the framebuffer to draw into, the one to read resolved colour from, and the depth buffer.
    unsigned DrawFramebuffer();
    unsigned ReadFramebuffer();
    unsigned DepthTexture();
    bool IsMultisampled() const { return m_samples > 1; }
    /// For the renderer: the framebuffer that holds the colour as last drawn, to copy or resolve from without a
    /// resolve of its own first: the samples, unless the resolved colour is as new.
    unsigned PictureFramebuffer();
    /// For the renderer: the framebuffer of the resolved colour, to copy a finished picture into where drawing it
    /// into the samples and resolving them would cost two passes more. The samples then lag behind, and take the
    /// colour back before anything draws into them again.
    unsigned ColorFramebuffer();
    /// For the renderer: the colour's samples as a multisample texture, to resolve by a draw, where the driver keeps
    /// them so and they hold the picture as last drawn; else 0.
    unsigned SampledColorTexture();
    /// What the driver has of the samples asked for, once the texture is created; 1 for none.
    int Samples() const { return m_samples; }

protected:
    void OnDestroy() override;
    void Upload(bool isNew) override;

private:
    bool HoldsFloats() const;
    bool HoldsSrgb() const { return m_description.srgb && !HoldsFloats(); }
    /// The GL format of the colour, resolved and sampled alike.
    unsigned ColorFormat() const;
    void Allocate();
    /// The samples are made at the first draw into them: a texture that only ever takes finished pictures into its
    /// resolved colour, as a reflection does, never needs them.
    void EnsureSamples();
    bool HasSamples() const { return static_cast<bool>(m_sampledFramebuffer); }
    void Resolve(unsigned buffers);
    void CatchUpSamples();

    RenderTextureDescription m_description;
    Gpu::Name m_depth{Gpu::Name::Kind::Texture};
    Gpu::Name m_framebuffer{Gpu::Name::Kind::Framebuffer};
    Gpu::Name m_sampledFramebuffer{Gpu::Name::Kind::Framebuffer};
    Gpu::Name m_sampledColor{Gpu::Name::Kind::Renderbuffer};
    Gpu::Name m_sampledDepth{Gpu::Name::Kind::Renderbuffer};
    /// The colour's samples where a draw can resolve them, in place of `m_sampledColor`.
    Gpu::Name m_sampledColorTexture{Gpu::Name::Kind::Texture};
    /// What the driver has of the samples asked for, once the texture is created; 1 for none.
    int m_samples = 1;
    /// The resolved colour holds a picture that was copied there, which the samples lack.
    bool m_samplesLag = false;
};

}  // namespace Engine
