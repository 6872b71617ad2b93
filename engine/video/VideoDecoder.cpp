#include "engine/video/VideoDecoder.h"

namespace Engine {
namespace {

/// Enough that the sound which lies between them in the file outlasts a slow frame.
constexpr size_t kPicturesAhead = 8;

}  // namespace

VideoDecoder::VideoDecoder(std::shared_ptr<Stream> stream) : m_thread(&VideoDecoder::Run, this, std::move(stream)) {}

VideoDecoder::~VideoDecoder() {
    {
        const std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_hasRoom.notify_one();
    m_thread.join();
}

void VideoDecoder::Run(const std::shared_ptr<Stream>& stream) try {
    VideoReader reader(stream);
    for (int pass = 0;;) {
        VideoReader::Piece piece = reader.Next();
        std::unique_lock lock(m_mutex);
        if (auto* sound = std::get_if<VideoReader::Sound>(&piece)) {
            m_sound.emplace_back(pass, std::move(*sound));
        } else if (auto* picture = std::get_if<VideoReader::Picture>(&piece)) {
            m_pictures.emplace_back(std::move(*picture));
            m_info = reader.Info();
        } else {
            m_pictures.emplace_back();
            ++pass;
        }
        m_hasRoom.wait(lock, [this] { return m_stopping || m_pictures.size() < kPicturesAhead; });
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
    for (; !m_pictures.empty() && m_pictures.front() && m_pictures.front()->time <= time; m_pictures.pop_front()) {
        latest = std::move(m_pictures.front());
    }
    m_hasRoom.notify_one();
    return latest;
}

VideoReader::Sound VideoDecoder::TakeSound(bool looping) {
    const std::scoped_lock lock(m_mutex);
    VideoReader::Sound all;
    for (; !m_sound.empty() && m_sound.front().first <= m_playedPasses + looping; m_sound.pop_front()) {
        all.insert(all.end(), m_sound.front().second.begin(), m_sound.front().second.end());
    }
    return all;
}

bool VideoDecoder::IsStarved() {
    const std::scoped_lock lock(m_mutex);
    return m_pictures.empty();
}

bool VideoDecoder::TakeEnd() {
    const std::scoped_lock lock(m_mutex);
    if (m_pictures.empty() || m_pictures.front()) return false;
    m_pictures.pop_front();
    ++m_playedPasses;
    m_hasRoom.notify_one();
    return true;
}

}  // namespace Engine
