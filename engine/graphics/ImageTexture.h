#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/graphics/Texture.h"

namespace Engine {

struct Image;

/// A texture whose pixels also live in memory, bottom row first. Changes show in the next draw.
class ImageTexture : public Texture {
public:
    /// Starts transparent.
    ImageTexture(int width, int height, PixelFormat format = PixelFormat::Rgba8, bool mipmaps = false);
    explicit ImageTexture(TextureData data);

    static std::shared_ptr<ImageTexture> FromImage(const Image& image, bool mipmaps = false);
    static std::shared_ptr<ImageTexture> Solid(const Color& color);
    /// None for bytes that are not a PNG or JPEG file, or whose header claims a side over `maxSide` or `kMaxSize`;
    /// a picture from outside passes a smaller limit.
    static std::shared_ptr<ImageTexture> Decode(ByteSpan file, bool mipmaps = false, int maxSide = kMaxSize);

    /// Takes the size and pixels of a PNG or JPEG file; false, and no change, for anything else.
    bool Load(ByteSpan file);
    Bytes EncodePng() const;
    Image ToImage() const;
    void SetImage(const Image& image);

    PixelFormat Format() const { return m_format; }
    /// Gives the texture a new size and transparent pixels.
    void Resize(int width, int height);

    /// Positions outside the picture read its nearest edge, and are not written.
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    Color PixelBilinear(float u, float v) const;
    std::vector<Color> Pixels() const;
    void SetPixels(std::span<const Color> colors);

    ByteSpan RawPixels() const {
        RecallPixels();
        return m_pixels;
    }
    /// Copies tightly packed rows of the texture's format. Throws std::out_of_range unless they fit.
    void SetRegion(int x, int y, int width, int height, ByteSpan pixels);

    size_t HeldPixelBytes() const override { return m_pixels.size(); }

protected:
    void OnDestroy() override;
    void Upload(bool isNew) override;
    unsigned StorageFormat() const override;
    void DropPixels() override;
    void ReadBackPixels() const override;

private:
    size_t PixelSize() const { return m_format == PixelFormat::Alpha8 ? 1 : 4; }
    /// The pixels averaged down to a smaller size, as a picture too large for the device reaches it.
    Bytes Shrunk(int width, int height) const;
    size_t OffsetOf(int x, int y) const;
    void MarkRowsChanged(int first, int end);

    PixelFormat m_format;
    /// Empty while they live on the GPU alone: see KeepsPixels.
    mutable Bytes m_pixels;
    int m_firstChangedRow = 0;
    int m_endChangedRow = 0;
    /// How often the sides were halved on the GPU. Such a picture keeps its pixels, since the GPU's are coarser.
    int m_halvings = 0;
};

}  // namespace Engine
