#pragma once

#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/ScriptComponent.h"
#include "engine/video/VideoReader.h"

namespace Engine {

class ImageTexture;
class PcmVoice;
class VideoDecoder;
class VideoScreen;

/// Plays an MP4 stream over the whole screen, in unscaled time. It draws through a camera of its own, above the
/// scene's cameras and beneath the GUI's, whatever their masks. Disabling it stops it.
///
/// Events are raised in the player's update, and their handlers may do anything to the player.
class VideoPlayer : public ScriptComponent {
public:
    static constexpr float kCameraDepth = 0.5f;

    /// How a picture of another shape meets the screen.
    enum class Fit { Inside, Outside, Stretch };

    VideoPlayer();
    ~VideoPlayer() override;

    /// The length and size are known. `Started` follows in the same frame if it is to play.
    Event<> Prepared;
    Event<> Started;
    /// Also at the end of each loop. Without looping it has stopped playing, and shows the last picture.
    Event<> EndReached;
    /// The stream is missing or damaged; the player has stopped.
    Event<std::string> Failed;

    /// Stops, and takes what the next `Play` plays. A null stream fails then.
    void SetSource(std::shared_ptr<Stream> stream);

    /// Starts decoding without playing. This and `Play` do nothing while the player is disabled.
    void Prepare();
    /// From where it was paused, or else from the start.
    void Play();
    void Pause();
    /// Lets go of the decoder and clears the screen.
    void Stop();

    bool IsPrepared() const { return m_texture != nullptr; }
    /// From `Started` until it is paused, stopped or ends.
    bool IsPlaying() const { return m_state == State::Playing; }
    /// All zero until it is prepared.
    const VideoInfo& Info() const { return m_info; }
    /// Seconds into this pass.
    double CurrentTime() const { return m_time; }

    bool Looping() const { return m_looping; }
    void SetLooping(bool looping) { m_looping = looping; }
    /// At any speed but 1 the rest of the video is silent.
    float Speed() const { return m_speed; }
    void SetSpeed(float speed);
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    Fit GetFit() const { return m_fit; }
    void SetFit(Fit fit) { m_fit = fit; }

    void Reflect(Fields& fields) override;

private:
    enum class State { Stopped, Paused, Starting, Playing, Ended };

    void OnUpdate() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override;

    void FinishPreparing(const VideoInfo& info);
    void Advance();
    void ShowDuePicture();

    std::shared_ptr<Stream> m_source;
    std::unique_ptr<VideoDecoder> m_decoder;
    std::unique_ptr<PcmVoice> m_voice;
    std::shared_ptr<ImageTexture> m_texture;
    Handle<VideoScreen> m_screen;
    VideoInfo m_info;
    State m_state = State::Stopped;
    double m_time = 0;
    /// Seconds of sound taken from the decoder in this pass, heard or not.
    double m_soundTaken = 0;
    bool m_looping = false;
    float m_speed = 1;
    float m_alpha = 1;
    float m_volume = 1;
    Fit m_fit = Fit::Outside;
};

}  // namespace Engine
