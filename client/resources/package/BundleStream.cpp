/*
 * Turns stored bytes into what the reader should see. `ReadAt` cuts the range to the stream's
 * length, has the subclass fill the buffer through `ReadStored` and then restores the scrambled
 * head. `Read` is the same at the cursor, which `ReadAt` itself doesn't touch.
 */
#include "client/resources/package/BundleStream.h"

#include <algorithm>

#include "client/resources/package/CustomEncryption.h"

namespace Core {

std::size_t BundleStream::ReadAt(std::uint64_t position, std::span<std::uint8_t> buffer) {
    if (position >= m_length) return 0;
    const std::size_t wanted = std::min<std::uint64_t>(buffer.size(), m_length - position);
    const std::size_t count = ReadStored(position, buffer.first(wanted));
    // Shifts only the bytes that arrived, keyed by their place in the whole bundle, so a head read
    // in several pieces comes out the same as one read at once.
    if (m_encrypted) CustomEncryption::ShiftHead(buffer.first(count), position, m_length);
    return count;
}

std::size_t BundleStream::Read(std::span<std::uint8_t> buffer) {
    if (m_position < 0) return 0;
    const std::size_t count = ReadAt(static_cast<std::uint64_t>(m_position), buffer);
    m_position += static_cast<std::int64_t>(count);
    return count;
}

std::int64_t BundleStream::Seek(std::int64_t offset, SeekOrigin origin) {
    if (origin == SeekOrigin::Current) offset += m_position;
    if (origin == SeekOrigin::End) offset += static_cast<std::int64_t>(m_length);
    return m_position = offset;
}

BundleStreamEntry::BundleStreamEntry(std::shared_ptr<Engine::Stream> package, ZipEntry entry, bool encrypted)
    : BundleStream(static_cast<std::uint64_t>(entry.size), encrypted),
      m_package(std::move(package)),
      m_offset(static_cast<std::uint64_t>(entry.offset)) {}

std::size_t BundleStreamEntry::ReadStored(std::uint64_t position, std::span<std::uint8_t> buffer) {
    return m_package->ReadAt(m_offset + position, buffer);
}

}  // namespace Core
