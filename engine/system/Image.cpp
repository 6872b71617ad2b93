#include "engine/system/Image.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

namespace Engine {
namespace {

constexpr std::size_t kPixelSize = 4;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
Surface Own(SDL_Surface* surface) {
    return {surface, &SDL_FreeSurface};
}

std::uint32_t BigEndian(ByteSpan file, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (const std::uint8_t byte : file.subspan(at, size)) value = value << 8 | byte;
    return value;
}

// The decoders allocate whatever a header claims, so the claimed size is looked at first.

bool IsSanePng(ByteSpan file, std::uint32_t maxSide) {
    constexpr std::size_t kWidthAt = 16;
    return file.size() >= kWidthAt + 8 && BigEndian(file, 0, 4) == 0x89504E47 &&
           std::max(BigEndian(file, kWidthAt, 4), BigEndian(file, kWidthAt + 4, 4)) <= maxSide;
}

bool IsSaneJpeg(ByteSpan file, std::uint32_t maxSide) {
    if (file.size() < 2 || BigEndian(file, 0, 2) != 0xFFD8) return false;
    for (std::size_t at = 2; at + 9 <= file.size() && file[at] == 0xFF;) {
        const std::uint8_t marker = file[at + 1];
        const bool startsFrame = (marker & 0xF0) == 0xC0 && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startsFrame) return std::max(BigEndian(file, at + 5, 2), BigEndian(file, at + 7, 2)) <= maxSide;
        at += marker == 0xFF ? 1 : 2 + BigEndian(file, at + 2, 2);
    }
    return false;
}

/// The colour of a grey or truecolour PNG that its `tRNS` chunk makes clear, as the 8 bits a channel is decoded to.
struct ClearColour {
    /// The file without its `tRNS` chunk.
    Bytes file;
    std::optional<std::array<std::uint8_t, 3>> colour;
};

/// The decoder misreads a grey PNG that has a clear shade (its pixels come out as 16-bit colours), and matches a 16-bit
/// truecolour PNG's clear colour against the low byte of the 16 bits when it keeps the high one. Such a file is decoded
/// without its `tRNS` chunk, and the colour made clear here. A 16-bit file's colour is matched at the 8 bits that are
/// kept, so shades that differ only in the low byte are clear with it.
std::optional<ClearColour> TakeClearColour(ByteSpan file) {
    constexpr std::size_t kFirstChunk = 8, kDepthAt = 24, kTypeAt = 25, kChunkFrame = 12;
    constexpr std::uint8_t kGrey = 0, kTruecolour = 2;
    if (file.size() < kTypeAt + 1 || (file[kTypeAt] != kGrey && file[kTypeAt] != kTruecolour)) return std::nullopt;
    const int depth = file[kDepthAt];
    const std::size_t channels = file[kTypeAt] == kGrey ? 1 : 3;
    for (std::size_t at = kFirstChunk; at + kChunkFrame <= file.size();) {
        const std::uint32_t length = BigEndian(file, at, 4), type = BigEndian(file, at + 4, 4);
        if (length > file.size() - at - kChunkFrame || type == 0x49444154 /* IDAT */) return std::nullopt;
        if (type != 0x74524E53 /* tRNS */) {
            at += kChunkFrame + length;
            continue;
        }
        ClearColour clear{Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at))};
        clear.file.insert(clear.file.end(), file.begin() + static_cast<std::ptrdiff_t>(at + kChunkFrame + length),
                          file.end());
        if (length != 2 * channels || !(depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16))
            return clear;
        const std::uint32_t most = (1u << depth) - 1;
        std::array<std::uint8_t, 3> colour{};
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const std::uint32_t sample = BigEndian(file, at + 8 + 2 * (channel % channels), 2);
            // A sample beyond the depth matches no pixel.
            if (sample > most) return clear;
            colour[channel] = static_cast<std::uint8_t>(depth == 16 ? sample >> 8 : sample * (255 / most));
        }
        clear.colour = colour;
        return clear;
    }
    return std::nullopt;
}

