#include "engine/motion/Timeline.h"

#include <algorithm>

#include "engine/scene/Fields.h"

namespace Engine {

const DataClass<Timeline> kRegistered;

void TimelineSpan::Reflect(Fields& fields) {
    fields("start", start);
    fields("duration", duration);
}

void TimelineTrack::Reflect(Fields& fields) {
    fields("name", streamName);
    fields("target", target);
}

double Timeline::Duration() const {
    double end = 0;
    for (const auto& track : tracks) end = std::max(end, track->End());
    return std::max(0.0, duration.value_or(end));
}

void Timeline::Reflect(Fields& fields) {
    fields("duration", duration);
    fields("tracks", tracks);
}

}  // namespace Engine
