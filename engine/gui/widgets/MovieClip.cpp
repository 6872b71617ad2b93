/*
 * Shows one picture of a list at a time and moves on as time passes. The ticker runs between
 * AddedToStage and RemovedFromStage and calls Advance, which gathers time, turns it into whole
 * steps and picks the frame through SetFrame. Play resets the time and the number of rounds that
 * Advance counts down.
 */
#include "engine/gui/widgets/MovieClip.h"

#include <cmath>

#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Properties.h"

namespace Engine::Gui {

void MovieClip::SetFrames(std::vector<std::shared_ptr<Picture>> frames, float interval) {
    m_frames = std::move(frames);
    m_interval = interval;
    SetFrame(0);
}

void MovieClip::SetIcon(const std::string& url) {
    Image::SetIcon(url);
    const auto& item = Display()->packageItem();
    // Without an item there are no frames and the interval is 0, and Advance does nothing for
    // either.
    SetFrames(item ? item->frames : decltype(m_frames)(), item ? item->interval : 0);
}

void MovieClip::SetFrame(int frame) {
    // The outer bound is 0, so an empty clip gets frame 0 and not -1.
    m_frame = std::max(0, std::min(frame, FrameCount() - 1));
    SetPicture(m_frames.empty() ? nullptr : m_frames[m_frame]);
}

void MovieClip::Play(int times) {
    m_timesLeft = times;
    m_elapsed = 0;
    m_playing = true;
    SetFrame(0);
}

void MovieClip::Advance(float seconds) {
    if (!m_playing || m_frames.empty() || m_interval <= 0) return;
    // A script's time scale that is no number, or endless, would hold the time there for good: the frame passes none.
    const float elapsed = m_elapsed + seconds * timeScale;
    if (!std::isfinite(elapsed)) return;
    m_elapsed = elapsed;
    if (!(m_elapsed >= m_interval)) return;
    // A long frame may hold several rounds of the frames: each counts.
    const double steps = std::floor(m_elapsed / m_interval);
    m_elapsed = std::fmod(m_elapsed, m_interval);
    // Doubles, because the number of steps in a long frame may not fit an int.
    const double count = FrameCount();
    const double toRoundEnd = count - m_frame;
    // At frame 2 of 4 with 2 rounds left, the end comes after 2 + 4 = 6 steps.
    if (m_timesLeft > 0 && steps >= toRoundEnd + (m_timesLeft - 1) * count) {
        m_timesLeft = 0;
        m_playing = false;
        SetFrame(FrameCount() - 1);
        // Sent after the state is final, so a listener can call Play again.
        Dispatch(EventType::PlayEnd);
        return;
    }
    // At frame 2 of 4 with 3 rounds left, 7 steps finish 1 + floor(5 / 4) = 2 rounds, which leaves
    // 1.
    if (m_timesLeft > 0 && steps >= toRoundEnd)
        m_timesLeft -= static_cast<int>(1 + std::floor((steps - toRoundEnd) / count));
    SetFrame(static_cast<int>(std::fmod(m_frame + steps, count)));
}

void MovieClip::OnEvent(EventContext& context) {
    Image::OnEvent(context);
    if (context.type == EventType::AddedToStage)
        m_ticker.Start();
    else if (context.type == EventType::RemovedFromStage)
        m_ticker.Stop();
}

const PropertyTable& MovieClip::Properties() const {
    static const PropertyTable table{&Image::Properties(),
                                     {
                                         Accessors("frame", &MovieClip::Frame, &MovieClip::SetFrame),
                                         Accessors("playing", &MovieClip::Playing, &MovieClip::SetPlaying),
                                         Member("timeScale", &MovieClip::timeScale),
                                     }};
    return table;
}

}  // namespace Engine::Gui
