#pragma once

#include <functional>
#include <vector>

#include "engine/sound/SoundBank.h"

/// Test sounds are pure tones, so that a recording shows which of them were heard, and how loudly.
namespace Testing {

inline constexpr int kToneRate = 8000;

std::vector<int16_t> ToneSamples(int hertz, double seconds);
/// As a WAV file.
Engine::Bytes ToneFile(int hertz, double seconds);
/// Adds a sound of one tone to a bank, with an event of the same name that plays or loops it.
Engine::SoundBank::Sound& AddTone(Engine::SoundBank& bank, const std::string& name, int hertz, double seconds,
                                  bool loops, const std::string& bus = {});

/// What a capturing `SoundOutput` rendered.
struct Recording {
    enum class Ear { Left, Right };

    /// The strength of a tone: about 1 for a `ToneFile` played at full volume straight ahead.
    float Level(int hertz) const { return (Level(hertz, Ear::Left) + Level(hertz, Ear::Right)) / 2; }
    float Level(int hertz, Ear ear) const;
    bool Has(int hertz) const { return Level(hertz) > 0.05f; }
    float Peak() const;

    std::vector<float> samples;
};

/// Calls `frame` 30 times for each second and records what follows each call.
Recording Record(double seconds, const std::function<void(float seconds)>& frame);

}  // namespace Testing
