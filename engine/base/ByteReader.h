#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/base/Bytes.h"

namespace Engine {

static_assert(std::endian::native == std::endian::little, "stored data is read and written in place");

/// Outside data that is not what its format promises.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A cursor over bytes that it does not own. Every read is checked and throws `FormatError` past the end, so a parser
/// built on it needs one `catch` and no arithmetic. Little-endian unless a name says otherwise; see `ByteWriter`.
class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes) : m_bytes(bytes) {}

    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_bytes.size() - m_position; }
    bool AtEnd() const { return Remaining() == 0; }
    void Seek(size_t position);
    void Skip(size_t count) { ReadBytes(count); }

    ByteSpan ReadBytes(size_t count) {
        if (count > Remaining()) ThrowTruncated(count);
        m_position += count;
        return m_bytes.subspan(m_position - count, count);
    }

    /// A number, or a plain struct of numbers without padding.
    template <class T>
    T Read() {
        static_assert(PlainData<T>);
        if constexpr (std::is_same_v<T, bool>) {
            return Read<uint8_t>() != 0;
        } else {
            T value;
            std::memcpy(static_cast<void*>(&value), ReadBytes(sizeof(T)).data(), sizeof(T));
            return value;
        }
    }

    template <class T>
    T ReadBigEndian() {
        std::array<uint8_t, sizeof(T)> bytes;
        std::ranges::reverse_copy(ReadBytes(sizeof(T)), bytes.begin());
        return std::bit_cast<T>(bytes);
    }

    /// One byte, refused when it lies beyond the enumeration's `last` member.
    template <class Enum>
    Enum ReadEnum(Enum last) {
        const auto value = Read<uint8_t>();
        if (value > static_cast<int>(last)) throw FormatError("unknown enumeration value " + std::to_string(value));
        return static_cast<Enum>(value);
    }

    /// A 32-bit count, refused when that many elements of at least `elementSize` bytes cannot follow.
    size_t ReadCount(size_t elementSize = 1);

    /// A count, then that many bytes.
    ByteSpan ReadBlock() { return ReadBytes(ReadCount()); }
    std::string ReadText() { return std::string(AsText(ReadBlock())); }

    /// A count, then that many plain values.
    template <class T>
    std::vector<T> ReadArray() {
        static_assert(PlainData<T>);
        std::vector<T> values(ReadCount(sizeof(T)));
        const ByteSpan bytes = ReadBytes(values.size() * sizeof(T));
        if (!bytes.empty()) std::memcpy(static_cast<void*>(values.data()), bytes.data(), bytes.size());
        return values;
    }

private:
    [[noreturn]] void ThrowTruncated(size_t wanted) const;

    ByteSpan m_bytes;
    size_t m_position = 0;
};

}  // namespace Engine
