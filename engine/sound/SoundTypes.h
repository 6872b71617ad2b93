#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Math.h"

namespace Engine {

enum class SoundResult {
    Success,
    Fail,
    NotInitialised,
    /// No loaded bank has that event, group or value.
    IdNotFound,
    ObjectNotRegistered,
    InvalidParameter,
    FileNotFound,
    InvalidFile,
    NotLoaded,
    BankAlreadyLoaded = 69,
};

std::string_view ToString(SoundResult result);

/// Chosen by the caller, for emitters and listeners alike.
using SoundObjectId = uint64_t;
/// One posting of an event. 0 is none.
using PlayingId = uint32_t;
using SoundPackageId = uint32_t;

/// Bits of a mask. Scripts know them by number.
enum class SoundCallbackType : uint32_t { EndOfEvent = 1, Marker = 4 };

struct SoundCallbackInfo {
    PlayingId playingId = 0;
    SoundObjectId object = 0;
    std::string eventName;
    /// Of a marker.
    std::string label;
};

using SoundCallback = std::function<void(SoundCallbackType, const SoundCallbackInfo&)>;

enum class SoundAction { Stop, Pause, Resume };

struct SoundPose {
    Vector3 position{};
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
};

/// How an object with several positions is heard.
enum class MultiPositionMode {
    /// From the first alone.
    Single = 0,
    /// As that many sources, whose powers add up.
    Sources = 1,
    /// As one source that arrives by several ways, no louder than the nearest.
    Directions = 2,
};

struct AuxSend {
    int32_t busId = 0;
    float amount = 0;
    bool operator==(const AuxSend&) const = default;
};

}  // namespace Engine
