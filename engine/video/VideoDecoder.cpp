/*
 * Decodes on a worker thread and hands the results to the player through two queues under one
 * mutex. Run reads a piece, stores it and sleeps while either queue is full; the Take methods
 * remove entries and wake it. An empty picture entry ends a pass, while sound carries its pass
 * number, so the queues need not be emptied in step. An exception ends the worker and is kept as
 * text for Failure.
 */
#include "engine/video/VideoDecoder.h"

namespace Engine {
namespace {

/// Enough that the sound which lies between them in the file outlasts a slow frame.
constexpr size_t kPicturesAhead = 8;
constexpr auto kMostSoundHeld =
    static_cast<size_t>(VideoDecoder::kSoundHeld * VideoReader::kSampleRate * VideoReader::kChannels);

}  // namespace

// The thread is the last member declared, so the queues and the mutex exist before Run touches
// them.
VideoDecoder::VideoDecoder(std::shared_ptr<Stream> stream) : m_thread(&VideoDecoder::Run, this, std::move(stream)) {}

VideoDecoder::~VideoDecoder() {
    {
        const std::scoped_lock lock(m_mutex);
        // Set under the mutex, so that Run cannot miss it between testing for room and falling
        // asleep.
        m_stopping = true;
    }
    m_hasRoom.notify_one();
    m_thread.join();
}

void VideoDecoder::Run(const std::shared_ptr<Stream>& stream) try {
    VideoReader reader(stream);
    for (int pass = 0;;) {
        // Decoded before the lock is taken, so that the player can use the queues meanwhile.
        VideoReader::Piece piece = reader.Next();
        std::unique_lock lock(m_mutex);
        if (auto* sound = std::get_if<VideoReader::Sound>(&piece)) {
            m_soundSamples += sound->size();
            m_sound.emplace_back(pass, std::move(*sound));
            // Nobody takes sound before the first picture, so a file whose sound runs that far ahead loses its start.
            for (; !m_info && m_soundSamples > kMostSoundHeld; m_sound.pop_front()) {
                m_soundSamples -= m_sound.front().second.size();
            }
        } else if (auto* picture = std::get_if<VideoReader::Picture>(&piece)) {
            m_pictures.emplace_back(std::move(*picture));
            m_info = reader.Info();
        } else {
            m_pictures.emplace_back();
            ++pass;
        }
        m_hasRoom.wait(lock, [this] {
            return m_stopping || (m_pictures.size() < kPicturesAhead && m_soundSamples < kMostSoundHeld);
        });
        if (m_stopping) return;
    }
} catch (const std::exception& error) {
    const std::scoped_lock lock(m_mutex);
    m_failure = error.what();
}

std::optional<VideoInfo> VideoDecoder::Info() {
    const std::scoped_lock lock(m_mutex);
    return m_info;
}

std::optional<std::string> VideoDecoder::Failure() {
    const std::scoped_lock lock(m_mutex);
    return m_pictures.empty() ? m_failure : std::nullopt;
}

std::optional<VideoReader::Picture> VideoDecoder::TakePicture(double time) {
    const std::scoped_lock lock(m_mutex);
    std::optional<VideoReader::Picture> latest;
    // Stops at the end mark too, leaving the next pass alone. With pictures at 0, 0.04 and 0.08
    // and a time of 0.05, the first is dropped and the second returned.
    for (; !m_pictures.empty() && m_pictures.front() && m_pictures.front()->time <= time; m_pictures.pop_front()) {
        latest = std::move(m_pictures.front());
    }
    m_hasRoom.notify_one();
    return latest;
}

VideoReader::Sound VideoDecoder::TakeSound(bool looping, size_t most) {
    const std::scoped_lock lock(m_mutex);
    VideoReader::Sound taken;
    // Adding looping adds 0 or 1: with 2 passes played, sound of pass 2 is taken, and of pass 3
    // too when looping.
    while (!m_sound.empty() && m_sound.front().first <= m_playedPasses + looping && taken.size() < most) {
        VideoReader::Sound& front = m_sound.front().second;
        // Whole samples of every channel, so that left and right keep alternating.
        const size_t count =
            std::min(front.size(), (most - taken.size()) / VideoReader::kChannels * VideoReader::kChannels);
        // Room for less than one sample of every channel would otherwise loop for ever.
        if (count == 0) break;
        taken.insert(taken.end(), front.begin(), front.begin() + static_cast<ptrdiff_t>(count));
        front.erase(front.begin(), front.begin() + static_cast<ptrdiff_t>(count));
        if (front.empty()) m_sound.pop_front();
    }
    m_soundSamples -= taken.size();
    m_hasRoom.notify_one();
    return taken;
}

bool VideoDecoder::IsStarved() {
    const std::scoped_lock lock(m_mutex);
    return m_pictures.empty();
}

bool VideoDecoder::TakeEnd() {
    const std::scoped_lock lock(m_mutex);
    if (m_pictures.empty() || m_pictures.front()) return false;
    m_pictures.pop_front();
    // From here TakeSound counts the next pass as the current one.
    ++m_playedPasses;
    m_hasRoom.notify_one();
    return true;
}

}  // namespace Engine
