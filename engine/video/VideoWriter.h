#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "engine/base/Bytes.h"
#include "engine/system/Image.h"

namespace Engine {

struct VideoToWrite {
    int frameCount = 0;
    int frameRate = 30;
    /// Called for each frame in turn. All pictures have the same, even, width and height.
    std::function<Image(int frame)> picture;
    /// Mono; none for a silent video. It may run past the pictures.
    std::span<const int16_t> sound;
    int sampleRate = 44'100;
};

/// Makes an MP4 file (MPEG-4 pictures, AAC sound), the same bytes every time: for the packer and for tests.
/// Throws `std::runtime_error`.
Bytes WriteVideo(const VideoToWrite& video);

}  // namespace Engine
