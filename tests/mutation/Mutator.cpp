/*
 * Turns valid input into damaged copies for tests. Each copy takes one to four strokes, and each
 * stroke picks a position and then one of seven kinds of damage. All the choices draw on one
 * generator, so the result depends on the seed and on the calls made before.
 */
#include "tests/mutation/Mutator.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace Testing {
namespace {

constexpr int kShortRun = 150;
constexpr std::size_t kLongestInsertion = 64;
// Lengths and counts that overflow, go negative or ask for the whole address space.
constexpr std::array<std::uint32_t, 6> kExtremes = {0, 1, 0x7fffffff, 0x80000000, 0xffffffff, 0xfffffffe};

}  // namespace

// Needs a size above zero. With size 100 and focus 20, the window is either the last 20 bytes,
// giving 80 to 99, or the whole, giving 0 to 99. A focus of zero, or one not below the size, means
// the whole.
std::size_t Mutator::Position(std::size_t size, std::size_t focus) {
    const std::size_t window = focus != 0 && focus < size && m_random() % 2 == 0 ? focus : size;
    return size - window + m_random() % window;
}

Engine::Bytes Mutator::Mutate(const Engine::Bytes& original, std::size_t focus) {
    Engine::Bytes bytes = original;
    const int strokes = 1 + static_cast<int>(m_random() % 4);
    // An earlier stroke may have removed everything, and Position would then divide by zero.
    for (int stroke = 0; stroke < strokes && !bytes.empty(); ++stroke) {
        const std::size_t at = Position(bytes.size(), focus);
        switch (m_random() % 7) {
            case 0:
                bytes[at] ^= static_cast<std::uint8_t>(1u << (m_random() % 8));
                break;
            case 1:
                bytes[at] = static_cast<std::uint8_t>(m_random());
                break;
            case 2: {
                const std::uint32_t value = kExtremes[m_random() % kExtremes.size()];
                // Lowest byte first, so 0x7fffffff becomes ff ff ff 7f; near the end only the
                // bytes that fit are written.
                for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
                    bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
                }
                break;
            }
            case 3:
                bytes.resize(at);
                break;
            case 4: {
                const std::size_t count = std::min<std::size_t>(1 + m_random() % kLongestInsertion, bytes.size() - at);
                // Copied out first, since a vector can't insert a range of its own elements.
                const Engine::Bytes piece(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                          bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
                break;
            }
            case 5: {
                Engine::Bytes noise(1 + m_random() % kLongestInsertion);
                for (auto& byte : noise) byte = static_cast<std::uint8_t>(m_random());
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), noise.begin(), noise.end());
                break;
            }
            default: {
                const std::size_t count = std::min<std::size_t>(1 + m_random() % kLongestInsertion, bytes.size() - at);
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
                break;
            }
        }
    }
    return bytes;
}

int MutationRounds() {
    const char* rounds = std::getenv("MARCHLAND_MUTATIONS");
    if (rounds == nullptr) return kShortRun;
    try {
        // Zero and negative numbers give one round; text that isn't a number, or one too large for
        // an int, throws and gives the short run.
        return std::max(1, std::stoi(rounds));
    } catch (const std::exception&) {
        return kShortRun;
    }
}

}  // namespace Testing
