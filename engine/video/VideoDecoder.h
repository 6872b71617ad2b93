#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/video/VideoReader.h"

namespace Engine {

/// Runs a `VideoReader` on a thread of its own, a few pictures ahead of the player and on into the next pass. It
/// holds at most `kSoundHeld` seconds of sound that was not taken, so a track that outruns its pictures waits.
class VideoDecoder {
public:
    static constexpr double kSoundHeld = 2;

    explicit VideoDecoder(std::shared_ptr<Stream> stream);
    /// Waits for the piece being decoded.
    ~VideoDecoder();

    /// Known once the first picture is ready.
    std::optional<VideoInfo> Info();
    /// Given only when all that was decoded before the failure has been taken.
    std::optional<std::string> Failure();

    /// The latest picture of this pass that is due, dropping those before it.
    std::optional<VideoReader::Picture> TakePicture(double time);
    /// Whether all that has been decoded has been taken.
    bool IsStarved();
    /// The sound decoded so far, up to `most` samples (channels counted apart): that of this pass, and of the next too
    /// when `looping`.
    VideoReader::Sound TakeSound(bool looping, size_t most = SIZE_MAX);
    /// Moves on to the next pass if this one has no pictures left.
    bool TakeEnd();

private:
    void Run(const std::shared_ptr<Stream>& stream);

    std::mutex m_mutex;
    std::condition_variable m_hasRoom;
    std::optional<VideoInfo> m_info;
    std::optional<std::string> m_failure;
    /// Nothing stands for the end of a pass.
    std::deque<std::optional<VideoReader::Picture>> m_pictures;
    /// With the number of its pass.
    std::deque<std::pair<int, VideoReader::Sound>> m_sound;
    size_t m_soundSamples = 0;
    int m_playedPasses = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace Engine
