/*
 * Computes an MD5 digest from input that arrives in pieces of any size. `Add` cuts it into 64-byte
 * blocks and keeps an unfinished rest in `m_pending`; `Mix` folds one block into the four words of
 * `m_state` through four rounds of 16 steps. `Finish` sends its padding through `Add` too, then
 * writes out the state and resets the object. `m_length` counts the bytes added, and its remainder
 * by 64 tells how much of `m_pending` is filled.
 */
#include "engine/base/Md5.h"

#include <bit>
#include <cstring>

#include "engine/base/Encoding.h"

namespace Engine {
namespace {

// Each round's shifts, and the integer parts of 2^32 * |sin(i + 1)|.
constexpr std::array<int, 16> kShifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};
constexpr std::array<uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Put together by shifts, so that the result doesn't depend on the machine's byte order and
// `bytes` needs no alignment.
uint32_t LittleEndianWord(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// One of each round's 16 steps, which the compiler lays out one after another: a loop of them costs a third more.
template <int Round>
[[gnu::always_inline]] inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, const uint32_t* words,
                                        std::size_t i) {
    // What doesn't wait for `b`, the step before's result, is added first.
    std::size_t g;
    uint32_t f;
    if constexpr (Round == 0) {
        g = i;
        // Takes the bits of `c` where `b` has ones and those of `d` where it has zeros.
        f = d ^ (b & (c ^ d));
    } else if constexpr (Round == 1) {
        g = (5 * i + 1) % 16;
        // `c & ~d` and `b & d` share no bit, so adding them one after the other equals adding
        // their union, and the half without `b` can go in early.
        a += c & ~d;
        f = b & d;
    } else if constexpr (Round == 2) {
        g = (3 * i + 5) % 16;
        f = b ^ (c ^ d);
    } else {
        g = (7 * i) % 16;
        f = c ^ (b | ~d);
    }
    // Step 17, for example, belongs to round 1: its shift is entry 4 + 1, which is 9, and its word
    // is (5 * 17 + 1) % 16 = 6.
    a = b + std::rotl(a + kSines[i] + words[g] + f, kShifts[Round * 4 + i % 4]);
}

template <int Round>
[[gnu::always_inline]] inline void Steps(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* words) {
#pragma GCC unroll 4
    for (std::size_t i = Round * 16; i < Round * 16 + 16; i += 4) {
        // The variables change roles instead of values: each step writes the one that the next
        // reads as `b`. After four steps the roles are back where they began, hence the stride of
        // 4.
        Step<Round>(a, b, c, d, words, i);
        Step<Round>(d, a, b, c, words, i + 1);
        Step<Round>(c, d, a, b, words, i + 2);
        Step<Round>(b, c, d, a, words, i + 3);
    }
}

}  // namespace

Md5::Digest Md5::Of(ByteSpan bytes) {
    Md5 md5;
    md5.Add(bytes);
    return md5.Finish();
}

std::string Md5::HexOf(ByteSpan bytes) {
    return Encoding::ToHex(Of(bytes));
}

void Md5::Mix(const uint8_t* block) {
    std::array<uint32_t, 16> words;
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = LittleEndianWord(block + 4 * i);
    // A copy, not references: the state from before the block must survive the rounds to be added
    // to their result.
    auto [a, b, c, d] = m_state;
    Steps<0>(a, b, c, d, words.data());
    Steps<1>(a, b, c, d, words.data());
    Steps<2>(a, b, c, d, words.data());
    Steps<3>(a, b, c, d, words.data());
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void Md5::Add(ByteSpan bytes) {
    // Read before `m_length` grows, since it is the fill of `m_pending` left by earlier calls.
    std::size_t pending = m_length % kBlockSize;
    m_length += bytes.size();
    if (pending > 0) {
        const std::size_t taken = std::min(kBlockSize - pending, bytes.size());
        std::memcpy(m_pending.data() + pending, bytes.data(), taken);
        bytes = bytes.subspan(taken);
        if (pending + taken < kBlockSize) return;
        Mix(m_pending.data());
    }
    for (; bytes.size() >= kBlockSize; bytes = bytes.subspan(kBlockSize)) Mix(bytes.data());
    // The rest goes to the front: `m_pending` was either empty or has just been mixed.
    if (!bytes.empty()) std::memcpy(m_pending.data(), bytes.data(), bytes.size());
}

Md5::Digest Md5::Finish() {
    // Taken first, because the padding below goes through `Add` and raises `m_length`.
    const uint64_t bits = m_length * 8;
    // A one bit, zeros up to 8 bytes short of a block's end, then the length in bits.
    std::array<uint8_t, kBlockSize + 8> padding{0x80};
    const std::size_t used = m_length % kBlockSize;
    // With 3 bytes used it is 56 - 3 = 53. With 60 used the length no longer fits this block, so
    // the padding runs into the next: 120 - 60 = 60. The most is 64, for 56 used.
    const std::size_t zeros = (used < kBlockSize - 8 ? kBlockSize - 8 : 2 * kBlockSize - 8) - used;
    Add(ByteSpan(padding).first(zeros));
    std::array<uint8_t, 8> length;
    for (std::size_t i = 0; i < length.size(); ++i) length[i] = static_cast<uint8_t>(bits >> (8 * i));
    Add(length);

    Digest digest;
    for (std::size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<uint8_t>(m_state[i / 4] >> (8 * (i % 4)));
    *this = Md5();
    return digest;
}

std::string Md5::FinishHex() {
    return Encoding::ToHex(Finish());
}

}  // namespace Engine
