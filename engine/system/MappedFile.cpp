#include "engine/system/MappedFile.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

std::mutex g_lock;

/// The files mapped now; guarded by g_lock. Never destroyed, as fonts held by other statics unmap theirs at exit.
std::vector<const MappedFile*>& Mapped() {
    static auto* const mapped = new std::vector<const MappedFile*>;
    return *mapped;
}

}  // namespace

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return nullptr;
    struct stat facts {};
    void* data = MAP_FAILED;
    if (fstat(file, &facts) == 0 && facts.st_size > 0)
        data = mmap(nullptr, static_cast<size_t>(facts.st_size), PROT_READ, MAP_PRIVATE, file, 0);
    // The mapping holds the file open by itself.
    close(file);
    if (data == MAP_FAILED) return nullptr;
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const uint8_t*>(data), facts.st_size));
}

MappedFile::MappedFile(const uint8_t* data, size_t size) : m_data(data), m_size(size) {
    const std::scoped_lock lock(g_lock);
    Mapped().push_back(this);
}

MappedFile::~MappedFile() {
    {
        const std::scoped_lock lock(g_lock);
        std::erase(Mapped(), this);
    }
    munmap(const_cast<uint8_t*>(m_data), m_size);
}

void MappedFile::LetAllPagesGo() {
    const std::scoped_lock lock(g_lock);
    // Pages of a private mapping that is only read come back from the file as they were.
    for (const MappedFile* file : Mapped()) madvise(const_cast<uint8_t*>(file->m_data), file->m_size, MADV_DONTNEED);
}

}  // namespace Engine
