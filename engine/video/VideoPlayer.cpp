#include "engine/video/VideoPlayer.h"

#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/scene/Fields.h"
#include "engine/sound/PcmVoice.h"
#include "engine/video/VideoDecoder.h"

namespace Engine {

/// Lays a picture over all that its camera covers.
class VideoScreen : public Behaviour, public CameraHooks {
public:
    static Handle<VideoScreen> Create(Transform& parent) {
        const auto camera = SceneObject::Create("Video Camera", parent)->AddComponent<Camera>();
        camera->SetDepth(VideoPlayer::kCameraDepth);
        camera->SetCullingMask(0);
        camera->SetClearMode(ClearMode::Nothing);
        return camera->Owner().AddComponent<VideoScreen>();
    }

    /// Null shows nothing, and spares the camera its work.
    void Show(std::shared_ptr<ImageTexture> picture, float alpha = 1, VideoPlayer::Fit fit = {}) {
        const Handle<Camera> camera = GetComponent<Camera>();
        m_picture = std::move(picture);
        if (camera) camera->SetEnabled(m_picture != nullptr);
        if (!m_picture) return;

        // How many pictures wide and high the screen is.
        Vector2 span(camera->Aspect() * m_picture->Height() / m_picture->Width(), 1);
        span /= fit == VideoPlayer::Fit::Inside ? std::min(span.x, 1.0f) : std::max(span.x, 1.0f);
        m_material->SetVector("_View", Vector4(fit == VideoPlayer::Fit::Stretch ? Vector2(1) : span, 0, alpha));
    }

private:
    void OnPostRender() override { Graphics::Blit(m_picture, nullptr, *m_material); }

    std::shared_ptr<Material> m_material = Material::Create("Engine/Video");
    std::shared_ptr<ImageTexture> m_picture;
};

namespace {

const ComponentClass<VideoPlayer> kRegistered;

constexpr float kFastest = 10;
/// So that the picture of a moment shows at that moment, whichever way the frame times were rounded.
constexpr double kRounding = 1e-4;
/// How far the sound handed to the voice may run ahead of the clock: more than a slow frame.
constexpr double kSoundAhead = 1;

}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Reflect(Fields& fields) {
    fields("looping", m_looping);
    fields("fit", m_fit, "Inside Outside Stretch");
}

void VideoPlayer::SetSource(std::shared_ptr<Stream> stream) {
    Stop();
    m_source = std::move(stream);
}

void VideoPlayer::Prepare() {
    if (m_decoder || !IsActiveAndEnabled()) return;
    m_decoder = std::make_unique<VideoDecoder>(m_source);
    m_state = State::Paused;
}

void VideoPlayer::Play() {
    if (m_state == State::Ended) Stop();
    Prepare();
    if (m_state == State::Paused) m_state = State::Starting;
}

void VideoPlayer::Pause() {
    if (m_state != State::Starting && m_state != State::Playing) return;
    m_state = State::Paused;
    if (m_voice) m_voice->Pause();
}

void VideoPlayer::Stop() {
    m_state = State::Stopped;
    m_decoder.reset();
    m_voice.reset();
    m_texture.reset();
    m_info = {};
    m_time = m_soundTaken = 0;
    if (m_screen) m_screen->Show(nullptr);
}

void VideoPlayer::SetSpeed(float speed) {
    m_speed = speed > 0 ? std::min(speed, kFastest) : 0;
}

void VideoPlayer::SetAlpha(float alpha) {
    m_alpha = Math::Clamp01(alpha);
    if (m_screen) m_screen->Show(m_texture, m_alpha, m_fit);
}

void VideoPlayer::SetVolume(float volume) {
    m_volume = Math::Clamp01(volume);
    if (m_voice) m_voice->SetVolume(m_volume);
}

void VideoPlayer::OnDestroy() {
    if (m_screen) m_screen->Owner().DestroyNow();
}

void VideoPlayer::OnUpdate() {
    if (!m_decoder || m_state == State::Ended) return;
    if (const std::optional<std::string> failure = m_decoder->Failure()) {
        Stop();
        return Failed.Raise(*failure);
    }
    if (const auto info = m_decoder->Info(); info && !IsPrepared()) FinishPreparing(*info);
    if (!IsPrepared()) return;

    m_screen->Show(m_texture, m_alpha, m_fit);
    if (m_state == State::Playing) {
        Advance();
    } else if (m_state == State::Starting) {
        m_state = State::Playing;
        if (m_voice) m_voice->Play();
        Started.Raise();
    }
}

void VideoPlayer::FinishPreparing(const VideoInfo& info) {
    m_info = info;
    m_texture = std::make_shared<ImageTexture>(info.width, info.height);
    m_texture->SetWrap(TextureWrap::Clamp);
    if (!m_screen) m_screen = VideoScreen::Create(GetTransform());
    if (info.hasSound) m_voice = std::make_unique<PcmVoice>(VideoReader::kSampleRate, VideoReader::kChannels);
    SetVolume(m_volume);
    ShowDuePicture();
    Prepared.Raise();
}

void VideoPlayer::Advance() {
    // With no sound to keep up with, the clock waits for the pictures, so that subtitles and fades stay with them.
    if (!m_info.hasSound && m_decoder->IsStarved()) return;
    m_time = std::min(m_time + double{Time::UnscaledDelta()} * m_speed, m_info.Duration());
    if (m_speed != 1) m_voice.reset();
    ShowDuePicture();
    if (m_time + kRounding < m_info.Duration() || !m_decoder->TakeEnd()) return;

    if (m_looping) {
        m_time = 0;
        // What was taken of the next pass counts in it; a pass whose sound was shorter only hands over less.
        m_soundTaken = std::max(0.0, m_soundTaken - m_info.Duration());
        ShowDuePicture();
    } else {
        m_state = State::Ended;
    }
    EndReached.Raise();
}

void VideoPlayer::ShowDuePicture() {
    // At the end all are due, since a file may hold more pictures than it declares.
    const double due = m_time + kRounding < m_info.Duration() ? m_time + kRounding : INFINITY;
    if (const auto picture = m_decoder->TakePicture(due)) {
        m_texture->SetRegion(0, 0, m_info.width, m_info.height, picture->pixels);
    }
    // Bounded by the clock, not by what the voice still holds: a suspended output must not hold the pictures up.
    constexpr double kSamplesPerSecond = double{VideoReader::kSampleRate} * VideoReader::kChannels;
    const double room = std::max(0.0, m_time + kSoundAhead - m_soundTaken);
    const VideoReader::Sound sound = m_decoder->TakeSound(m_looping, static_cast<size_t>(room * kSamplesPerSecond));
    m_soundTaken += static_cast<double>(sound.size()) / kSamplesPerSecond;
    if (m_voice && !sound.empty()) m_voice->Append(sound);
}

}  // namespace Engine
