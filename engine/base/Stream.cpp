/*
 * Reads bytes at explicit offsets, from memory or from a regular file. `ReadRange` rests on each
 * stream's `Length` and `ReadAt`, and turns a short read into an exception.
 */
#include "engine/base/Stream.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/ByteReader.h"

namespace Engine {

Bytes Stream::ReadRange(uint64_t offset, uint64_t count) {
    // Compared by subtraction, since `offset + count` could wrap around; the first test keeps the
    // difference from doing so.
    if (offset <= Length() && count <= Length() - offset) {
        Bytes bytes(count);
        if (ReadAt(offset, bytes) == count) return bytes;
    }
    throw FormatError(fmt::format("cannot read {} bytes at offset {} of a stream of {}", count, offset, Length()));
}

size_t MemoryStream::ReadAt(uint64_t offset, std::span<uint8_t> buffer) {
    if (offset >= m_bytes.size()) return 0;
    const size_t count = std::min<size_t>(buffer.size(), m_bytes.size() - offset);
    std::copy_n(m_bytes.data() + offset, count, buffer.data());
    return count;
}

std::shared_ptr<FileStream> FileStream::Open(const std::filesystem::path& path) {
    // `O_NONBLOCK` keeps `open` from waiting on a named pipe that has no writer; the `fstat` below
    // then turns it away.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return nullptr;
    // The stream owns the descriptor from here, so the early return below closes it.
    std::shared_ptr<FileStream> stream(new FileStream(descriptor));
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    stream->m_length = static_cast<uint64_t>(status.st_size);
    return stream;
}

FileStream::~FileStream() {
    close(m_descriptor);
}

size_t FileStream::ReadAt(uint64_t offset, std::span<uint8_t> buffer) {
    size_t done = 0;
    while (done < buffer.size()) {
        // `pread` leaves the descriptor's own position alone, which lets threads share it.
        const ssize_t count =
            pread(m_descriptor, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        done += static_cast<size_t>(count);
    }
    return done;
}

}  // namespace Engine
