#include "engine/base/Random.h"

#include <algorithm>
#include <random>

namespace Engine::Random {
namespace {

std::mt19937 generator{std::random_device()()};
std::function<double()> injected;

double Next() {
    return injected ? injected() : static_cast<double>(generator()) / std::mt19937::max();
}

}  // namespace

void Seed(uint32_t seed) {
    generator.seed(seed);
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
    const int64_t step = std::min(static_cast<int64_t>(Next() * static_cast<double>(count)), count - 1);
    return static_cast<int>(min < max ? min + step : min - step);
}

float Range(float min, float max) {
    return static_cast<float>(min + (double{max} - min) * Next());
}

}  // namespace Engine::Random
