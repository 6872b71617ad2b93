#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

/// A file mapped read-only into memory, such as a font of tens of megabytes of which a screen reads a few pages. Its
/// pages are read from the file as they are first touched, and stay resident until Memory::ReleaseFreed lets them go,
/// after which they are read again as they are touched: the file is never written, so nothing is lost. Any thread may
/// read the bytes; it must outlive whoever holds them.
class MappedFile {
public:
    /// Null when the file can't be opened or mapped, or is empty.
    static std::unique_ptr<MappedFile> Open(const std::string& path);

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

    /// Drops the resident pages of every mapped file. For Memory::ReleaseFreed.
    static void LetAllPagesGo();

private:
    MappedFile(const uint8_t* data, size_t size);

    const uint8_t* m_data;
    size_t m_size;
};

}  // namespace Engine
