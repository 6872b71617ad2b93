#include "client/resources/package/BundleStreamFile.h"

#include <cerrno>
#include <mutex>
#include <system_error>

#include "client/resources/package/RingBuffer.h"
#include "engine/system/Device.h"

namespace Core {
namespace {

constexpr int kOpenFileLimit = 900;
constexpr int kOpenFileLimitOnIos = 230;

}  // namespace

struct BundleStreamFile::Pool {
    std::mutex mutex;
    RingBuffer<BundleStreamFile> ringBuffer{Engine::Device::IsIos() ? kOpenFileLimitOnIos : kOpenFileLimit};
};

BundleStreamFile::Pool& BundleStreamFile::SharedPool() {
    // Never destroyed: streams that statics hold close after `main` has returned.
    static Pool& pool = *new Pool;
    return pool;
}

BundleStreamFile::BundleStreamFile(std::string url, bool encrypted)
    : BundleStream(0, encrypted), m_url(std::move(url)) {
    m_length = ReloadFileStream()->Length();
}

BundleStreamFile::~BundleStreamFile() {
    Pool& pool = SharedPool();
    const std::lock_guard lock(pool.mutex);
    pool.ringBuffer.SetValue(m_ringIndex, nullptr);
}

std::size_t BundleStreamFile::ReadStored(std::uint64_t position, std::span<std::uint8_t> buffer) {
    // A file that can't be opened again is the reader's failure to report, not the end of the bundle: read as 0
    // bytes, it would pass for a damaged one.
    return ReloadFileStream()->ReadAt(position, buffer);
}

std::shared_ptr<Engine::FileStream> BundleStreamFile::ReloadFileStream() {
    Pool& pool = SharedPool();
    const std::lock_guard lock(pool.mutex);
    if (m_stream || InternalReloadStream(pool)) return m_stream;
    if (errno == EMFILE || errno == ENFILE) {
        // The process may have fewer files than the pool thought. From now on the pool knows.
        pool.ringBuffer.SetNewCapacity(std::max(1, static_cast<int>(pool.ringBuffer.GetSize()) - 1));
        if (InternalReloadStream(pool)) return m_stream;
    }
    throw std::system_error(errno, std::generic_category(), "Could not open " + m_url);
}

bool BundleStreamFile::InternalReloadStream(Pool& pool) {
    if (pool.ringBuffer.IsFullSize()) {
        for (BundleStreamFile* other = nullptr; pool.ringBuffer.TryGetValue(other);) {
            other->m_stream.reset();
            other->m_ringIndex = -1;
        }
    }
    errno = EINVAL;  // Stands when the path opens but is no plain file.
    m_stream = Engine::FileStream::Open(m_url);
    if (!m_stream) return false;
    m_ringIndex = pool.ringBuffer.PutValue(this);
    return true;
}

}  // namespace Core
