/*
 * Moves the cursor and checks counts, throwing `FormatError` before either can pass the data's
 * end.
 */
#include "engine/base/ByteReader.h"

#include <fmt/format.h>

namespace Engine {

void ByteReader::Seek(size_t position) {
    if (position > m_bytes.size()) {
        throw FormatError(fmt::format("offset {} lies beyond the {} bytes of data", position, m_bytes.size()));
    }
    m_position = position;
}

size_t ByteReader::ReadCount(size_t elementSize) {
    const size_t count = Read<uint32_t>();
    elementSize = std::max<size_t>(elementSize, 1);
    // Division can't overflow as a product could. With 10 bytes left and 4-byte elements, 2 pass
    // and 3 throw, before callers allocate.
    if (count > Remaining() / elementSize) ThrowTruncated(count * elementSize);
    return count;
}

void ByteReader::ThrowTruncated(size_t wanted) const {
    throw FormatError(fmt::format("{} bytes wanted at offset {}, but only {} remain", wanted, m_position, Remaining()));
}

}  // namespace Engine
