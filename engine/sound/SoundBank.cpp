/*
 * Turns a sound bank into bytes and back. The file is a signature followed by the bank's records,
 * whose field order `Fields` states; `ReadInto` and `WriteFrom` walk down through it, record by
 * record, to plain values. After reading, `Check` refuses a bank with broken references or ranges
 * by throwing `FormatError`, and `Read` then works out the length of each clip and sorts its
 * markers.
 */
#include "engine/sound/SoundBank.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/ByteReader.h"
#include "engine/base/ByteWriter.h"
#include "engine/base/Math.h"
#include "engine/sound/SoundDecoder.h"

namespace Engine {
namespace {

constexpr std::string_view kSignature = "MLSB0001";

using Bank = SoundBank;

// Matches a record whether const or not, so one `Fields` yields references to fill when reading
// and const ones when writing. Changing the order or number of fields there changes the file's
// layout.
template <class T, class Record>
concept Is = std::same_as<std::remove_const_t<T>, Record>;

// The file's layout, said once for reading and writing: each record is its fields in this order.
auto Fields(Is<Bank::Marker> auto& r) {
    return std::tie(r.seconds, r.label);
}
auto Fields(Is<Bank::Clip> auto& r) {
    return std::tie(r.file, r.markers);
}
auto Fields(Is<Bank::Control::Point> auto& r) {
    return std::tie(r.value, r.factor);
}
auto Fields(Is<Bank::Control> auto& r) {
    return std::tie(r.parameter, r.target, r.points);
}
auto Fields(Is<Bank::Condition> auto& r) {
    return std::tie(r.group, r.value);
}
auto Fields(Is<Bank::Variant> auto& r) {
    return std::tie(r.conditions, r.clips);
}
auto Fields(Is<Bank::Stinger> auto& r) {
    return std::tie(r.trigger, r.clip);
}
auto Fields(Is<Bank::Sound> auto& r) {
    return std::tie(r.name, r.bus, r.volume, r.pitch, r.nearDistance, r.farDistance, r.crossfade, r.variants,
                    r.controls, r.stingers);
}
auto Fields(Is<Bank::Action> auto& r) {
    return std::tie(r.kind, r.target, r.fade);
}
auto Fields(Is<Bank::Event> auto& r) {
    return std::tie(r.name, r.actions);
}
auto Fields(Is<Bank::Bus> auto& r) {
    return std::tie(r.name, r.parent, r.volume, r.isBackgroundMusic, r.controls);
}
auto Fields(Is<Bank::AuxBus> auto& r) {
    // The reverb's numbers are tied one by one, so its type needs no `Fields` of its own.
    return std::tie(r.id, r.reverb.decaySeconds, r.reverb.gain, r.reverb.brightness);
}
auto Fields(Is<Bank::Group> auto& r) {
    return std::tie(r.name, r.isSwitch, r.values);
}
auto Fields(Is<Bank::Parameter> auto& r) {
    return std::tie(r.name, r.initial);
}
auto Fields(Is<Bank> auto& r) {
    return std::tie(r.buses, r.auxBuses, r.groups, r.parameters, r.clips, r.sounds, r.events);
}

template <class T>
void ReadInto(ByteReader& reader, T& value) {
    // Must come before the branch for ranges: text and bytes are ranges too, and would otherwise
    // be read one element at a time.
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Bytes>) {
        const ByteSpan block = reader.ReadBlock();
        value.assign(block.begin(), block.end());
    } else if constexpr (std::is_same_v<T, Bank::Action::Kind>) {
        value = reader.ReadEnum(T::Unmute);
    } else if constexpr (std::is_same_v<T, Bank::Control::Target>) {
        value = reader.ReadEnum(T::Pitch);
    } else if constexpr (std::is_arithmetic_v<T>) {
        value = reader.Read<T>();
        // NaN compares false with everything, which would upset the sorting and range checks that
        // follow.
        if (!std::isfinite(value)) throw FormatError("a number is not finite");
    } else if constexpr (std::ranges::range<T>) {
        // Elements are appended to what is there, so the value must start out empty.
        for (size_t left = reader.ReadCount(); left > 0; --left) ReadInto(reader, value.emplace_back());
    } else {
        // The fold over the comma runs from left to right, which keeps the reading in the order of
        // `Fields`.
        std::apply([&](auto&... fields) { (ReadInto(reader, fields), ...); }, Fields(value));
    }
}

template <class T>
void WriteFrom(ByteWriter& writer, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        writer.WriteText(value);
    } else if constexpr (std::is_same_v<T, Bytes>) {
        writer.WriteBlock(value);
    } else if constexpr (std::is_enum_v<T>) {
        writer.WriteEnum(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        writer.Write(value);
    } else if constexpr (std::ranges::range<T>) {
        writer.WriteCount(value.size());
        for (const auto& element : value) WriteFrom(writer, element);
    } else {
        std::apply([&](const auto&... fields) { (WriteFrom(writer, fields), ...); }, Fields(value));
    }
}

void Require(bool condition, const std::string& owner, std::string_view complaint) {
    if (!condition) throw FormatError(owner + " " + std::string(complaint));
}

void CheckControls(const std::vector<Bank::Control>& controls, const std::string& owner) {
    for (const auto& control : controls) {
        // `FactorAt` relies on both: it searches by halves and reads a point without asking
        // whether there is one. Equal values are allowed and make a step.
        Require(!control.points.empty() && std::ranges::is_sorted(control.points, {}, &Bank::Control::Point::value),
                owner, "has a control whose points are missing or out of order");
    }
}

void Check(Bank& bank) {
    for (const auto& bus : bank.buses) CheckControls(bus.controls, bus.name);
    for (const auto& sound : bank.sounds) {
        const auto checkClip = [&](uint32_t clip) { Require(clip < bank.clips.size(), sound.name, "lacks a clip"); };
        for (const auto& variant : sound.variants) std::ranges::for_each(variant.clips, checkClip);
        for (const auto& stinger : sound.stingers) checkClip(stinger.clip);
        CheckControls(sound.controls, sound.name);
        // A far distance of 0 skips the check; otherwise the near one must be at least 0 and less
        // than the far one.
        Require(sound.farDistance == 0 || (sound.nearDistance >= 0 && sound.nearDistance < sound.farDistance),
                sound.name, "has a range that ends before it starts");
    }
    // A sound that an event names is no index into the file: one missing costs that action, not the bank.
    for (auto& event : bank.events) {
        std::erase_if(event.actions, [&](const Bank::Action& action) {
            const bool plays = action.kind == Bank::Action::Kind::Play || action.kind == Bank::Action::Kind::Loop;
            // Only playing and looping need a sound to exist; actions of other kinds stay,
            // whatever their target.
            if (!plays || bank.FindSound(action.target)) return false;
            bank.leftOut.push_back(
                fmt::format("no sound \"{}\", which its event \"{}\" plays", action.target, event.name));
            return true;
        });
    }
}

}  // namespace

