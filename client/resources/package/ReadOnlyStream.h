#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/base/Stream.h"

namespace Core::ZipArchive {

/// A record runs past the end of its archive.
class EndOfStreamError : public std::runtime_error {
public:
    EndOfStreamError() : std::runtime_error("Unable to read beyond the end of the stream") {}
};

/// A buffered window onto a file: a whole archive, or one that is stored inside another. The file must outlive it.
class ReadOnlyStream {
public:
    /// Each read from the file fetches at least `readAhead` bytes.
    ReadOnlyStream(Engine::Stream& file, std::int64_t offset, std::int64_t length, std::size_t readAhead = 4096);
    explicit ReadOnlyStream(Engine::Stream& file) : ReadOnlyStream(file, 0, static_cast<std::int64_t>(file.Length())) {}

    /// A second window, with a cursor and a buffer of its own, onto a part of this one.
    ReadOnlyStream Window(std::int64_t position, std::int64_t length, std::size_t readAhead) const {
        return {*m_file, m_offset + position, length, readAhead};
    }

    std::int64_t Length() const { return m_length; }
    std::int64_t Remaining() const { return m_length - m_position; }
    std::int64_t Position() const { return m_position; }
    /// The cursor, counted from the start of the file on disk.
    std::int64_t RealPosition() const { return m_offset + m_position; }

    /// Throws `EndOfStreamError` for a position outside the window.
    void Seek(std::int64_t position);

    /// The next `count` bytes, valid until the next read. Throws `EndOfStreamError` when fewer are left.
    std::span<const std::uint8_t> Read(std::size_t count);

private:
    void Refill(std::size_t count);

    Engine::Stream* m_file;
    std::int64_t m_offset;
    std::int64_t m_length;
    std::size_t m_readAhead;
    std::int64_t m_position = 0;
    std::vector<std::uint8_t> m_buffer;
    std::int64_t m_bufferStart = 0;
};

}  // namespace Core::ZipArchive
