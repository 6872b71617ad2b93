#pragma once

#include <cstdint>
#include <functional>

/// The game's random numbers, for the main thread; not for secrets. A seed gives the same numbers on every machine.
namespace Engine::Random {

void Seed(uint32_t seed);
/// Where a sequence kept apart from this generator's numbers starts (a Lua state's own): the seed and the sequences
/// started since it decide it, so that a seed repeats them and every run without one has its own. Draws nothing.
uint32_t SequenceStart();

/// Replaces the generator by a function that gives values in [0, 1]; an empty one restores it.
void SetSource(std::function<double()> source);

/// In [0, 1].
float Value();
/// From `min` up to but not including `max`; `min` when they are equal.
int Range(int min, int max);
/// Both ends included.
float Range(float min, float max);

}  // namespace Engine::Random
