#pragma once

#include "engine/gui/Ticker.h"
#include "engine/gui/widgets/Image.h"

namespace Engine::Gui {

/// An image that steps through frames, in unscaled time, while it is on stage.
class MovieClip : public Image {
public:
    /// Starts from the first. `interval` is the seconds that each is shown.
    void SetFrames(std::vector<std::shared_ptr<Picture>> frames, float interval);
    int FrameCount() const { return static_cast<int>(m_frames.size()); }

    /// Clamped to those that there are.
    int Frame() const { return m_frame; }
    void SetFrame(int frame);
    bool Playing() const { return m_playing; }
    void SetPlaying(bool playing) { m_playing = playing; }

    /// Plays from the first frame this many times and stops on the last; 0 goes on for ever, as it does at first.
    void Play(int times = 0);
    EventListener& OnPlayEnd() { return On(EventType::PlayEnd); }

    /// The URL of a movie clip item.
    void SetIcon(const std::string& url) override;

    float timeScale = 1;

protected:
    const PropertyTable& Properties() const override;
    void OnEvent(EventContext& context) override;

private:
    void Advance(float seconds);

    std::vector<std::shared_ptr<Picture>> m_frames;
    float m_interval = 0;
    float m_elapsed = 0;
    int m_frame = 0;
    int m_timesLeft = 0;
    bool m_playing = true;
    Ticker m_ticker{*this, Ticker::Phase::Animation, [this](float seconds) { Advance(seconds); }};
};

}  // namespace Engine::Gui
