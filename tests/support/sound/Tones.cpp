/*
 * Makes sine tones and measures them again in what the mixer renders. `AddTone` puts a generated
 * WAV file into a bank, `Record` collects the output in slices of a frame, and `Level` finds how
 * much of one frequency is in it. Making and measuring share `kAmplitude`, so changing it leaves
 * the levels as they are.
 */
#include "tests/support/sound/Tones.h"

#include <complex>
#include <numbers>

#include "engine/base/ByteWriter.h"

namespace Testing {
namespace {

using namespace Engine;

// Five tones at once add up to full scale at most, so a mix of a few doesn't clip.
constexpr double kAmplitude = 0.2;
/// The share of a centred sound that the mixer gives to each ear.
constexpr double kCentreGain = 0.6;
constexpr double kTurn = 2 * std::numbers::pi;

}  // namespace

// Half a second gives 4000 samples with peaks near 6553. `hertz` must stay below 4000, half the
// rate, or another tone is heard.
std::vector<int16_t> ToneSamples(int hertz, double seconds) {
    std::vector<int16_t> samples(std::lrint(seconds * kToneRate));
    for (size_t index = 0; index < samples.size(); ++index) {
        samples[index] = static_cast<int16_t>(INT16_MAX * kAmplitude * std::sin(kTurn * hertz * index / kToneRate));
    }
    return samples;
}

Bytes ToneFile(int hertz, double seconds) {
    const std::vector<int16_t> samples = ToneSamples(hertz, seconds);
    const auto size = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    ByteWriter file;
    file.WriteBytes(AsBytes("RIFF"));
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the head
    // of the data chunk, then the samples. One second has 16000 bytes of samples, so this is
    // 16036.
    file.Write<uint32_t>(size + 36);
    file.WriteBytes(AsBytes("WAVEfmt "));
    // The chunk's size; plain samples in one channel; frames and bytes a second; two bytes of 16 bits a frame.
    file.Write(std::array<uint32_t, 5>{16, 1 | 1 << 16, kToneRate, 2 * kToneRate, 2 | 16 << 16});
    file.WriteBytes(AsBytes("data"));
    file.WriteBlock({reinterpret_cast<const uint8_t*>(samples.data()), size});
    return file.Take();
}

// The event finds its sound by `name`, and the sound finds its clip by index, which is 0 in an
// empty bank. The result refers into `bank.sounds`, so finish with it before adding another.
SoundBank::Sound& AddTone(SoundBank& bank, const std::string& name, int hertz, double seconds, bool loops,
                          const std::string& bus) {
    using Kind = SoundBank::Action::Kind;
    bank.events.push_back({name, {{loops ? Kind::Loop : Kind::Play, name}}});
    bank.clips.emplace_back().file = ToneFile(hertz, seconds);
    SoundBank::Sound& sound = bank.sounds.emplace_back();
    sound.name = name;
    sound.bus = bus;
    sound.variants.emplace_back().clips = {static_cast<uint32_t>(bank.clips.size() - 1)};
    return sound;
}

// Multiplies the samples by a turning unit vector: the wanted tone adds up while others cancel
// out, and `abs` makes its phase irrelevant. The window averages 1 and a sine yields half its
// amplitude, hence the factor 2. A centred tone arrives at 0.2 * 0.6 = 0.12, sums to about 0.06 a
// frame, and 2 * 0.06 / 0.2 / 0.6 is 1. The recording must not be empty, as the sum is divided by
// its frames.
float Recording::Level(int hertz, Ear ear) const {
    // Windowed, so that neighbouring tones don't leak in.
    const size_t frames = samples.size() / 2;
    std::complex<double> sum;
    for (size_t frame = 0; frame < frames; ++frame) {
        const double window = 1 - std::cos(kTurn * frame / frames);
        sum += samples[2 * frame + (ear == Ear::Right)] * window *
               std::polar(1.0, kTurn * hertz * frame / SoundOutput::kCaptureRate);
    }
    return static_cast<float>(2 * std::abs(sum) / frames / kAmplitude / kCentreGain);
}

// The loudest sample of both ears, or 0 for an empty recording.
float Recording::Peak() const {
    float peak = 0;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

Recording Record(double seconds, const std::function<void(float)>& frame) {
    constexpr double kFrame = 1.0 / 30;
    Recording recording;
    // Rounded to whole frames: half a second is 15.
    for (long left = std::lrint(seconds / kFrame); left > 0; --left) {
        // Runs before the slice is rendered, so a sound started in it is heard in the same slice.
        frame(kFrame);
        const std::vector<float> samples = SoundOutput::Shared()->Render(kFrame);
        recording.samples.insert(recording.samples.end(), samples.begin(), samples.end());
    }
    return recording;
}

}  // namespace Testing
