#pragma once

#include <algorithm>

#include "engine/motion/AnimationClip.h"
#include "engine/motion/Timeline.h"
#include "engine/scene/Fields.h"

namespace Engine {

/// A track that is a list of clips, which it keeps in the order of their starts.
template <class ClipType>
class TrackOf : public TimelineTrack {
public:
    using Clip = ClipType;

    double End() const override {
        double end = 0;
        for (const Clip& clip : clips) end = std::max(end, clip.End());
        return end;
    }

    void Reflect(Fields& fields) override {
        TimelineTrack::Reflect(fields);
        fields("clips", clips);
    }

    void OnFieldsChanged() override {
        for (const Clip& clip : clips) clip.CheckTimes();
        std::ranges::stable_sort(clips, {}, &Clip::start);
    }

    std::vector<Clip> clips;
};

struct MotionClip : TimelineSpan {
    /// Without a duration it lasts as long as its animation.
    double End() const { return start + (duration > 0 || !animation ? duration : animation->Length()); }
    void Reflect(Fields& fields);

    std::shared_ptr<AnimationClip> animation;
    /// Seconds that it takes to fade in over the clip before it.
    float blend = 0;
};

/// Animates its target. Outside its clips it holds the nearest frame before, or the very first.
class MotionTrack : public TrackOf<MotionClip> {
public:
    std::shared_ptr<TrackPlayer> CreatePlayer(Director& director) override;
};

/// Its target is active during its clips and inactive between them.
class ActivationTrack : public TrackOf<TimelineSpan> {
public:
    std::shared_ptr<TrackPlayer> CreatePlayer(Director& director) override;
};

struct Shot : TimelineSpan {
    void Reflect(Fields& fields);

    /// The path, from the director's object, of a `VirtualCamera`.
    std::string camera;
    /// Seconds that the view takes to come over from the shot before it, or from where it was.
    float blend = 0;
};

/// Steers the `CameraBrain` of its target, or else that of the main camera.
class ShotTrack : public TrackOf<Shot> {
public:
    std::shared_ptr<TrackPlayer> CreatePlayer(Director& director) override;
};

struct Signal : TimelineSpan {
    void Reflect(Fields& fields);

    std::string method;
    Value argument;
};

/// Calls methods on its target, through `Component::OnMessage`, as playing passes them.
class SignalTrack : public TrackOf<Signal> {
public:
    std::shared_ptr<TrackPlayer> CreatePlayer(Director& director) override;
};

/// The game's own code for one clip in one playing timeline.
class ClipBehaviour {
public:
    virtual ~ClipBehaviour() = default;
    /// Playing has entered the clip, or has started or resumed inside it.
    virtual void OnPlay() = 0;
    /// Playing has left the clip, or the director has paused or stopped inside it.
    virtual void OnPause() = 0;
};

/// The authored settings of such a clip. A subclass must be a registered `DataClass`.
class ClipAsset : public DataAsset {
public:
    /// `owner` is the director's object, and `span` the stretch of the timeline that this clip takes. One asset may
    /// serve several clips, on one track or on several.
    virtual std::unique_ptr<ClipBehaviour> CreateBehaviour(SceneObject& owner, const TimelineSpan& span) = 0;
};

struct BehaviourClip : TimelineSpan {
    void Reflect(Fields& fields);

    std::shared_ptr<ClipAsset> asset;
};

/// Runs a `ClipBehaviour` for each clip.
class BehaviourTrack : public TrackOf<BehaviourClip> {
public:
    std::shared_ptr<TrackPlayer> CreatePlayer(Director& director) override;
};

}  // namespace Engine
