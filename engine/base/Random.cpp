/*
 * Draws from one shared generator, or from an injected function while one is set. `Value` and the
 * two `Range` functions stretch a single `Next`, in [0, 1], to their own range. `SequenceStart`
 * works from the last seed and a count instead, so it leaves the generator where it was.
 */
#include "engine/base/Random.h"

#include <algorithm>
#include <random>

namespace Engine::Random {
namespace {

uint32_t seeded = std::random_device()();
uint32_t sequences = 0;
std::mt19937 generator{seeded};
std::function<double()> injected;

double Next() {
    return injected ? injected() : static_cast<double>(generator()) / std::mt19937::max();
}

}  // namespace

void Seed(uint32_t seed) {
    seeded = seed;
    sequences = 0;
    generator.seed(seed);
}

uint32_t SequenceStart() {
    // A step of a small mixing generator, so that neighbouring seeds and counts start far apart.
    uint64_t mixed = (uint64_t{seeded} << 32 | ++sequences) * 0x9E3779B97F4A7C15u;
    mixed = (mixed ^ mixed >> 31) * 0xBF58476D1CE4E5B9u;
    return static_cast<uint32_t>(mixed ^ mixed >> 29);
}

void SetSource(std::function<double()> source) {
    injected = std::move(source);
}

float Value() {
    return static_cast<float>(Next());
}

int Range(int min, int max) {
    if (min == max) return min;
    const int64_t count = std::abs(int64_t{max} - min);
    // `Next` can give exactly 1, which would reach `max`: for `Range(0, 3)` that is step 3, held
    // to 2. With crossed limits the steps count down, so `Range(5, 2)` gives 5, 4 or 3.
    const int64_t step = std::min(static_cast<int64_t>(Next() * static_cast<double>(count)), count - 1);
    return static_cast<int>(min < max ? min + step : min - step);
}

float Range(float min, float max) {
    return static_cast<float>(min + (double{max} - min) * Next());
}

}  // namespace Engine::Random
