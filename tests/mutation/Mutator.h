#pragma once

#include <cstdint>
#include <random>

#include "engine/base/Bytes.h"

namespace Testing {

/// Damages bytes the way a bad disk, a cut download or a hostile peer would: flipped bits, overwritten bytes, lengths
/// set to extremes, cuts, repeats and insertions. The same seed gives the same damage.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    /// A damaged copy. Half the damage falls in the `focus` bytes at the end, where archives keep their directory.
    Engine::Bytes Mutate(const Engine::Bytes& original, std::size_t focus = 0);

private:
    std::size_t Position(std::size_t size, std::size_t focus);

    std::mt19937 m_random;
};

/// How many damaged copies of each input a test tries: a short run by default, more with MARCHLAND_MUTATIONS=N.
int MutationRounds();

}  // namespace Testing
