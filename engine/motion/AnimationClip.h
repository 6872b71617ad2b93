#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Math.h"
#include "engine/scene/Value.h"

namespace Engine {

class AssetReader;
class AssetWriter;

/// A call by name (`Component::OnMessage`) on the animated object, made when a clip passes its time.
struct AnimationEvent {
    /// Seconds. One at or past the clip's length comes at its end.
    float time = 0;
    std::string function;
    /// Null, a text, a whole number or a bool; or a record of a "text" and an "integer".
    Value argument;

    /// The text and the number in an event's argument; empty and 0 when it has none.
    static std::string TextOf(const Value& argument);
    static int IntegerOf(const Value& argument);
};

/// The keys of one property of one object.
struct AnimationTrack {
    enum class Interpolation : uint8_t { Step, Linear, Smooth };

    /// From the animated object, as `Transform::Find` takes it.
    std::string path;
    /// A component's class, whose `property` is "enabled" or a reflected number, bool, vector or colour. When empty the
    /// property is the object's "active", or its local "position", "rotation" (x, y, z, w), "euler" or "scale".
    std::string component;
    std::string property;
    Interpolation interpolation = Interpolation::Linear;
    /// Ascending, never empty, and as many as the values.
    std::vector<float> times;
    std::vector<Vector4> values;

    bool IsRotation() const { return component.empty() && property == "rotation"; }
    /// Holds the first and the last key.
    Vector4 Sample(float time) const;
};

/// The stored form of a clip.
struct AnimationClipData {
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    void Write(AssetWriter& writer) const;
    /// Throws `FormatError` unless the tracks are sound.
    static AnimationClipData Read(AssetReader& reader);
};

/// A movement that any number of objects may be playing. Events added to it reach them all.
class AnimationClip : public Asset {
public:
    static constexpr std::string_view kKind = "animation";

    explicit AnimationClip(AnimationClipData data = {}) : m_data(std::move(data)) {}
    static std::shared_ptr<AnimationClip> Read(AssetReader& reader);

    /// Seconds.
    float Length() const { return m_data.length; }
    bool Loops() const { return m_data.loop; }
    const std::vector<AnimationTrack>& Tracks() const { return m_data.tracks; }

    const std::vector<AnimationEvent>& Events() const { return m_data.events; }
    void AddEvent(AnimationEvent event) { m_data.events.push_back(std::move(event)); }

    /// Where the clip stands after playing for so many seconds.
    float TimeAt(double played) const;
    /// The events passed in playing on from one such time to another, in order: after `from`, or from it on the
    /// first step, up to and including `to`.
    std::vector<AnimationEvent> EventsBetween(double from, double to, bool firstStep) const;

protected:
    void OnDestroy() override { m_data = {}; }

private:
    AnimationClipData m_data;
};

}  // namespace Engine
