#include "client/network/connection/FrameReader.h"

#include <algorithm>

#include <fmt/format.h>
#include <lz4.h>

#include "client/network/connection/Converter.h"
#include "engine/base/ByteReader.h"

namespace GameFramework {
namespace {

/// No LZ4 block grows by more than this factor, so a short body cannot claim a large buffer.
constexpr std::size_t kLz4MaxExpansion = 255;

}  // namespace

std::size_t FrameReader::CheckLength(std::int64_t length) {
    if (length < 0 || length > kMaxBodyLength) {
        throw Engine::FormatError(fmt::format("a message claims to be {} bytes long", length));
    }
    return static_cast<std::size_t>(length);
}

void FrameReader::OnReadParseBuffer(Engine::ByteSpan bytes) {
    // Whole frames are cut from the read itself; only a frame that a read leaves unfinished is copied aside.
    if (!m_pending.empty()) {
        bytes = bytes.subspan(CompletePending(bytes));
        if (!m_pending.empty()) return;
    }
    const std::size_t used = DeliverWholeFrames(bytes);
    m_pending.assign(bytes.begin() + static_cast<std::ptrdiff_t>(used), bytes.end());
}

std::size_t FrameReader::CompletePending(Engine::ByteSpan bytes) {
    std::size_t taken = 0;
    // Takes what the pending frame lacks of `wanted` bytes; true once it has them.
    const auto take = [&](std::size_t wanted) {
        const std::size_t count = std::min(wanted - std::min(wanted, m_pending.size()), bytes.size() - taken);
        m_pending.insert(m_pending.end(), bytes.begin() + static_cast<std::ptrdiff_t>(taken),
                         bytes.begin() + static_cast<std::ptrdiff_t>(taken + count));
        taken += count;
        return m_pending.size() >= wanted;
    };
    if (take(MIN_MESSAGE_LEN) && take(MIN_MESSAGE_LEN + CheckLength(Converter::GetBigEndian(
                                                            Engine::ByteReader(m_pending).Read<std::int32_t>())))) {
        DeliverWholeFrames(m_pending);
        m_pending.clear();
    }
    return taken;
}

std::size_t FrameReader::DeliverWholeFrames(Engine::ByteSpan bytes) {
    Engine::ByteReader reader(bytes);
    while (reader.Remaining() >= MIN_MESSAGE_LEN) {
        const std::size_t start = reader.Position();
        const std::size_t messageLen = CheckLength(Converter::GetBigEndian(reader.Read<std::int32_t>()));
        reader.Skip(sizeof(std::uint16_t));  // The server's frame index.
        const auto messageId = Converter::GetBigEndian(reader.Read<std::uint16_t>());
        const auto decodeLength = Converter::GetBigEndian(reader.Read<std::int32_t>());
        if (reader.Remaining() < messageLen) return start;

        const Engine::ByteSpan body = reader.ReadBytes(messageLen);
        if (messageId == 0) continue;
        if (auto message = OnReadParseMsg(body, body.empty() ? 0 : decodeLength)) {
            m_deliver(messageId, std::move(*message));
        }
    }
    return reader.Position();
}

std::optional<Engine::Bytes> FrameReader::OnReadParseMsg(Engine::ByteSpan body, std::int32_t decodeLength) {
    CheckLength(std::ssize(body));
    if (decodeLength <= 0) return Engine::Bytes(body.begin(), body.end());
    // A claim that no block of this size could meet sizes nothing; the frame is simply not the message it says.
    if (decodeLength > kMaxBodyLength || static_cast<std::size_t>(decodeLength) > body.size() * kLz4MaxExpansion) {
        return std::nullopt;
    }

    // The output holds exactly the claimed size, so a block that decodes longer fails here like a corrupt one.
    // Either way the frame's own length has kept the stream in step, and the next frame is read as usual.
    Engine::Bytes message(static_cast<std::size_t>(decodeLength));
    const int produced =
        LZ4_decompress_safe(reinterpret_cast<const char*>(body.data()), reinterpret_cast<char*>(message.data()),
                            static_cast<int>(body.size()), static_cast<int>(message.size()));
    if (produced != decodeLength) return std::nullopt;
    return message;
}

}  // namespace GameFramework
