/*
 * Moves a timeline's time forward once a frame and has a player for each track show it on that
 * track's object. Enabling registers Step with the motion loop; Step advances the time and calls
 * Evaluate, which makes the players when there are none. Stop drops them, so the next evaluation
 * starts with new ones. A jump in time is remembered until the next step, which passes it on as a
 * first step.
 */
#include "engine/motion/Director.h"

#include <algorithm>
#include <utility>

#include "engine/base/Time.h"
#include "engine/motion/MotionLoop.h"
#include "engine/scene/Fields.h"

namespace Engine {

const ComponentClass<Director> kRegistered;

void Director::SetTimeline(std::shared_ptr<Timeline> timeline) {
    Stop();
    m_timeline = std::move(timeline);
}

std::vector<std::shared_ptr<TimelineTrack>> Director::Outputs() const {
    return m_timeline ? m_timeline->tracks : std::vector<std::shared_ptr<TimelineTrack>>();
}

Handle<SceneObject> Director::Binding(const std::shared_ptr<TimelineTrack>& track) const {
    // An entry wins over the track's authored path even if it holds null, so binding null leaves
    // the track without a target.
    if (const auto bound = m_bindings.find(track); bound != m_bindings.end()) return bound->second;
    // An empty path would find the director's own object, and a track meant for something absent would drive that.
    if (track->target.empty()) return nullptr;
    const Handle<Transform> authored = GetTransform().Find(track->target);
    return authored ? Handle(authored->Owner()) : nullptr;
}

void Director::SetBinding(std::string_view streamName, Handle<SceneObject> object) {
    for (const auto& track : Outputs()) {
        if (track->streamName == streamName) SetBinding(track, object);
    }
}

void Director::SetTime(double time) {
    // With a duration of 10, 12 becomes 10 and -1 becomes 0; without a timeline it is 0.
    m_time = time > 0 ? std::min(time, Duration()) : 0;
    m_hasJumped = true;
}

void Director::Play() {
    // A time set while stopped is kept, and a director paused at 0 does not jump.
    if (m_state == State::Stopped && m_time == 0) SetTime(initialTime);
    m_state = State::Playing;
}

void Director::Pause() {
    if (!IsPlaying()) return;
    m_state = State::Paused;
    if (const auto players = m_players) {
        for (const auto& [track, player] : *players) player->Pause();
    }
}

void Director::Stop() {
    m_state = State::Stopped;
    SetTime(0);
    // The member is emptied before any player is stopped, so a nested Stop finds none, and a
    // running Evaluate sees the change and ends.
    if (const auto players = std::exchange(m_players, nullptr)) {
        for (const auto& [track, player] : *players) player->Stop();
    }
}

void Director::Reflect(Fields& fields) {
    fields("timeline", m_timeline);
    fields("wrapMode", wrapMode, "Hold Stop");
    fields("initialTime", initialTime);
    fields("playOnActivation", playOnActivation);
    fields("unscaled", unscaled);
}

void Director::OnEnable() {
    MotionLoop::Add(*this, MotionLoop::Stage::Timelines, [this] { Step(); });
    if (playOnActivation && m_timeline) Play();
}

void Director::OnDisable() {
    MotionLoop::Remove(*this, MotionLoop::Stage::Timelines);
    Stop();
}

void Director::Step() {
    if (!IsPlaying()) return;
    // Tested before the time advances, so the end is shown for a frame: with a duration of 2, a
    // step from 1.99 by 0.02 shows 2, and the next one stops. A jump straight to the end is shown
    // once too.
    if (wrapMode == WrapMode::Stop && m_time >= Duration() && !m_hasJumped) return Stop();
    const double from = m_time;
    m_time = std::min(Duration(), m_time + (unscaled ? Time::UnscaledDelta() : Time::Delta()));
    // The flag is cleared before the tracks run, so a jump made by one of them counts for the next
    // step.
    Evaluate({.time = m_time,
              .from = from,
              .isStep = true,
              .isFirstStep = std::exchange(m_hasJumped, false),
              .target = nullptr});
}

void Director::Evaluate(TimelineFrame frame) {
    if (!m_players) {
        Players made;
        for (const auto& track : Outputs()) made.emplace_back(track, track->CreatePlayer(*this));
        m_players = std::make_shared<const Players>(std::move(made));
    }
    frame.duration = Duration();
    const auto players = m_players;
    for (const auto& [track, player] : *players) {
        // The track before may have stopped or destroyed it.
        if (m_players != players || IsDestroyed()) return;
        frame.target = Binding(track);
        player->Evaluate(frame);
    }
}

}  // namespace Engine
