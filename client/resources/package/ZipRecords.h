#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

#include "client/resources/package/ReadOnlyStream.h"

/// The records of a ZIP archive, as far as finding stored data needs them. Each `TryReadBlock` reads one record at the
/// cursor and answers false when its signature isn't there.
namespace Core::ZipArchive {

/// A field at its maximum says that the real value is in a ZIP64 record.
inline constexpr std::uint16_t MASK16BIT = 0xFFFF;
inline constexpr std::uint32_t MASK32BIT = 0xFFFFFFFF;

/// The archive is damaged or of a kind that we don't read. A more precise cause may be nested in it.
class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Takes little-endian numbers off the front of a run of bytes. Throws `EndOfStreamError` past its end.
class ZipReader {
public:
    explicit ZipReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Remaining() const { return m_bytes.size(); }
    std::uint16_t ReadUInt16() { return Read<std::uint16_t>(); }
    std::uint32_t ReadUInt32() { return Read<std::uint32_t>(); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(Read<std::uint64_t>()); }
    void Skip(std::size_t count) { Take(count); }

    std::span<const std::uint8_t> Take(std::size_t count) {
        if (count > m_bytes.size()) throw EndOfStreamError();
        const auto taken = m_bytes.first(count);
        m_bytes = m_bytes.subspan(count);
        return taken;
    }

private:
    template <class T>
    T Read() {
        const auto bytes = Take(sizeof(T));
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(bytes[i]) << (8 * i));
        return value;
    }

    std::span<const std::uint8_t> m_bytes;
};

struct ZipEndOfDirectoryBlock {
    static constexpr std::uint32_t signatureConstant = 0x06054B50;
    static constexpr int sizeOfBlockWithoutSignature = 18;

    std::uint16_t numberOfThisDisk = 0;
    std::uint16_t numberOfTheDiskWithTheStartOfTheCentralDirectory = 0;
    std::uint16_t numberOfEntriesInTheDirectoryOnThisDisk = 0;
    std::uint16_t numberOfEntriesInTheDirectory = 0;
    std::uint32_t offsetOfStartOfDirectoryWithRespectToTheStartingDiskNumber = 0;

    static bool TryReadBlock(ReadOnlyStream& stream, ZipEndOfDirectoryBlock& block);
};

struct Zip64EndOfDirectoryLocator {
    static constexpr std::uint32_t signatureConstant = 0x07064B50;
    static constexpr int sizeOfBlockWithoutSignature = 16;

    std::int64_t offsetOfZip64EOCD = 0;

    static bool TryReadBlock(ReadOnlyStream& stream, Zip64EndOfDirectoryLocator& locator);
};

struct Zip64EndOfDirectoryRecord {
    static constexpr std::uint32_t signatureConstant = 0x06064B50;
    static constexpr int sizeOfBlockWithoutSignature = 52;

    std::int64_t numberOfEntriesOnThisDisk = 0;
    std::int64_t numberOfEntriesTotal = 0;
    std::int64_t offsetOfDirectory = 0;

    static bool TryReadBlock(ReadOnlyStream& stream, Zip64EndOfDirectoryRecord& record);
};

struct ZipDirectoryFileHeader {
    static constexpr std::uint32_t signatureConstant = 0x02014B50;
    static constexpr int sizeOfBlockWithoutSignature = 42;

    std::int64_t compressedSize = 0;
    std::int64_t uncompressedSize = 0;
    std::int64_t relativeOffsetOfLocalHeader = 0;
    std::string_view filename;  ///< In the stream's buffer: valid until the stream is read again.

    static bool TryReadBlock(ReadOnlyStream& stream, ZipDirectoryFileHeader& header);
};

struct ZipLocalFileHeader {
    static constexpr std::uint32_t signatureConstant = 0x04034B50;
    static constexpr int sizeOfBlockWithoutSignature = 26;

    /// Leaves the stream on the entry's data.
    static bool TrySkipBlock(ReadOnlyStream& stream);
};

struct ZipGenericExtraField {
    std::uint16_t tag = 0;
    std::span<const std::uint8_t> data;

    /// False when what is left of the extra field holds no whole block.
    static bool TryReadBlock(ZipReader& extraField, ZipGenericExtraField& field);
};

/// The values that didn't fit a directory header; -1 for those not given.
struct Zip64ExtraField {
    static constexpr std::uint16_t tagConstant = 1;

    std::int64_t uncompressedSize = -1;
    std::int64_t compressedSize = -1;
    std::int64_t localHeaderOffset = -1;

    static Zip64ExtraField GetJustZip64Block(ZipReader extraField, bool readUncompressedSize, bool readCompressedSize,
                                             bool readLocalHeaderOffset, bool readStartDiskNumber);
};

}  // namespace Core::ZipArchive
