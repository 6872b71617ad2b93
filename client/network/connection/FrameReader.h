#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "engine/base/Bytes.h"

namespace GameFramework {

/// Cuts the server's frames out of the byte stream, however it was split into reads (docs/protocol.md).
class FrameReader {
public:
    using Deliver = std::function<void(std::uint16_t messageId, Engine::Bytes body)>;

    static constexpr std::size_t MSG_LEN_SIZE = 4;
    static constexpr std::size_t PACKAGE_HEAD_LENGTH = 8;
    static constexpr std::size_t MIN_MESSAGE_LEN = MSG_LEN_SIZE + PACKAGE_HEAD_LENGTH;
    /// No body may be longer than this, compressed or not.
    static constexpr std::int32_t kMaxBodyLength = 64 << 20;

    explicit FrameReader(Deliver deliver) : m_deliver(std::move(deliver)) {}

    /// Delivers every frame that these bytes complete, in order.
    /// Throws Engine::FormatError at a frame length that cannot be right; the stream is of no use after that.
    void OnReadParseBuffer(Engine::ByteSpan bytes);

    /// The message in a body: the body itself, or with a positive `decodeLength` the LZ4 block that it is.
    /// Nothing when the block does not decode to exactly `decodeLength` bytes: longer, shorter or corrupt.
    static std::optional<Engine::Bytes> OnReadParseMsg(Engine::ByteSpan body, std::int32_t decodeLength);

    /// A length from outside, as a size. Throws Engine::FormatError for a negative or excessive one.
    static std::size_t CheckLength(std::int64_t length);

private:
    /// Answers how many bytes the whole frames took.
    std::size_t DeliverWholeFrames(Engine::ByteSpan bytes);
    /// Adds to the pending frame what it lacks, as far as `bytes` go, and delivers it once it is whole. Answers how
    /// many bytes it took.
    std::size_t CompletePending(Engine::ByteSpan bytes);

    Deliver m_deliver;
    Engine::Bytes m_pending;  ///< The start of a frame whose rest has not arrived.
};

}  // namespace GameFramework
