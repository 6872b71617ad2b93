/*
 * Keeps a picture's pixels in memory and sends them to the GPU after they change. Writers alter
 * m_pixels and widen one range of changed rows, which Upload sends and then empties. The pixels
 * may have been dropped from memory in the meantime, so code that reads them or writes a part of
 * them calls RecallPixels first. SetImage and Resize replace the whole picture and call
 * ForgetPixelsOnGpu instead.
 */
#include "engine/graphics/ImageTexture.h"

#include <algorithm>
#include <utility>

#include "engine/graphics/internal/Gpu.h"
#include "engine/system/Image.h"

namespace Engine {

namespace {

/// The size is checked before decoding, so a picture too large for a texture costs no memory or time.
std::optional<Image> DecodeUsable(ByteSpan file, int maxSide) {
    // A caller's limit can lower kMaxSize but not raise it.
    return Image::Decode(file, std::min(maxSide, Texture::kMaxSize));
}

}  // namespace

// PixelSize reads m_format, which is declared before m_pixels and so is already set here. A 2 by 2
// Rgba8 picture gets 16 bytes.
ImageTexture::ImageTexture(int width, int height, PixelFormat format, bool mipmaps)
    : Texture(width, height, mipmaps), m_format(format), m_pixels(PixelSize() * width * height) {}

ImageTexture::ImageTexture(TextureData data) : Texture(data.width, data.height, data.mipmaps), m_format(data.format) {
    // OffsetOf and Upload count on m_pixels holding exactly one picture of this size, so cubes and
    // wrong byte counts are refused before the move.
    if (data.cube || data.pixels.size() != data.ExpectedSize())
        throw std::invalid_argument("a texture's pixels do not match its size");
    m_pixels = std::move(data.pixels);
    SetFilter(data.filter);
    SetWrap(data.wrap);
}

std::shared_ptr<ImageTexture> ImageTexture::FromImage(const Image& image, bool mipmaps) {
    // The 1 by 1 size is a placeholder: SetImage gives the texture its real size and pixels.
    auto texture = std::make_shared<ImageTexture>(1, 1, PixelFormat::Rgba8, mipmaps);
    texture->SetImage(image);
    return texture;
}

std::shared_ptr<ImageTexture> ImageTexture::Solid(const Color& color) {
    auto texture = std::make_shared<ImageTexture>(1, 1);
    texture->SetFilter(TextureFilter::Point);
    texture->SetPixel(0, 0, color);
    return texture;
}

std::shared_ptr<ImageTexture> ImageTexture::Decode(ByteSpan file, bool mipmaps, int maxSide) {
    const auto image = DecodeUsable(file, maxSide);
    return image ? FromImage(*image, mipmaps) : nullptr;
}

bool ImageTexture::Load(ByteSpan file) {
    const auto image = DecodeUsable(file, kMaxSize);
    if (image) SetImage(*image);
    return image.has_value();
}

Bytes ImageTexture::EncodePng() const {
    return ToImage().EncodePng();
}

Image ImageTexture::ToImage() const {
    RecallPixels();
    if (m_format == PixelFormat::Rgba8) return {Width(), Height(), m_pixels};
    // With each byte starting at 0xFF, the loop has to write only alpha: an Alpha8 byte 0x80
    // becomes FF FF FF 80.
    Image image{Width(), Height(), Bytes(m_pixels.size() * 4, 0xFF)};
    for (size_t i = 0; i < m_pixels.size(); ++i) image.pixels[i * 4 + 3] = m_pixels[i];
    return image;
}

void ImageTexture::SetImage(const Image& image) {
    if (image.pixels.size() != size_t{4} * image.width * image.height)
        throw std::invalid_argument("an image's pixels do not match its size");
    ForgetPixelsOnGpu();
    SetSize(image.width, image.height);
    // The exchange stores the new format and tests the old one. Storage made for Alpha8 has a
    // single channel and its own swizzle, so it cannot take Rgba8 pixels.
    if (std::exchange(m_format, PixelFormat::Rgba8) != PixelFormat::Rgba8) LetStorageGo();
    m_pixels = image.pixels;
    MarkRowsChanged(0, Height());
}

void ImageTexture::Resize(int width, int height) {
    ForgetPixelsOnGpu();
    SetSize(width, height);
    m_pixels.assign(PixelSize() * width * height, 0);
    MarkRowsChanged(0, height);
}

size_t ImageTexture::OffsetOf(int x, int y) const {
    // The position must lie inside the picture. In an Rgba8 picture 10 wide, (3, 2) is at (2 * 10
    // + 3) * 4 = 92.
    return (static_cast<size_t>(y) * Width() + x) * PixelSize();
}

Color ImageTexture::Pixel(int x, int y) const {
    RecallPixels();
    const uint8_t* pixel = &m_pixels[OffsetOf(std::clamp(x, 0, Width() - 1), std::clamp(y, 0, Height() - 1))];
    // Alpha8 reads as white with the stored alpha, which is also what the swizzle in Upload gives
    // to shaders.
    if (m_format == PixelFormat::Alpha8) return Color32{0xFF, 0xFF, 0xFF, pixel[0]};
    return Color32{pixel[0], pixel[1], pixel[2], pixel[3]};
}

void ImageTexture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    const auto bytes = std::bit_cast<std::array<uint8_t, 4>>(color.ToColor32());
    // The last PixelSize() bytes are all four for Rgba8 and alpha alone for Alpha8.
    SetRegion(x, y, 1, 1, ByteSpan(bytes).last(PixelSize()));
}

