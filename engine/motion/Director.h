#pragma once

#include <map>

#include "engine/motion/Timeline.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

/// Plays a timeline, after the updates of each frame. Times are seconds. Disabling it stops it.
class Director : public Behaviour {
public:
    /// At its end the timeline stays on its last frame, or stops. Even then its time reads the duration for a frame.
    enum class WrapMode { Hold, Stop };

    const std::shared_ptr<Timeline>& GetTimeline() const { return m_timeline; }
    void SetTimeline(std::shared_ptr<Timeline> timeline);
    double Duration() const { return m_timeline ? m_timeline->Duration() : 0; }

    /// The timeline's tracks; see `TimelineTrack::streamName`.
    std::vector<std::shared_ptr<TimelineTrack>> Outputs() const;
    Handle<SceneObject> Binding(const std::shared_ptr<TimelineTrack>& track) const;
    /// For this director alone. To bind a component, give its object.
    void SetBinding(const std::shared_ptr<TimelineTrack>& track, Handle<SceneObject> object) {
        m_bindings[track] = object;
    }
    /// Binds every output of that name.
    void SetBinding(std::string_view streamName, Handle<SceneObject> object);

    /// 0 after a stop.
    double GetTime() const { return m_time; }
    /// A jump, which passes no signal and no event.
    void SetTime(double time);

    /// From where it stands, or from `initialTime` if that is 0 and it had stopped.
    void Play();
    void Pause();
    void Resume() { Play(); }
    /// Leaves everything as it stands.
    void Stop();
    /// Shows the present time at once, without playing.
    void Evaluate() { Evaluate({.time = m_time, .from = m_time, .target = nullptr}); }
    /// Also while it holds at the end.
    bool IsPlaying() const { return m_state == State::Playing; }
    /// Neither playing nor paused: not started, stopped, disabled, or past its end without holding.
    bool IsStopped() const { return m_state == State::Stopped; }

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    WrapMode wrapMode = WrapMode::Stop;
    double initialTime = 0;
    bool playOnActivation = true;
    /// Whether it ignores the time scale.
    bool unscaled = false;

private:
    enum class State { Stopped, Playing, Paused };
    using Players = std::vector<std::pair<std::shared_ptr<TimelineTrack>, std::shared_ptr<TrackPlayer>>>;

    void Step();
    void Evaluate(TimelineFrame frame);

    std::shared_ptr<Timeline> m_timeline;
    std::map<std::shared_ptr<TimelineTrack>, Handle<SceneObject>> m_bindings;
    /// Null until the first evaluation after a stop.
    std::shared_ptr<const Players> m_players;
    State m_state = State::Stopped;
    double m_time = 0;
    bool m_hasJumped = true;
};

}  // namespace Engine
