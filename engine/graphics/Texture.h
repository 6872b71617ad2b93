#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/base/Bytes.h"
#include "engine/graphics/GpuName.h"

namespace Engine {

class AssetReader;
class AssetWriter;
class ImageTexture;

enum class TextureFilter : uint8_t { Point, Bilinear, Trilinear };
enum class TextureWrap : uint8_t { Repeat, Clamp, Mirror };

enum class PixelFormat : uint8_t {
    Rgba8,
    Alpha8  ///< One byte a pixel, sampled as white with that alpha.
};

/// The stored form of a picture or a cube map.
struct TextureData {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Rgba8;
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = false;
    bool cube = false;  ///< Six square RGBA faces follow one another: +x, -x, +y, -y, +z, -z, each top row first.
    Bytes pixels;       ///< A picture's bottom row comes first.

    size_t ExpectedSize() const;
    void Write(AssetWriter& writer) const;
    static TextureData Read(AssetReader& reader);
};

/// Anything that a shader can sample. The origin is bottom-left. It reaches the GPU when it is first drawn with, so
/// textures can be made without a GL context. A destroyed texture samples as its property's default colour.
class Texture : public Asset {
public:
    static constexpr std::string_view kKind = "texture";
    /// The longest side that a texture can be made with; the GPU may take less (LargestSide).
    static constexpr int kMaxSize = 8192;
    /// The longest side that the device samples: kMaxSize, or less where its context says so. A picture with a longer
    /// side keeps its size and pixels, and reaches the GPU halved as often as it takes to fit.
    static int LargestSide();
    /// The same for a face of a cube map, for which a device may have a limit of its own.
    static int LargestCubeSide();

    /// Gives an ImageTexture or a CubeTexture.
    static std::shared_ptr<Texture> Read(AssetReader& reader);

    static const std::shared_ptr<ImageTexture>& White();
    static const std::shared_ptr<ImageTexture>& Black();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    virtual bool IsCube() const { return false; }

    TextureFilter Filter() const { return m_filter; }
    void SetFilter(TextureFilter filter);
    TextureWrap Wrap() const { return m_wrap; }
    void SetWrap(TextureWrap wrap);
    bool HasMipmaps() const { return m_mipmaps; }

    /// Whether the pixels stay in memory once they are on the GPU; they do unless told otherwise, and those of a
    /// picture from content don't. Without them, reading or changing the picture first reads them back from the GPU,
    /// and so does the context before it closes.
    bool KeepsPixels() const { return m_keepsPixels; }
    void SetKeepsPixels(bool keeps);
    /// Bytes of pixels held in memory: none while they live on the GPU alone.
    virtual size_t HeldPixelBytes() const { return 0; }
    /// Brings every texture's pixels back from the GPU. For the renderer, before its context closes.
    static void ReadBackAllPixels();
    /// Deletes the GL storage that destroyed textures left for new ones of their size and format; for low memory.
    static void FreeSpareStorage();
    /// Once a scene has loaded: deletes the storage left before the scene before it, which neither of them took.
    static void AgeSpareStorage();
    /// How many GL textures are kept so, and about how many bytes they hold. They are among the GL textures that
    /// `Gpu::Name::Alive` counts. What is kept depends on what was drawn before it was let go, so on the pace of
    /// loads; it never passes a limit of some megabytes. For finding leaks.
    static int SpareStorageCount();
    static size_t SpareStorageBytes();

    /// Brings the GPU's copy up to date and gives its GL name. For the renderer.
    virtual unsigned Prepare();
    /// Taken anew, from a count that all textures share, at each change of the pixels and of their sampling: so the
    /// renderer can tell a picture drawn with the texture from one drawn with it as it was, or with another made in
    /// its place. What is drawn into a render texture does not count.
    uint64_t Revision() const { return m_revision; }

    ~Texture() override;

protected:
    /// Throws std::invalid_argument for a size outside 1 to kMaxSize.
    Texture(int width, int height, bool mipmaps);

    void OnDestroy() override;
    void SetSize(int width, int height);
    void MarkChanged() {
        m_changed = true;
        m_revision = NextRevision();
    }
    /// How often both sides must be halved to be no longer than `largest`.
    static int HalvingsToFit(int width, int height, int largest);
    /// Pixels of `channels` bytes, `width` by `height`, made `toWidth` by `toHeight`: each averages the block of the
    /// picture that it stands for, and a last, narrower block takes what is left.
    static Bytes Shrink(ByteSpan pixels, int width, int height, size_t channels, int toWidth, int toHeight);

    /// Fills the bound GL texture. When `isNew`, it holds none of this texture yet: no storage, or that which a
    /// destroyed texture of the same shape left (see StorageFormat), so the upload specifies all of it.
    virtual void Upload(bool isNew) = 0;
    /// The GL format of the storage that Upload makes, where that storage is all that the GL texture holds, so that a
    /// texture of the same size and format may take it over once this one lets it go; 0 where it may not.
    virtual unsigned StorageFormat() const { return 0; }
    /// Gives the GL texture to the next texture of its shape, or deletes it.
    void LetStorageGo();
    /// For a texture that may let its pixels go: frees them once uploaded, and reads them back from its GL name.
    virtual void DropPixels() {}
    virtual void ReadBackPixels() const {}
    /// Brings back pixels that live on the GPU alone. Whatever reads or changes them calls this first.
    void RecallPixels() const;
    /// The pixels are about to be replaced whole, so those on the GPU need not come back.
    void ForgetPixelsOnGpu() const;

    Gpu::Name m_texture{Gpu::Name::Kind::Texture};

private:
    void ApplySampling(unsigned target) const;
    void TakeSpareStorage(unsigned target);

    int m_width = 0;
    int m_height = 0;
    bool m_mipmaps;
    TextureFilter m_filter = TextureFilter::Bilinear;
    TextureWrap m_wrap = TextureWrap::Repeat;
    bool m_changed = false;
    bool m_samplingChanged = false;
    static uint64_t NextRevision();
    uint64_t m_revision = NextRevision();
    bool m_keepsPixels = true;
    mutable bool m_isOnGpuOnly = false;
    /// What the GL texture's storage was made as, kept since the destructor can't ask; format 0 where it may not pass.
    unsigned m_storageTarget = 0;
    unsigned m_storageFormat = 0;
};

}  // namespace Engine