Color ImageTexture::PixelBilinear(float u, float v) const {
    // Pixel centres lie at halves: in a picture 4 wide, u = 0.5 gives 1.5, midway between pixels 1
    // and 2. u = 0 gives -0.5, so x is -1, which Pixel clamps to the edge.
    const Vector2 at(Math::Clamp01(u) * Width() - 0.5f, Math::Clamp01(v) * Height() - 0.5f);
    const int x = Math::FloorToInt(at.x);
    const int y = Math::FloorToInt(at.y);
    const Vector2 weight = glm::fract(at);
    return Math::Lerp(Math::Lerp(Pixel(x, y), Pixel(x + 1, y), weight.x),
                      Math::Lerp(Pixel(x, y + 1), Pixel(x + 1, y + 1), weight.x), weight.y);
}

std::vector<Color> ImageTexture::Pixels() const {
    RecallPixels();
    std::vector<Color> colors;
    colors.reserve(m_pixels.size() / PixelSize());
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) colors.push_back(Pixel(x, y));
    }
    return colors;
}

void ImageTexture::SetPixels(std::span<const Color> colors) {
    // Dropped pixels have a size of 0, which would fail the check below.
    RecallPixels();
    if (colors.size() != m_pixels.size() / PixelSize())
        throw std::out_of_range("the colours do not match the texture's size");
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) SetPixel(x, y, colors[static_cast<size_t>(y) * Width() + x]);
    }
}

void ImageTexture::SetRegion(int x, int y, int width, int height, ByteSpan pixels) {
    // Writes to a destroyed texture are ignored before the range check can throw.
    if (IsDestroyed()) return;
    RecallPixels();
    const size_t rowSize = PixelSize() * width;
    // Subtracting from Width() avoids the overflow that x + width could have. A negative width
    // makes rowSize wrap, but it is caught before rowSize is compared.
    if (x < 0 || y < 0 || width < 0 || height < 0 || width > Width() - x || height > Height() - y ||
        pixels.size() < rowSize * height)
        throw std::out_of_range("the region does not fit the texture");
    for (int row = 0; row < height; ++row)
        std::copy_n(pixels.data() + row * rowSize, rowSize, m_pixels.data() + OffsetOf(x, y + row));
    MarkRowsChanged(y, y + height);
}

