#pragma once

#include <filesystem>
#include <memory>
#include <utility>

#include "engine/base/Bytes.h"

namespace Engine {

/// Bytes that can be read at any offset: a file, an entry of an archive, a block of memory.
/// A stream keeps no position, so loader threads can share one; `ReadAt` must be safe to call from several at once.
class Stream {
public:
    virtual ~Stream() = default;

    virtual uint64_t Length() const = 0;
    /// Fills `buffer` and returns the count read, which is short only at the end or after an error. A stream that can
    /// say what went wrong may throw instead.
    virtual size_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) = 0;

    /// Exactly `count` bytes, or a `FormatError`. The range is checked before any memory is taken.
    Bytes ReadRange(uint64_t offset, uint64_t count);
    Bytes ReadAll() { return ReadRange(0, Length()); }
};

class MemoryStream final : public Stream {
public:
    explicit MemoryStream(Bytes bytes) : m_bytes(std::move(bytes)) {}

    uint64_t Length() const override { return m_bytes.size(); }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) override;

private:
    const Bytes m_bytes;
};

/// A regular file, open for as long as the stream lives.
class FileStream final : public Stream {
public:
    /// Null when the file cannot be opened.
    static std::shared_ptr<FileStream> Open(const std::filesystem::path& path);

    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    ~FileStream() override;

    uint64_t Length() const override { return m_length; }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) override;

private:
    explicit FileStream(int descriptor) : m_descriptor(descriptor) {}

    const int m_descriptor;
    uint64_t m_length = 0;
};

}  // namespace Engine
