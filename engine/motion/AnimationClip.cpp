/*
 * Stores, samples and times clips. Read checks the keys on which Sample relies, so Sample tests
 * nothing itself. A player keeps one running count of seconds that does not wrap: TimeAt maps it
 * to a place in the clip, and EventsBetween takes two such counts, which lets it tell one loop
 * from another.
 */
#include "engine/motion/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/AssetWriter.h"

namespace Engine {
namespace {

const AssetKind<AnimationClip> kRegistered;

/// A step that spans more loops than this reports the events of the last ones only.
constexpr int kMostLoopsInAStep = 16;

}  // namespace

std::string AnimationEvent::TextOf(const Value& argument) {
    const Value* text = argument.IsRecord() ? argument.Find("text") : &argument;
    return text && text->IsText() ? text->AsText() : std::string();
}

int AnimationEvent::IntegerOf(const Value& argument) {
    const Value* number = argument.IsRecord() ? argument.Find("integer") : &argument;
    return number && number->IsNumber() ? Math::ToInt(number->AsNumber()) : 0;
}

Vector4 AnimationTrack::Sample(float time) const {
    // The first key after the time, so a time on a key gives that key, and the last of several at
    // one time. With keys at 0, 1 and 3, a time of 1.5 gives next = 2 and t = 0.25, which Smooth
    // turns into about 0.156.
    const size_t next = std::ranges::upper_bound(times, time) - times.begin();
    if (next == 0) return values.front();
    if (next == times.size() || interpolation == Interpolation::Step) return values[next - 1];

    // The divisor is above 0, as times[next] lies after the time and times[next - 1] does not.
    float t = (time - times[next - 1]) / (times[next] - times[next - 1]);
    if (interpolation == Interpolation::Smooth) t = t * t * (3 - 2 * t);
    const Vector4 &a = values[next - 1], &b = values[next];
    if (!IsRotation()) return glm::mix(a, b, t);
    const Quaternion q = Math::Slerp({a.w, a.x, a.y, a.z}, {b.w, b.x, b.y, b.z}, t);
    return {q.x, q.y, q.z, q.w};
}

void AnimationClipData::Write(AssetWriter& writer) const {
    // Read takes the fields in this same order; change both together.
    writer.Write(length);
    writer.Write(loop);
    writer.WriteCount(tracks.size());
    for (const AnimationTrack& track : tracks) {
        writer.WriteText(track.path);
        writer.WriteText(track.component);
        writer.WriteText(track.property);
        writer.WriteEnum(track.interpolation);
        writer.WriteArray(track.times);
        writer.WriteArray(track.values);
    }
    writer.WriteCount(events.size());
    for (const AnimationEvent& event : events) {
        writer.Write(event.time);
        writer.WriteText(event.function);
        event.argument.Write(writer);
    }
}

AnimationClipData AnimationClipData::Read(AssetReader& reader) {
    // Braces evaluate their entries from left to right, which keeps the reads in the order of the
    // stream, here and below.
    AnimationClipData data{reader.Read<float>(), reader.Read<bool>()};
    if (!std::isfinite(data.length) || data.length < 0) throw FormatError("the clip's length is no time");
    for (size_t left = reader.ReadCount(); left > 0; --left) {
        data.tracks.push_back({reader.ReadText(), reader.ReadText(), reader.ReadText(),
                               reader.ReadEnum(AnimationTrack::Interpolation::Smooth), reader.ReadArray<float>(),
                               reader.ReadArray<Vector4>()});
        const AnimationTrack& track = data.tracks.back();
        // A time that is no number passes for one in order, as every comparison with it is false.
        const bool timed = std::ranges::all_of(track.times, [](float time) { return std::isfinite(time); });
        // Two keys may share a time, which makes a jump.
        if (track.times.empty() || track.times.size() != track.values.size() || !timed ||
            !std::ranges::is_sorted(track.times)) {
            throw FormatError("the track \"" + track.path + "\" needs keys in order of time");
        }
    }
    for (size_t left = reader.ReadCount(); left > 0; --left) {
        data.events.push_back({reader.Read<float>(), reader.ReadText(), Value::Read(reader)});
    }
    return data;
}

std::shared_ptr<AnimationClip> AnimationClip::Read(AssetReader& reader) {
    return std::make_shared<AnimationClip>(AnimationClipData::Read(reader));
}

float AnimationClip::TimeAt(double played) const {
    const double length = Length();
    // With a length of 2, 5 seconds give 1, and -0.5, from playing backwards, gives 1.5.
    if (Loops() && length > 0) played -= std::floor(played / length) * length;
    return static_cast<float>(Math::Clamp(played, 0.0, length));
}

std::vector<AnimationEvent> AnimationClip::EventsBetween(double from, double to, bool firstStep) const {
    std::vector<AnimationEvent> passed;
    if (Events().empty()) return passed;
    const double length = Length();
    const bool loops = Loops() && length > 0;
    const double lastLoop = loops ? std::floor(to / length) : 0;
    const double firstLoop = loops ? std::floor(from / length) : 0;
    // One pass for each loop touched, oldest first. With a length of 2, a step from 1.5 to 4.5
    // touches loops 0 to 2; an event at 0.5 falls at 0.5, 2.5 and 4.5, and the last two are
    // passed.
    for (int ago = Math::ToInt(std::min<double>(lastLoop - firstLoop, kMostLoopsInAStep)); ago >= 0; --ago) {
        const size_t before = passed.size();
        for (const AnimationEvent& event : Events()) {
            const double at = (lastLoop - ago) * length + Math::Clamp<double>(event.time, 0, length);
            // Leaving out `from` keeps an event on the border of two steps from being sent twice.
            // Playing backwards passes none.
            if ((at > from || (firstStep && at == from)) && at <= to) passed.push_back(event);
        }
        // Sorted loop by loop, as event times start again in each; events at one time keep their
        // stored order.
        std::ranges::stable_sort(passed.begin() + before, passed.end(), {}, &AnimationEvent::time);
    }
    return passed;
}

}  // namespace Engine
