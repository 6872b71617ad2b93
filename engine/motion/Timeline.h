#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/scene/Handle.h"

namespace Engine {

class Director;
class SceneObject;

/// One evaluation of a timeline, as a track sees it. Times are seconds.
struct TimelineFrame {
    /// Whether playing has passed a moment in this step. A jump passes nothing.
    bool Passed(double moment) const {
        return isStep && (moment > from || (isFirstStep && moment == from)) && moment <= time;
    }

    double time = 0;
    double from = 0;
    double duration = 0;
    /// False when the director only evaluates.
    bool isStep = false;
    /// The first since playing began, or since a jump.
    bool isFirstStep = false;
    /// What the track is bound to. It may be empty, and may change.
    Handle<SceneObject> target;
};

/// The stretch of a timeline that a clip takes.
struct TimelineSpan {
    double End() const { return start + duration; }
    /// One that reaches the timeline's end holds there too.
    bool Covers(const TimelineFrame& frame) const {
        return frame.time >= start && (frame.time < End() || End() >= frame.duration);
    }
    void Reflect(Fields& fields);
    /// Throws `FormatError` for a start or duration that is no finite number, which would never end or sort.
    void CheckTimes() const;

    double start = 0;
    double duration = 0;
};

/// Plays one track for one director, from its first evaluation until it stops. Any of these may run hooks that stop or
/// destroy the director; the player is kept alive meanwhile.
class TrackPlayer {
public:
    virtual ~TrackPlayer() = default;
    virtual void Evaluate(const TimelineFrame& frame) = 0;
    virtual void Pause() {}
    /// The director's time reads 0 already.
    virtual void Stop() {}
};

/// One output of a timeline. The kinds are in TimelineTracks.h.
class TimelineTrack : public DataAsset {
public:
    /// When its last clip ends.
    virtual double End() const = 0;
    virtual std::shared_ptr<TrackPlayer> CreatePlayer(Director& director) = 0;
    void Reflect(Fields& fields) override;

    /// What scripts know it by.
    std::string streamName;
    /// What it drives until it is bound to something else: a path below the director's object. Empty, or naming
    /// nothing, it drives nothing.
    std::string target;
};

/// A cut-scene: tracks that a `Director` plays side by side, later ones over earlier ones. Authored as
/// "NAME.timeline"; see docs/motion.md.
class Timeline : public DataAsset {
public:
    /// As authored, or else to the end of the last clip.
    double Duration() const;
    void Reflect(Fields& fields) override;
    /// Refuses an authored duration that is no finite number: the timeline would never end.
    void OnFieldsChanged() override;

    std::optional<double> duration;
    std::vector<std::shared_ptr<TimelineTrack>> tracks;
};

}  // namespace Engine
