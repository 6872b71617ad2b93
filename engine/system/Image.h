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

    /// Decodes a PNG or JPEG file. Nothing for other data, damaged data or a side over 16384 pixels.
    static std::optional<Image> Decode(ByteSpan file);

    Bytes EncodePng() const;
    /// Quality runs from 0 to 100. Alpha is dropped.
    Bytes EncodeJpeg(int quality = 75) const;

    /// The pixel at a position counted from the bottom left. Throws std::out_of_range outside the picture.
    Pixel At(int x, int y) const;
};

}  // namespace Engine
