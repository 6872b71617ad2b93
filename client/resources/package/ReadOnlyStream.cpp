/*
 * Serves small reads as views into one buffered block, which `Read` has `Refill` replace when it
 * doesn't hold the whole range that is asked for.
 */
#include "client/resources/package/ReadOnlyStream.h"

#include <algorithm>

namespace Core::ZipArchive {

ReadOnlyStream::ReadOnlyStream(Engine::Stream& file, std::int64_t offset, std::int64_t length, std::size_t readAhead)
    : m_file(&file), m_offset(offset), m_length(length), m_readAhead(readAhead) {}

void ReadOnlyStream::Seek(std::int64_t position) {
    if (position < 0 || position > m_length) throw EndOfStreamError();
    m_position = position;
}

std::span<const std::uint8_t> ReadOnlyStream::Read(std::size_t count) {
    const auto end = m_position + static_cast<std::int64_t>(count);
    if (end > m_length) throw EndOfStreamError();
    if (m_position < m_bufferStart || end > m_bufferStart + std::ssize(m_buffer)) Refill(count);
    const auto bytes = std::span(m_buffer).subspan(static_cast<std::size_t>(m_position - m_bufferStart), count);
    m_position = end;
    return bytes;
}

void ReadOnlyStream::Refill(std::size_t count) {
    // `Read` has already checked that `count` bytes remain, which `clamp` needs for its bounds to
    // be in order. With 100 bytes left and a read-ahead of 4096, a read of 30 fetches 100.
    m_buffer.resize(std::clamp(m_readAhead, count, static_cast<std::size_t>(Remaining())));
    m_bufferStart = m_position;
    m_buffer.resize(m_file->ReadAt(static_cast<std::uint64_t>(RealPosition()), m_buffer));
    if (m_buffer.size() < count) throw EndOfStreamError();
}

}  // namespace Core::ZipArchive
