// Written clips, and the data assets of engine/motion.

#include "tools/pack/importers/MotionImporters.h"

#include "engine/motion/AnimatedProperty.h"
#include "engine/scene/SceneObject.h"
#include "tools/pack/Importer.h"
#include "tools/pack/Reflected.h"

namespace Pack {
namespace {

using namespace Engine;

/// Tries the track's property on an object made for the purpose.
void CheckProperty(const AnimationTrack& track, const JsonField& source) {
    // Checked first, so that AddComponent below is only called with a name that has a class. An
    // empty component adds nothing to the object.
    if (!track.component.empty() && !ComponentType::Find(track.component)) {
        source["component"].Fail("no component class has this name");
    }
    const Handle<SceneObject> object = SceneObject::CreatePrototype({});
    if (!track.component.empty()) object->AddComponent(track.component);
    // Only the yes or no is kept, since the object is destroyed on the next line. The failure is
    // reported after that, so the object is gone in either case.
    const bool bound = AnimatedProperty::Bind(*object, track.component, track.property).has_value();
    object->DestroyNow();
    if (!bound) source["property"].Fail("no such property can be animated");
}

// Reads one track and returns it with at least one key and its times in rising order. ImportClip
// relies on both when it takes the last time as the track's end.
AnimationTrack ReadTrack(const JsonField& source) {
    source.Allow({"path", "component", "property", "interpolation", "keys"});
    AnimationTrack track{source["path"].Text(""), source["component"].Text(""), source["property"].Text()};
    CheckProperty(track, source);
    for (const JsonField& key : source["keys"].Elements()) {
        const std::vector<JsonField> pair = key.Elements();
        if (pair.size() != 2) key.Fail("expected [time, value]");
        // Equal times pass, so a value can jump: 0, 0.5, 0.5 is accepted, while 0.5, 0.2 is not.
        if (!track.times.empty() && pair[0].Float() < track.times.back()) key.Fail("keys go in order of time");
        track.times.push_back(pair[0].Float());
        // A boolean key becomes 1 or 0 in the first component, with the others 0.
        track.values.push_back(pair[1].IsBool() ? Vector4(pair[1].Bool(), 0, 0, 0) : pair[1].Vector4());
        // One boolean key is enough to make Step the track's default. An "interpolation" in the
        // source still overrides it below.
        if (pair[1].IsBool()) track.interpolation = AnimationTrack::Interpolation::Step;
    }
    if (track.times.empty()) source["keys"].Fail("a track needs a key");
    // The choice's index is cast to the enum, so the list must keep the order of the enum's
    // values.
    track.interpolation = static_cast<AnimationTrack::Interpolation>(
        source["interpolation"].Choice({"Step", "Linear", "Smooth"}, static_cast<int>(track.interpolation)));
    return track;
}

void ImportClip(Import& import) {
    const JsonField source = import.ReadJson();
    source.Allow({"length", "loop", "tracks", "events"});
    AnimationClipData clip{.loop = source["loop"].Bool(false), .events = ReadAnimationEvents(source["events"])};
    for (const JsonField& track : source["tracks"].Elements()) {
        clip.tracks.push_back(ReadTrack(track));
        clip.length = std::max(clip.length, clip.tracks.back().times.back());
    }
    // The length found so far, that of the longest track, is only the default. With tracks that
    // end at 1.5 and 2 seconds, a "length" of 1 gives a clip of 1 second, and a "length" of 3 one
    // that runs on after the last key.
    clip.length = source["length"].Float(clip.length);
    if (clip.length < 0) source["length"].Fail("expected 0 or more seconds");
    import.Add(AnimationClip::kKind, Stored(clip));
}

const Importer kClip({".anim"}, ImportClip);
const Importer kController({".controller"}, [](Import& import) { ImportDataAsset(import, "AnimatorController"); });
const Importer kTimeline({".timeline"}, [](Import& import) { ImportDataAsset(import, "Timeline"); });
const Importer kSkeleton({".skeleton"}, [](Import& import) { ImportDataAsset(import, "Skeleton2D"); });

}  // namespace

// Events keep the order of the list. Their times are compared neither with each other nor with the
// length of a clip.
std::vector<AnimationEvent> ReadAnimationEvents(const JsonField& list) {
    std::vector<AnimationEvent> events;
    for (const JsonField& event : list.Elements()) {
        event.Allow({"time", "function", "argument"});
        events.push_back({event["time"].Float(), event["function"].Text(), event["argument"].ToValue()});
    }
    return events;
}

}  // namespace Pack
