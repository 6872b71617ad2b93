/*
 * Carries a texture from its stored form to a GL name, and its pixels back again where only the
 * GPU holds them. Setters just raise flags and take a new revision; Prepare acts on those flags,
 * uploading pixels or sampling as needed, and may then drop the pixels from memory. Textures that
 * dropped theirs are listed in a shared registry, which must be left before the object goes or its
 * pixels are read back. GL storage that is let go can pass through the spare pool to a later
 * texture of the same shape.
 */
#include "engine/graphics/Texture.h"

#include <atomic>
#include <utility>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/AssetWriter.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/graphics/CubeTexture.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/internal/Gpu.h"
#include "engine/graphics/internal/SpareTextures.h"
#include "engine/system/Device.h"

namespace Engine {

namespace {

const AssetKind<Texture> kRegistered;
// Hands over the functions, not the pictures, so that each can be made when it is asked for.
const bool kProvided = BuiltInResources::Provide("builtin/white", Texture::White) &&
                       BuiltInResources::Provide("builtin/black", Texture::Black);

/// The textures whose pixels live on the GPU alone, to be read back before the context goes. Main thread only; never
/// destroyed, since textures held at namespace scope may outlive it otherwise.
std::vector<const Texture*>& OnGpuOnly() {
    static auto* textures = new std::vector<const Texture*>;
    return *textures;
}

// Makes the picture on first use and again after it was destroyed, so a caller never gets a
// destroyed one. The reference is to the caller's static, whose content may thus be replaced
// later.
const std::shared_ptr<ImageTexture>& KeepSolid(std::shared_ptr<ImageTexture>& texture, const Color& color) {
    if (!texture || texture->IsDestroyed()) texture = ImageTexture::Solid(color);
    return texture;
}

}  // namespace

// The cast comes first so that the whole product is taken in size_t, not int. A cube of 4 x 4
// faces in Rgba8 needs 4 * 4 * 4 * 6 = 384 bytes.
size_t TextureData::ExpectedSize() const {
    return static_cast<size_t>(width) * height * (format == PixelFormat::Alpha8 ? 1 : 4) * (cube ? 6 : 1);
}

// The order of the fields is the stored format: Read must take them in the same order and with the
// same integer widths.
void TextureData::Write(AssetWriter& writer) const {
    writer.Write<int32_t>(width);
    writer.Write<int32_t>(height);
    writer.WriteEnum(format);
    writer.WriteEnum(filter);
    writer.WriteEnum(wrap);
    writer.Write(mipmaps);
    writer.Write(cube);
    writer.WriteBlock(pixels);
}

TextureData TextureData::Read(AssetReader& reader) {
    TextureData data;
    data.width = reader.Read<int32_t>();
    data.height = reader.Read<int32_t>();
    data.format = reader.ReadEnum(PixelFormat::Alpha8);
    data.filter = reader.ReadEnum(TextureFilter::Trilinear);
    data.wrap = reader.ReadEnum(TextureWrap::Mirror);
    data.mipmaps = reader.Read<bool>();
    data.cube = reader.Read<bool>();
    data.pixels = reader.ReadArray<uint8_t>();
    return data;
}

std::shared_ptr<Texture> Texture::Read(AssetReader& reader) {
    TextureData data = TextureData::Read(reader);
    std::shared_ptr<Texture> texture;
    if (data.cube)
        texture = std::make_shared<CubeTexture>(std::move(data));
    else
        texture = std::make_shared<ImageTexture>(std::move(data));
    // Nothing reads a stored picture's pixels but the upload, and the driver keeps its own copy.
    texture->SetKeepsPixels(false);
    return texture;
}

const std::shared_ptr<ImageTexture>& Texture::White() {
    static std::shared_ptr<ImageTexture> texture;
    return KeepSolid(texture, Color::White());
}

const std::shared_ptr<ImageTexture>& Texture::Black() {
    static std::shared_ptr<ImageTexture> texture;
    return KeepSolid(texture, Color::Black());
}

Texture::Texture(int width, int height, bool mipmaps) : m_mipmaps(mipmaps) {
    SetSize(width, height);
}

Texture::~Texture() {
    // The registry holds bare pointers, so one left in it would dangle.
    ForgetPixelsOnGpu();
    LetStorageGo();
}

void Texture::SetKeepsPixels(bool keeps) {
    if (keeps) RecallPixels();
    m_keepsPixels = keeps;
}

void Texture::ReadBackAllPixels() {
    // The list is emptied before the loop, so nothing that leaves or joins the registry meanwhile
    // can disturb the iteration.
    const std::vector<const Texture*> textures = std::exchange(OnGpuOnly(), {});
    for (const Texture* texture : textures) {
        texture->m_isOnGpuOnly = false;
        texture->ReadBackPixels();
    }
}

void Texture::FreeSpareStorage() {
    Gpu::SpareTextures::Clear();
}

void Texture::AgeSpareStorage() {
    Gpu::SpareTextures::Age();
}

int Texture::SpareStorageCount() {
    return Gpu::SpareTextures::Count();
}

size_t Texture::SpareStorageBytes() {
    return Gpu::SpareTextures::HeldBytes();
}

void Texture::RecallPixels() const {
    if (!m_isOnGpuOnly) return;
    // Leaves the registry first: the flag is already clear when the pixels are read, so a nested
    // recall returns at once.
    ForgetPixelsOnGpu();
    ReadBackPixels();
}

void Texture::ForgetPixelsOnGpu() const {
    if (std::exchange(m_isOnGpuOnly, false)) std::erase(OnGpuOnly(), this);
}

int Texture::LargestSide() {
    const int device = Device::MaxTextureSize();
    // A device limit of 0 or less counts as unknown and leaves kMaxSize.
    return device > 0 ? std::min(device, kMaxSize) : kMaxSize;
}

int Texture::LargestCubeSide() {
    const int device = Device::MaxCubeMapSize();
    return device > 0 ? std::min(device, kMaxSize) : kMaxSize;
}

// For 5000 x 3000 and a largest side of 2048, one halving gives 2500 x 1500, still too wide, and
// the second gives 1250 x 750, so the result is 2.
int Texture::HalvingsToFit(int width, int height, int largest) {
    int halvings = 0;
    while ((width >> halvings) > largest || (height >> halvings) > largest) ++halvings;
    return halvings;
}

// Block edges are scaled in integers, so neighbouring blocks meet without gaps: 5 columns made 2
// average columns 0 to 1 and 2 to 4.
Bytes Texture::Shrink(ByteSpan pixels, int width, int height, size_t channels, int toWidth, int toHeight) {
    Bytes shrunk(channels * toWidth * toHeight);
    for (int y = 0; y < toHeight; ++y) {
        const int top = y * height / toHeight;
        // At least one row, so that a block is never empty and the division by count below holds.
        const int bottom = std::max((y + 1) * height / toHeight, top + 1);
        for (int x = 0; x < toWidth; ++x) {
            const int left = x * width / toWidth;
            const int right = std::max((x + 1) * width / toWidth, left + 1);
            const auto count = static_cast<unsigned>((bottom - top) * (right - left));
            for (size_t channel = 0; channel < channels; ++channel) {
                unsigned sum = 0;
                for (int row = top; row < bottom; ++row) {
                    for (int column = left; column < right; ++column)
                        sum += pixels[(static_cast<size_t>(row) * width + column) * channels + channel];
                }
                // Adding half the count rounds to nearest: a sum of 6 over 4 pixels gives (6 + 2)
                // / 4 = 2, where plain division would give 1.
                shrunk[(static_cast<size_t>(y) * toWidth + x) * channels + channel] =
                    static_cast<uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return shrunk;
}

void Texture::SetSize(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize)
        throw std::invalid_argument(fmt::format("a texture cannot be {} x {} pixels", width, height));
    // Must come before the new size is stored, since the storage is kept under the old one. An
    // unchanged size keeps the GL texture.
    if (width != m_width || height != m_height) LetStorageGo();
    m_width = width;
    m_height = height;
}

uint64_t Texture::NextRevision() {
    // Textures may be read on a loading thread.
    static std::atomic<uint64_t> revisions{0};
    // Counts up before returning, so 0 is never a revision.
    return ++revisions;
}

void Texture::SetFilter(TextureFilter filter) {
    if (std::exchange(m_filter, filter) == filter) return;
    // Only the sampling is marked, so Prepare sets the GL parameters without uploading the pixels
    // again.
    m_samplingChanged = true;
    m_revision = NextRevision();
}

void Texture::SetWrap(TextureWrap wrap) {
    if (std::exchange(m_wrap, wrap) == wrap) return;
    m_samplingChanged = true;
    m_revision = NextRevision();
}

unsigned Texture::Prepare() {
    if (IsDestroyed()) return 0;
    // Noted before any storage is taken over: a spare GL texture makes m_texture non-empty, yet
    // still holds another texture's pixels and sampling.
    const bool isNew = !m_texture;
    if (isNew || m_changed || m_samplingChanged) {
        const GLenum target = IsCube() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        if (isNew) TakeSpareStorage(target);
        Gpu::BindForUpload(target, m_texture.Ensure());
        // The exchange stands first so that the flag is cleared for a new texture too; otherwise
        // the next Prepare would repeat the work. The same goes for m_changed below.
        if (std::exchange(m_samplingChanged, false) || isNew) ApplySampling(target);
        if (std::exchange(m_changed, false) || isNew) {
            Upload(isNew);
            if (m_mipmaps) glGenerateMipmap(target);
            if (!m_keepsPixels) {
                DropPixels();
                // A texture uploaded again may still be listed; the flag keeps it from being added
                // twice.
                if (!std::exchange(m_isOnGpuOnly, true)) OnGpuOnly().push_back(this);
            }
        }
    }
    return m_texture.Get();
}

void Texture::ApplySampling(unsigned target) const {
    // Both tables are indexed by the enums' values, so their order must follow TextureFilter and
    // TextureWrap. Without mipmaps, Trilinear samples as Bilinear does.
    constexpr GLint kWithMipmaps[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
    constexpr GLint kWraps[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT};
    const GLint filter = m_filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, m_mipmaps ? kWithMipmaps[static_cast<int>(m_filter)] : filter);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, kWraps[static_cast<int>(m_wrap)]);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, kWraps[static_cast<int>(m_wrap)]);
}

void Texture::TakeSpareStorage(unsigned target) {
    m_storageTarget = target;
    // Recorded even if no spare is found, since Upload then makes storage of this format.
    // LetStorageGo relies on it, as a virtual call from the destructor would no longer reach the
    // derived class.
    m_storageFormat = StorageFormat();
    if (m_storageFormat) Gpu::SpareTextures::Take({target, m_storageFormat, m_width, m_height, m_mipmaps}, m_texture);
}

void Texture::LetStorageGo() {
    // Clearing the format makes a second call harmless, as when the destructor follows OnDestroy.
    // Format 0 skips the pool, and the name is simply reset.
    if (const unsigned format = std::exchange(m_storageFormat, 0); format != 0 && m_texture)
        Gpu::SpareTextures::Keep({m_storageTarget, format, m_width, m_height, m_mipmaps}, m_texture);
    m_texture.Reset();
}

void Texture::OnDestroy() {
    ForgetPixelsOnGpu();
    LetStorageGo();
}

}  // namespace Engine