void ImageTexture::MarkRowsChanged(int first, int end) {
    // The end is exclusive, and an end of 0 means that no rows are waiting. Otherwise the ranges
    // merge: 2 to 4 and then 8 to 9 become 2 to 9, and the unchanged rows between are sent too.
    m_firstChangedRow = m_endChangedRow == 0 ? first : std::min(m_firstChangedRow, first);
    m_endChangedRow = std::max(m_endChangedRow, end);
    MarkChanged();
}

void ImageTexture::OnDestroy() {
    Texture::OnDestroy();
    Resize(1, 1);
    // Resize leaves the old capacity in place, so the large picture's memory is given back only
    // here.
    m_pixels.shrink_to_fit();
}

unsigned ImageTexture::StorageFormat() const {
    // Shrunk storage is not of the texture's size, so no other texture could take it over.
    if (HalvingsToFit(Width(), Height(), LargestSide()) > 0) return 0;
    return m_format == PixelFormat::Alpha8 ? GL_R8 : GL_RGBA8;
}

Bytes ImageTexture::Shrunk(int width, int height) const {
    return Shrink(m_pixels, Width(), Height(), PixelSize(), width, height);
}

void ImageTexture::Upload(bool isNew) {
    const bool isAlpha = m_format == PixelFormat::Alpha8;
    const GLenum layout = isAlpha ? GL_RED : GL_RGBA;
    // Rows are tightly packed. At GL's default alignment of 4, an Alpha8 row 5 wide would be read
    // as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int halvings = HalvingsToFit(Width(), Height(), LargestSide());
    // Storage that held a shrunk picture has the wrong size for a partial upload, so the former
    // count decides below whether it is defined anew.
    const bool wasHalved = std::exchange(m_halvings, halvings) > 0;
    if (halvings > 0) {
        // No side may reach 0: halved twice, 8192 by 1 becomes 2048 by 1.
        const int width = std::max(Width() >> halvings, 1);
        const int height = std::max(Height() >> halvings, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, isAlpha ? GL_R8 : GL_RGBA8, width, height, 0, layout, GL_UNSIGNED_BYTE,
                     Shrunk(width, height).data());
    } else if (isNew || wasHalved) {
        glTexImage2D(GL_TEXTURE_2D, 0, isAlpha ? GL_R8 : GL_RGBA8, Width(), Height(), 0, layout, GL_UNSIGNED_BYTE,
                     m_pixels.data());
    } else {
        // Reused storage takes only the changed rows: a range of 3 to 5 sends two rows, from the
        // first byte of row 3.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_firstChangedRow, Width(), m_endChangedRow - m_firstChangedRow, layout,
                        GL_UNSIGNED_BYTE, m_pixels.data() + OffsetOf(0, m_firstChangedRow));
    }
    // The swizzle belongs to the texture object, so it is set once, when the storage is new.
    if (isNew && isAlpha) {
        for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B})
            glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    m_firstChangedRow = m_endChangedRow = 0;
}

void ImageTexture::DropPixels() {
    // Assigning an empty value frees the memory, where clear() would keep the capacity.
    if (m_halvings == 0) m_pixels = Bytes();
}

void ImageTexture::ReadBackPixels() const {
    if (m_halvings > 0) return;
    const GLuint name = m_texture.Get();
    Bytes rgba =
        name ? Gpu::ReadTexture(GL_TEXTURE_2D, name, Width(), Height()) : Bytes(size_t{4} * Width() * Height());
    if (m_format == PixelFormat::Rgba8) {
        m_pixels = std::move(rgba);
        return;
    }
    m_pixels.resize(rgba.size() / 4);
    // The single channel is stored as red, so the values are at bytes 0, 4, 8 and so on.
    for (size_t i = 0; i < m_pixels.size(); ++i) m_pixels[i] = rgba[i * 4];
}

}  // namespace Engine