// Outside the points the nearest one's factor holds; between two it is interpolated. With points
// (0, 0.5) and (10, 1), a value of 4 gives 0.7, -1 gives 0.5 and 10 gives 1. Where points share a
// value, the last of them counts from that value on, and the two used for interpolating are never
// equally placed, so their distance is not 0.
float SoundBank::Control::FactorAt(float value) const {
    const auto above = std::ranges::upper_bound(points, value, {}, &Point::value);
    if (above == points.begin()) return above->factor;
    const Point& below = *std::prev(above);
    if (above == points.end()) return below.factor;
    return Math::Lerp(below.factor, above->factor, Math::InverseLerp(below.value, above->value, value));
}

SoundBank SoundBank::Read(ByteSpan file) {
    ByteReader reader(file);
    if (AsText(reader.ReadBytes(kSignature.size())) != kSignature) throw FormatError("not a sound bank");
    SoundBank bank;
    ReadInto(reader, bank);
    Check(bank);
    for (Clip& clip : bank.clips) {
        // The length is not among the stored fields, so it is measured from the clip's own data.
        clip.seconds = SoundDecoder::Measure(clip.file);
        // Stable, so markers at the same time keep their order from the file.
        std::ranges::stable_sort(clip.markers, {}, &Marker::seconds);
    }
    return bank;
}

Bytes SoundBank::Write() const {
    ByteWriter writer;
    writer.WriteBytes(AsBytes(kSignature));
    // `leftOut` and the clips' `seconds` are not in `Fields` and so are not written; `Read` makes
    // them anew.
    WriteFrom(writer, *this);
    return writer.Take();
}

// Searches from the front, so the first of several sounds with one name wins, and gives null when
// there is none. The pointer leads into `sounds` and does not outlive a change that moves its
// elements.
const SoundBank::Sound* SoundBank::FindSound(std::string_view name) const {
    const auto found = std::ranges::find(sounds, name, &Sound::name);
    return found == sounds.end() ? nullptr : &*found;
}

}  // namespace Engine
