#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Bytes.h"

namespace Engine {

/// An MD5 digest that is fed piece by piece. It needs nothing outside itself, so that a thread still digesting a file
/// while the process exits finds nothing torn down under it.
class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;

    static Digest Of(ByteSpan bytes);
    /// 32 lower-case digits.
    static std::string HexOf(ByteSpan bytes);
    static std::string HexOf(std::string_view text) { return HexOf(AsBytes(text)); }

    Md5() = default;

    void Add(ByteSpan bytes);
    /// The digest of all that was added; the object then starts afresh.
    Digest Finish();
    std::string FinishHex();

private:
    static constexpr std::size_t kBlockSize = 64;
    static constexpr std::array<uint32_t, 4> kStart = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

    void Mix(const uint8_t* block);

    std::array<uint32_t, 4> m_state = kStart;
    uint64_t m_length = 0;
    std::array<uint8_t, kBlockSize> m_pending{};
};

}  // namespace Engine
