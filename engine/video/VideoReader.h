#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "engine/base/Stream.h"

namespace Engine {

struct VideoInfo {
    int width = 0;
    int height = 0;
    int64_t frameCount = 0;
    double frameRate = 0;
    bool hasSound = false;

    double Duration() const { return frameRate > 0 ? static_cast<double>(frameCount) / frameRate : 0; }
};

/// Decodes an MP4 file piece by piece, blocking. It throws `std::runtime_error` for what it cannot read.
class VideoReader {
public:
    static constexpr int kSampleRate = 44'100;
    static constexpr int kChannels = 2;
    /// Pixels on the longer side of the largest video it reads; the packer makes none larger.
    static constexpr int kLargestSide = 4096;

    struct Picture {
        double time = 0;
        /// RGBA at the size in `Info`, bottom row first.
        Bytes pixels;
    };
    using Sound = std::vector<int16_t>;
    struct End {};
    using Piece = std::variant<Picture, Sound, End>;

    explicit VideoReader(std::shared_ptr<Stream> stream);
    ~VideoReader();

    const VideoInfo& Info() const { return m_info; }
    /// Pictures and sound as they lie in the file, but no sound past the declared length. After `End` it begins again.
    Piece Next();

private:
    struct Codecs;

    VideoInfo m_info;
    std::unique_ptr<Codecs> m_codecs;
};

}  // namespace Engine
