#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "client/resources/package/ZipArchive.h"
#include "engine/base/Stream.h"

namespace Core {

enum class SeekOrigin { Begin, Current, End };

/// A stored file as its reader should see it: unscrambled, wherever it lies. `ReadAt` may be called from several
/// threads at once. The cursor behind `Read` and `Seek` is for decoders that want one, on one thread at a time.
class BundleStream : public Engine::Stream {
public:
    std::uint64_t Length() const final { return m_length; }
    std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> buffer) final;

    /// Gives 0 at the end, and at any position outside the stream.
    std::size_t Read(std::span<std::uint8_t> buffer);
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin);
    std::int64_t Position() const { return m_position; }
    void SetPosition(std::int64_t position) { m_position = position; }

protected:
    BundleStream(std::uint64_t length, bool encrypted) : m_length(length), m_encrypted(encrypted) {}

    /// The bytes as they are stored. The range lies inside the stream.
    virtual std::size_t ReadStored(std::uint64_t position, std::span<std::uint8_t> buffer) = 0;

    std::uint64_t m_length;

private:
    bool m_encrypted;
    std::int64_t m_position = 0;
};

/// An entry of a package file, read in place. All entries of a package share its one handle, and keep it open.
class BundleStreamEntry final : public BundleStream {
public:
    BundleStreamEntry(std::shared_ptr<Engine::Stream> package, ZipEntry entry, bool encrypted);

private:
    std::size_t ReadStored(std::uint64_t position, std::span<std::uint8_t> buffer) override;

    std::shared_ptr<Engine::Stream> m_package;
    std::uint64_t m_offset;
};

}  // namespace Core
