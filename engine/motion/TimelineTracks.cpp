/*
 * Turns each kind of track into a player that a director evaluates frame by frame. A player takes
 * what it needs from the clips when it is made, so later edits to the track's list do not reach
 * it. Motion, activation and shots follow from the frame's time alone, so they also answer a jump
 * or a plain evaluation; animation events, signals and behaviours need a step. Callbacks may
 * re-enter a player, so state is updated before the calls that depend on it.
 */
#include "engine/motion/TimelineTracks.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/graphics/Camera.h"
#include "engine/motion/CameraBrain.h"
#include "engine/motion/Director.h"
#include "engine/motion/Pose.h"

namespace Engine {

namespace {

const DataClass<MotionTrack> kMotionTrack;
const DataClass<ActivationTrack> kActivationTrack;
const DataClass<ShotTrack> kShotTrack;
const DataClass<SignalTrack> kSignalTrack;
const DataClass<BehaviourTrack> kBehaviourTrack;

/// How far a clip has faded in.
float BlendOf(const auto& clip, double time) {
    // With a start of 2 and a blend of 0.5, time 2.25 gives 0.5. No blend means full weight at
    // once, and keeps the division away from zero.
    return clip.blend > 0 ? Math::Clamp01(static_cast<float>((time - clip.start) / clip.blend)) : 1;
}

// Samples the clip that started last, mixed with the one before it while it fades in, and applies
// the result to the target as one pose.
class MotionPlayer : public TrackPlayer {
public:
    explicit MotionPlayer(std::vector<MotionClip> clips) : m_clips(std::move(clips)) {
        // Found by their starts, in whatever order the timeline lists them; a start that is no number is nowhere.
        std::erase_if(m_clips, [](const MotionClip& clip) { return !clip.animation || std::isnan(clip.start); });
        // The search in Evaluate relies on this order. Of clips with equal starts, the one listed
        // last is played.
        std::ranges::stable_sort(m_clips, {}, &MotionClip::start);
    }

    void Evaluate(const TimelineFrame& frame) override {
        if (!frame.target || m_clips.empty()) return;
        // The pose belongs to one target, so it is rebuilt only when the target changes. The first
        // evaluation with a target always binds, which gives Sample its pose.
        if (std::exchange(m_target, frame.target) != frame.target) Bind();

        // With starts 0, 2 and 5, time 3 finds the clip at 5 as next and the one at 2 as current.
        // Before the first start the first clip is taken, and Sample holds it at its beginning.
        const auto next = std::ranges::upper_bound(m_clips, frame.time, {}, &MotionClip::start);
        const auto current = next == m_clips.begin() ? next : std::prev(next);
        // The first clip has none before it to fade from. Its full weight also keeps the std::prev
        // below within the list.
        const float blend = current == m_clips.begin() ? 1 : BlendOf(*current, frame.time);
        Sample(*current, frame.time, blend);
        if (blend < 1) Sample(*std::prev(current), frame.time, 1 - blend);
        // The extra share keeps the pose alive until Apply returns, even if m_pose is replaced
        // meanwhile.
        std::shared_ptr(m_pose)->Apply();
        if (frame.isStep) SendEvents(frame);
    }

private:
    void Bind() {
        std::vector<std::shared_ptr<AnimationClip>> animations;
        for (const MotionClip& clip : m_clips) animations.push_back(clip.animation);
        m_pose = std::make_shared<Pose>(*m_target, animations);
    }

    void Sample(const MotionClip& clip, double time, float weight) {
        // A clip from 2 to 5 is sampled at 0 for time 1 and at 3 for time 7, so an ended clip
        // holds its last frame while the next fades in.
        const double played = Math::Clamp(time, clip.start, clip.End()) - clip.start;
        m_pose->Add(clip.animation.get(), clip.animation->TimeAt(played), weight);
    }

    // Looks at every clip that the step touches, not just the current one, so a clip begun and
    // ended within one step still sends its events.
    void SendEvents(const TimelineFrame& frame) const {
        for (const MotionClip& clip : m_clips) {
            if (frame.time < clip.start || frame.from >= clip.End()) continue;
            // The step is cut to the clip and made relative to its start: from 1.9 to 2.1 over a
            // clip at 2 becomes 0 to 0.1. The flag below is set where no earlier step has covered
            // the opening moment.
            const double from = std::max(frame.from, clip.start) - clip.start;
            const double to = std::min(frame.time, clip.End()) - clip.start;
            SendAnimationEvents(clip.animation->EventsBetween(from, to, frame.isFirstStep || frame.from < clip.start),
                                m_target);
        }
    }

