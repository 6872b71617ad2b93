#pragma once

#include <string>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/sound/SoundOutput.h"

namespace Engine {

/// What a ".bnk" file holds: events, the sounds that they play, and any of the project's global declarations.
/// Sounds and clips are named by their place in the same bank; everything else by name, across banks.
/// docs/sound.md describes the sources that the packer builds it from.
struct SoundBank {
    struct Marker {
        float seconds = 0;
        std::string label;
    };

    struct Clip {
        /// For SoundDecoder.
        Bytes file;
        /// In order of time.
        std::vector<Marker> markers;
        /// Measured by `Read`, which checks the file as far as opening it would.
        double seconds = 0;
    };

    /// Turns a game parameter into a factor on volume or pitch, straight between the points and level beyond them.
    struct Control {
        enum class Target { Volume, Pitch };
        struct Point {
            float value = 0;
            float factor = 1;
        };

        std::string parameter;
        Target target = Target::Volume;
        std::vector<Point> points;

        float FactorAt(float value) const;
    };

    /// Holds while a state group, or an object's switch group, has a value.
    struct Condition {
        std::string group;
        std::string value;
    };

    /// One of the clips is picked at random; none at all is silence.
    struct Variant {
        std::vector<Condition> conditions;
        std::vector<uint32_t> clips;
    };

    /// A clip that a trigger lays over a playing sound.
    struct Stinger {
        std::string trigger;
        uint32_t clip = 0;
    };

    struct Sound {
        std::string name;
        std::string bus;
        float volume = 1;
        float pitch = 1;
        /// Full volume within `nearDistance`, silence beyond `farDistance`. With a `farDistance` of 0 it has no place.
        float nearDistance = 0;
        float farDistance = 0;
        /// Seconds that a loop takes to change from one variant to another.
        float crossfade = 1;
        /// The first whose conditions all hold is played.
        std::vector<Variant> variants;
        std::vector<Control> controls;
        std::vector<Stinger> stingers;
    };

    struct Action {
        enum class Kind { Play, Loop, Stop, StopBus, Mute, Unmute };

        Kind kind = Kind::Play;
        /// A sound of this bank to play or loop; a sound of any bank to stop; else a bus.
        std::string target;
        float fade = 0;
    };

    struct Event {
        std::string name;
        std::vector<Action> actions;
    };

    struct Bus {
        std::string name;
        std::string parent;
        float volume = 1;
        /// It gives way when the player brings music of their own.
        bool isBackgroundMusic = false;
        std::vector<Control> controls;
    };

    struct AuxBus {
        int32_t id = 0;
        Reverb reverb;
    };

    /// Besides its values every group has "None", which it starts with.
    struct Group {
        std::string name;
        bool isSwitch = false;
        std::vector<std::string> values;
    };

    struct Parameter {
        std::string name;
        float initial = 0;
    };

    std::vector<Bus> buses;
    std::vector<AuxBus> auxBuses;
    std::vector<Group> groups;
    std::vector<Parameter> parameters;
    std::vector<Clip> clips;
    std::vector<Sound> sounds;
    std::vector<Event> events;
    /// What `Read` left out, for the log; not stored. An action that plays a sound which the bank lacks goes, as
    /// "no sound "S", which its event "E" plays", and the rest of its event stays.
    std::vector<std::string> leftOut;

    /// Throws `FormatError` unless every index, number and clip in it is sound. Any thread may call it.
    static SoundBank Read(ByteSpan file);
    Bytes Write() const;

    const Sound* FindSound(std::string_view name) const;
};

}  // namespace Engine