/// Surfaces keep their top row first.
std::uint8_t* RowOf(const SDL_Surface& surface, int rowFromBottom) {
    return static_cast<std::uint8_t*>(surface.pixels) + std::size_t(surface.h - 1 - rowFromBottom) * surface.pitch;
}

std::size_t CheckedRowSize(const Image& image) {
    const std::size_t rowSize = kPixelSize * image.width;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != rowSize * image.height)
        throw std::invalid_argument("The image is empty, or its pixels don't match its size");
    return rowSize;
}

Surface ToSurface(const Image& image) {
    const std::size_t rowSize = CheckedRowSize(image);
    Surface surface = Own(SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw std::runtime_error(SDL_GetError());
    for (int row = 0; row < image.height; ++row)
        std::memcpy(RowOf(*surface, row), &image.pixels[row * rowSize], rowSize);
    return surface;
}

/// Collects what `save` writes to the stream that it is given.
Bytes Encode(auto save) {
    Bytes file;
    SDL_RWops sink{};
    sink.hidden.unknown.data1 = &file;
    sink.write = [](SDL_RWops* self, const void* data, std::size_t size, std::size_t count) {
        auto& target = *static_cast<Bytes*>(self->hidden.unknown.data1);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        target.insert(target.end(), bytes, bytes + size * count);
        return count;
    };
    sink.seek = [](SDL_RWops* self, Sint64, int) {
        return static_cast<Sint64>(static_cast<Bytes*>(self->hidden.unknown.data1)->size());
    };
    if (save(&sink) != 0) throw std::runtime_error(std::string("Cannot encode the image: ") + SDL_GetError());
    return file;
}

}  // namespace

std::optional<Image> Image::Decode(ByteSpan file, int maxSide) {
    const auto side = static_cast<std::uint32_t>(std::clamp(maxSide, 0, kMaxSide));
    if (file.size() > INT_MAX || !(IsSanePng(file, side) || IsSaneJpeg(file, side))) return std::nullopt;
    const std::optional<ClearColour> clear = IsSanePng(file, side) ? TakeClearColour(file) : std::nullopt;
    if (clear) file = clear->file;
    const Surface decoded = Own(IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1));
    const Surface surface = Own(decoded ? SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!surface) return std::nullopt;

    const std::size_t rowSize = kPixelSize * surface->w;
    Image image{surface->w, surface->h, Bytes(rowSize * surface->h)};
    for (int row = 0; row < image.height; ++row)
        std::memcpy(&image.pixels[row * rowSize], RowOf(*surface, row), rowSize);
    if (clear && clear->colour) {
        for (std::size_t at = 0; at < image.pixels.size(); at += kPixelSize) {
            if (std::equal(clear->colour->begin(), clear->colour->end(), &image.pixels[at])) image.pixels[at + 3] = 0;
        }
    }
    return image;
}

Bytes Image::EncodePng() const& {
    return Encode([&](SDL_RWops* sink) { return IMG_SavePNG_RW(ToSurface(*this).get(), sink, 0); });
}

Bytes Image::EncodePng() && {
    const std::size_t rowSize = CheckedRowSize(*this);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(&pixels[top * rowSize], &pixels[(top + 1) * rowSize], &pixels[bottom * rowSize]);
    // The surface borrows the pixels, which now lie as it keeps them.
    const Surface surface = Own(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                                   static_cast<int>(rowSize), SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw std::runtime_error(SDL_GetError());
    return Encode([&](SDL_RWops* sink) { return IMG_SavePNG_RW(surface.get(), sink, 0); });
}

Bytes Image::EncodeJpeg(int quality) const {
    return Encode(
        [&](SDL_RWops* sink) { return IMG_SaveJPG_RW(ToSurface(*this).get(), sink, 0, std::clamp(quality, 0, 100)); });
}

Image::Pixel Image::At(int x, int y) const {
    if (x < 0 || x >= width || y < 0 || y >= height) throw std::out_of_range("The position is outside the image");
    const std::uint8_t* pixel = &pixels[(std::size_t(y) * width + x) * kPixelSize];
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

}  // namespace Engine
