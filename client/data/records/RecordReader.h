#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Bytes.h"

namespace GameFramework::Data {

/// A cursor over a MessagePack document that accepts, for each type, only the format codes that type may be stored in.
/// Every count and length is checked against the bytes that remain; a failure throws RecordError.
/// The document must outlive the reader and the texts it hands out.
class RecordReader {
public:
    explicit RecordReader(Engine::ByteSpan document) : m_next(document.data()), m_end(m_next + document.size()) {}

    std::size_t Remaining() const { return static_cast<std::size_t>(m_end - m_next); }

    /// Consumes the next value if it is nil.
    bool TakeNil() {
        if (m_next == m_end || *m_next != kNil) return false;
        ++m_next;
        return true;
    }

    bool ReadBool();
    float ReadFloat();
    std::int32_t ReadInt();
    std::uint32_t ReadArrayHeader();
    std::uint32_t ReadMapHeader();

    /// An unsigned integer stored no wider than `T`.
    template <std::unsigned_integral T>
    T ReadUnsigned() {
        const std::uint8_t code = Take<std::uint8_t>();
        if (code <= kMaxFixInt) return code;
        if (code == kUint8) return Take<std::uint8_t>();
        if constexpr (sizeof(T) >= 2) {
            if (code == kUint16) return Take<std::uint16_t>();
        }
        if constexpr (sizeof(T) >= 4) {
            if (code == kUint32) return Take<std::uint32_t>();
        }
        Refuse(code, "an unsigned integer");
    }

    std::string_view ReadText() {
        const std::uint8_t code = Take<std::uint8_t>();
        const std::size_t length = (code & 0xe0) == kFixStr ? code & 0x1f : ReadTextLength(code);
        return {reinterpret_cast<const char*>(Advance(length)), length};
    }

    /// Passes over the next value, whatever it is.
    void Skip() { Skip(0); }

private:
    enum Code : std::uint8_t {
        kMaxFixInt = 0x7f,
        kFixMap = 0x80,
        kFixArray = 0x90,
        kFixStr = 0xa0,
        kNil = 0xc0,
        kFalse = 0xc2,
        kTrue,
        kBin8,
        kBin16,
        kBin32,
        kExt8,
        kExt16,
        kExt32,
        kFloat32,
        kFloat64,
        kUint8,
        kUint16,
        kUint32,
        kUint64,
        kInt8,
        kInt16,
        kInt32,
        kInt64,
        kFixExt1,
        kFixExt2,
        kFixExt4,
        kFixExt8,
        kFixExt16,
        kStr8,
        kStr16,
        kStr32,
        kArray16,
        kArray32,
        kMap16,
        kMap32,
        kMinFixInt,
    };

    [[noreturn]] static void Refuse(std::uint8_t code, std::string_view expected);
    [[noreturn]] static void Truncated();

    const std::uint8_t* Advance(std::size_t count) {
        if (count > Remaining()) Truncated();
        m_next += count;
        return m_next - count;
    }

    /// A big-endian unsigned integer.
    template <std::unsigned_integral T>
    T Take() {
        const std::uint8_t* bytes = Advance(sizeof(T));
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>(value << 8 | bytes[i]);
        return value;
    }

    std::int64_t ReadNarrowInteger(std::uint8_t code, std::string_view expected);
    std::uint32_t ReadTextLength(std::uint8_t code);
    std::uint32_t Bounded(std::uint32_t count, std::size_t minimumBytesEach) const;
    std::size_t PayloadLength(std::uint8_t code);
    void Skip(int depth);

    const std::uint8_t* m_next;
    const std::uint8_t* m_end;
};

}  // namespace GameFramework::Data
