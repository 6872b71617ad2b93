#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/base/Bytes.h"

namespace Engine {

/// A picture in main memory: RGBA, 8 bits a channel, straight alpha, bottom row first as OpenGL has it.
struct Image {
    using Pixel = std::array<std::uint8_t, 4>;

    int width = 0;
    int height = 0;
    Bytes pixels;

    /// The longest side that `Decode` ever gives.
    static constexpr int kMaxSide = 16384;

    /// Decodes a PNG or JPEG file. Nothing for other data, damaged data, or a file whose header claims a side over
    /// `maxSide` (at most `kMaxSide`): the claim is checked before anything is decoded, since a small file can claim
    /// gigabytes of pixels.
    static std::optional<Image> Decode(ByteSpan file, int maxSide = kMaxSide);

    Bytes EncodePng() const&;
    /// As the other, but turns the rows over in place rather than encoding a copy, so that a large picture is held
    /// once, not twice; the pixels are left top row first.
    Bytes EncodePng() &&;
    /// Quality runs from 0 to 100. Alpha is dropped.
    Bytes EncodeJpeg(int quality = 75) const;

    /// The pixel at a position counted from the bottom left. Throws std::out_of_range outside the picture.
    Pixel At(int x, int y) const;
};

}  // namespace Engine
