#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/resources/package/BundleStream.h"

namespace Core {

/// A loose file. Every loaded bundle keeps its stream, and there can be more of them than a process may have open
/// files, so the handles come from one pool: when that is full they are all closed, and each is reopened at its next
/// read.
class BundleStreamFile final : public BundleStream {
public:
    /// Throws `std::system_error` when the file can't be opened.
    BundleStreamFile(std::string url, bool encrypted);
    ~BundleStreamFile() override;

private:
    struct Pool;
    static Pool& SharedPool();

    /// Throws `std::system_error` when the pool closed the file and it doesn't open again.
    std::size_t ReadStored(std::uint64_t position, std::span<std::uint8_t> buffer) override;

    /// The open file. Holding it for the length of a read is what keeps the pool from closing it under the reader.
    std::shared_ptr<Engine::FileStream> ReloadFileStream();
    /// With the pool locked. False, with `errno` set, when the file doesn't open.
    bool InternalReloadStream(Pool& pool);

    const std::string m_url;
    // Both are guarded by the pool's lock.
    std::shared_ptr<Engine::FileStream> m_stream;
    std::int64_t m_ringIndex = -1;
};

}  // namespace Core