    std::vector<MotionClip> m_clips;
    Handle<SceneObject> m_target;
    std::shared_ptr<Pose> m_pose;
};

class ActivationPlayer : public TrackPlayer {
public:
    explicit ActivationPlayer(std::vector<TimelineSpan> clips) : m_clips(std::move(clips)) {}

    void Evaluate(const TimelineFrame& frame) override {
        // A track with no clips is one left empty, as an empty track of any other kind is: it switches nothing.
        const auto covers = [&](const TimelineSpan& clip) { return clip.Covers(frame); };
        // A clip from 1 to 3 switches the target on at 1 and off at 3, unless the timeline itself
        // ends by 3: then it stays on.
        if (frame.target && !m_clips.empty()) frame.target->SetActive(std::ranges::any_of(m_clips, covers));
    }

private:
    std::vector<TimelineSpan> m_clips;
};

// Shows one shot at a time on a camera brain, and remembers the brain and camera so that it can
// take back exactly what it set.
class ShotPlayer : public TrackPlayer {
public:
    ShotPlayer(std::vector<Shot> shots, Transform& root) : m_shots(std::move(shots)), m_root(root) {
        // A shot blends from the one before it in time, whatever order the timeline lists them in.
        std::erase_if(m_shots, [](const Shot& shot) { return std::isnan(shot.start); });
        std::ranges::stable_sort(m_shots, {}, &Shot::start);
    }

    void Evaluate(const TimelineFrame& frame) override {
        const Handle<CameraBrain> brain = BrainFor(frame.target);
        // Stop clears through m_brain, so the old brain must be released before the new one
        // replaces it.
        if (brain != m_brain) Stop();
        m_brain = brain;

        // Searched from the latest start, so where shots overlap the later one wins.
        const auto shot =
            std::find_if(m_shots.rbegin(), m_shots.rend(), [&](const Shot& each) { return each.Covers(frame); });
        if (!brain || shot == m_shots.rend()) return Stop();
        const auto before = std::next(shot);
        // Reversed iterators make `before` the earlier shot. For a shot at 3, one ending at 2.9995
        // still counts as adjoining; one ending at 2.5 does not, and null is passed in its place.
        const bool follows = before != m_shots.rend() && before->End() >= shot->start - kLongestCut;
        m_shown = CameraOf(*shot);
        brain->SetShot(follows ? CameraOf(*before) : nullptr, m_shown, BlendOf(*shot, frame.time));
        m_isShowing = true;
    }

    /// Only a track that showed a shot takes it away: between its shots, or with none, another track's stands.
    void Stop() override {
        // The flag drops before the call, so stopping twice clears once.
        if (m_brain && std::exchange(m_isShowing, false)) m_brain->ClearShot(m_shown);
    }

private:
    /// Shots that are closer than this, in seconds, meet but for rounding.
    static constexpr double kLongestCut = 1e-3;

    // Looked up at every evaluation, so a change of main camera is followed.
    static Handle<CameraBrain> BrainFor(const Handle<SceneObject>& target) {
        if (const auto own = target ? target->GetComponent<CameraBrain>() : nullptr) return own;
        const Handle<Camera> main = Camera::Main();
        return main ? main->GetComponent<CameraBrain>() : nullptr;
    }

    // Null when the root is gone, the path leads nowhere or the object there has no VirtualCamera.
    Handle<VirtualCamera> CameraOf(const Shot& shot) const {
        const Handle<Transform> place = m_root ? m_root->Find(shot.camera) : nullptr;
        return place ? place->GetComponent<VirtualCamera>() : nullptr;
    }

    std::vector<Shot> m_shots;
    Handle<Transform> m_root;
    Handle<CameraBrain> m_brain;
    Handle<VirtualCamera> m_shown;
    bool m_isShowing = false;
};

class SignalPlayer : public TrackPlayer {
public:
    explicit SignalPlayer(std::vector<Signal> signals) : m_signals(std::move(signals)) {}

