/*
 * Reads a timeline's fields, refuses times that are not finite and works out how long the whole
 * plays.
 */
#include "engine/motion/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/ByteReader.h"
#include "engine/scene/Fields.h"

namespace Engine {

const DataClass<Timeline> kRegistered;

void TimelineSpan::Reflect(Fields& fields) {
    fields("start", start);
    fields("duration", duration);
}

void TimelineSpan::CheckTimes() const {
    if (!std::isfinite(start) || !std::isfinite(duration)) throw FormatError("a clip's start or duration is no time");
}

void TimelineTrack::Reflect(Fields& fields) {
    fields("name", streamName);
    fields("target", target);
}

double Timeline::Duration() const {
    double end = 0;
    for (const auto& track : tracks) end = std::max(end, track->End());
    // An authored duration wins even when it is shorter: 4 authored over tracks that end at 6
    // gives 4, and -1 gives 0.
    return std::max(0.0, duration.value_or(end));
}

void Timeline::OnFieldsChanged() {
    if (duration && !std::isfinite(*duration)) throw FormatError("the timeline's duration is no time");
    // Duration calls End on each track, so null ones must go.
    std::erase(tracks, nullptr);
}

void Timeline::Reflect(Fields& fields) {
    fields("duration", duration);
    fields("tracks", tracks);
}

}  // namespace Engine
