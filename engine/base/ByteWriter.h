/*
 * Appends values to one growing buffer in the layout that the reader expects: numbers as they lie
 * in memory, and blocks, text and arrays behind a 32-bit count. Everything goes onto the end, so
 * the order of the writes is the order in which they must be read back.
 */
#pragma once

#include <array>
#include <bit>
#include <type_traits>
#include <utility>

#include "engine/base/Bytes.h"

namespace Engine {

/// A growing buffer whose writes are the counterparts of `ByteReader`'s reads.
class ByteWriter {
public:
    size_t Size() const { return m_bytes.size(); }
    const Bytes& Data() const { return m_bytes; }
    // Leaves an empty buffer, so the writer can start over.
    Bytes Take() { return std::exchange(m_bytes, {}); }

    void WriteBytes(ByteSpan bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

    template <class T>
    void Write(const T& value) {
        static_assert(PlainData<T>);
        WriteBytes({reinterpret_cast<const uint8_t*>(&value), sizeof(T)});
    }

    template <class T>
    void WriteBigEndian(T value) {
        const auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
        // Reversed from memory order: a 16-bit 0x1234 lies as 34 12 and is written as 12 34.
        m_bytes.insert(m_bytes.end(), bytes.rbegin(), bytes.rend());
    }

    template <class Enum>
    void WriteEnum(Enum value) {
        Write(static_cast<uint8_t>(value));
    }

    void WriteCount(size_t count) { Write(static_cast<uint32_t>(count)); }

    void WriteBlock(ByteSpan bytes) {
        WriteCount(bytes.size());
        WriteBytes(bytes);
    }

    void WriteText(std::string_view text) { WriteBlock(AsBytes(text)); }

    template <class T>
    void WriteArray(const std::vector<T>& values) {
        static_assert(PlainData<T>);
        WriteCount(values.size());
        WriteBytes({reinterpret_cast<const uint8_t*>(values.data()), values.size() * sizeof(T)});
    }

private:
    Bytes m_bytes;
};

}  // namespace Engine