    void Evaluate(const TimelineFrame& frame) override {
        for (const Signal& signal : m_signals) {
            // A step from 1 to 2 sends a signal at 2 but not one at 1, unless it is the first
            // step, so adjoining steps never send one twice. The target is checked for each signal
            // because a message may destroy it.
            if (frame.target && frame.Passed(signal.start)) frame.target->SendMessage(signal.method, signal.argument);
        }
    }

private:
    std::vector<Signal> m_signals;
};

// Keeps a state for each clip so that OnPlay and OnPause come in pairs, also when a callback
// pauses or stops the director.
class BehaviourPlayer : public TrackPlayer {
public:
    BehaviourPlayer(const std::vector<BehaviourClip>& clips, Director& director) : m_director(director) {
        for (const BehaviourClip& clip : clips) {
            // Only the span part of the clip is kept. Clips without an asset get no behaviour.
            if (clip.asset) m_clips.push_back({clip, clip.asset->CreateBehaviour(director.Owner(), clip)});
        }
    }

    void Evaluate(const TimelineFrame& frame) override {
        if (!frame.isStep) return;
        // A clip that ends where the next begins is done with before that one starts.
        for (Running& clip : m_clips) {
            const bool inside = frame.time >= clip.span.start && frame.time < clip.span.End();
            // A clip from 1 to 1.1 that a step from 0.9 to 1.2 leaps over still hears OnPlay here
            // and OnPause below. IsPlaying is asked anew for each clip, since an earlier callback
            // may have halted the director.
            if ((inside || frame.Passed(clip.span.start)) && clip.state != State::Playing && IsPlaying()) {
                // Set before the call, so that a Pause or Stop from within OnPlay finds this clip
                // playing and tells it.
                clip.state = State::Playing;
                clip.behaviour->OnPlay();
            }
            if (!inside && std::exchange(clip.state, State::Outside) != State::Outside) clip.behaviour->OnPause();
        }
    }

    void Pause() override {
        for (Running& clip : m_clips) {
            if (clip.state != State::Playing) continue;
            // Held rather than Outside: resuming inside the clip calls OnPlay again, and leaving
            // or stopping still reports the end.
            clip.state = State::Held;
            clip.behaviour->OnPause();
        }
    }

    /// One that was held hears again, or it would never learn that it is over.
    void Stop() override {
        for (Running& clip : m_clips) {
            if (std::exchange(clip.state, State::Outside) != State::Outside) clip.behaviour->OnPause();
        }
        // If a callback in Evaluate led here, its loop goes on afterwards; without a director
        // IsPlaying is false and no further clip starts.
        m_director = nullptr;
    }

private:
    enum class State { Outside, Playing, Held };

    struct Running {
        TimelineSpan span;
        std::unique_ptr<ClipBehaviour> behaviour;
        State state = State::Outside;
    };

    bool IsPlaying() const { return m_director && m_director->IsPlaying(); }

    Handle<Director> m_director;
    std::vector<Running> m_clips;
};

}  // namespace

void MotionClip::Reflect(Fields& fields) {
    TimelineSpan::Reflect(fields);
    fields("animation", animation);
    fields("blend", blend);
}

void Shot::Reflect(Fields& fields) {
    TimelineSpan::Reflect(fields);
    fields("camera", camera);
    fields("blend", blend);
}

void Signal::Reflect(Fields& fields) {
    // No duration is read, so it stays 0 unless code sets it: a signal at 3 makes its track end at
    // 3.
    fields("start", start);
    fields("method", method);
    fields("argument", argument);
}

void BehaviourClip::Reflect(Fields& fields) {
    TimelineSpan::Reflect(fields);
    fields("asset", asset);
}

std::shared_ptr<TrackPlayer> MotionTrack::CreatePlayer(Director&) {
    return std::make_shared<MotionPlayer>(clips);
}
std::shared_ptr<TrackPlayer> ActivationTrack::CreatePlayer(Director&) {
    return std::make_shared<ActivationPlayer>(clips);
}
std::shared_ptr<TrackPlayer> ShotTrack::CreatePlayer(Director& director) {
    // The director's transform is the root from which the shots' camera paths are found.
    return std::make_shared<ShotPlayer>(clips, director.GetTransform());
}
std::shared_ptr<TrackPlayer> SignalTrack::CreatePlayer(Director&) {
    return std::make_shared<SignalPlayer>(clips);
}
std::shared_ptr<TrackPlayer> BehaviourTrack::CreatePlayer(Director& director) {
    return std::make_shared<BehaviourPlayer>(clips, director);
}

}  // namespace Engine
