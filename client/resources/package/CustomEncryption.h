#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>
#include <utility>

/// The scrambling of the head of every stored bundle. It keeps casual tools from recognising the files and is no
/// secret. The packer and the client share this one definition.
namespace Core::CustomEncryption {

/// Only this many bytes at the start of a bundle are scrambled.
inline constexpr std::size_t kScrambledLength = 2020;

/// A fixed shuffle of 0..255. Changing it makes every bundle already shipped unreadable.
inline constexpr std::array<std::uint8_t, 256> funnyShifts = [] {
    std::array<std::uint8_t, 256> table{};
    std::iota(table.begin(), table.end(), std::uint8_t{0});
    std::uint32_t state = 0x4D617263;
    for (std::size_t i = table.size() - 1; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        std::swap(table[i], table[(state >> 16) % (i + 1)]);
    }
    return table;
}();

/// XORs the bytes with the table, starting at its entry `keyOffset`. Twice restores them.
inline void Shift(std::span<std::uint8_t> bytes, std::uint64_t keyOffset) {
    for (std::uint8_t& byte : bytes) byte ^= funnyShifts[keyOffset++ % funnyShifts.size()];
}

/// Scrambles or unscrambles `bytes`, which lie at `position` in a bundle of `bundleLength` bytes.
inline void ShiftHead(std::span<std::uint8_t> bytes, std::uint64_t position, std::uint64_t bundleLength) {
    if (position >= kScrambledLength) return;
    const std::size_t left = kScrambledLength - position;
    Shift(bytes.size() < left ? bytes : bytes.first(left), position + bundleLength);
}

}  // namespace Core::CustomEncryption
