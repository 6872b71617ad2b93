/*
 * Indexes the uncompressed files of an archive by name and by where their data starts, without
 * copying the data. Both append functions go through `WalkStoredFiles`, which finds the central
 * directory from the archive's end, reads its headers in order and passes each usable file to a
 * visitor. The visitor picks the name and has `SeekData` locate the bytes. An error throws and
 * leaves the names added so far in the set, so callers should fill one that they can discard.
 */
#include "client/resources/package/ZipArchive.h"

#include <algorithm>
#include <exception>

#include "engine/base/Text.h"

namespace Core::ZipArchive {
namespace {

constexpr std::string_view kAssetsPrefix = "assets/";
constexpr std::string_view kProgramDataPrefix = "assets/bin/";
constexpr std::string_view kNestedArchiveName = "data.bin";

constexpr std::int64_t kSearchStep = 4096;
/// The directory is read from end to end, while local headers lie scattered between the data.
constexpr std::size_t kDirectoryReadAhead = 64 * 1024;
constexpr std::size_t kLocalHeaderReadAhead = 4096;

/// Leaves `directory` alone when the archive has no ZIP64 locator: 0xFFFF entries is also a plain count.
void ReadZip64EndOfDirectory(ReadOnlyStream& stream, std::int64_t endBlockStart, Directory& directory) {
    // The locator lies right before the end block, and the search runs backwards from the cursor.
    // With the end block at 1000, the 20-byte locator starts at 980 and its signature ends at 984,
    // which is where the search begins.
    stream.Seek(std::max<std::int64_t>(0, endBlockStart - Zip64EndOfDirectoryLocator::sizeOfBlockWithoutSignature));
    if (!SeekEndOfSignature(stream, Zip64EndOfDirectoryLocator::signatureConstant)) return;

    Zip64EndOfDirectoryLocator locator;
    Zip64EndOfDirectoryLocator::TryReadBlock(stream, locator);
    if (locator.offsetOfZip64EOCD < 0) throw ZipError("FieldTooBigOffsetToZip64EOCD");
    stream.Seek(locator.offsetOfZip64EOCD);

    Zip64EndOfDirectoryRecord record;
    if (!Zip64EndOfDirectoryRecord::TryReadBlock(stream, record)) throw ZipError("Zip64EOCDNotWhereExpected");
    if (record.numberOfEntriesTotal < 0) throw ZipError("FieldTooBigNumEntries");
    if (record.offsetOfDirectory < 0) throw ZipError("FieldTooBigOffsetToCD");
    if (record.numberOfEntriesTotal != record.numberOfEntriesOnThisDisk) throw ZipError("SplitSpanned");
    directory = {record.numberOfEntriesTotal, record.offsetOfDirectory};
}

Directory FindDirectory(ReadOnlyStream& stream) {
    // A match that ends here or earlier has room behind it for the rest of the block, so the read
    // below can't run out of bytes. A trailing archive comment only moves the match further back.
    stream.Seek(std::max<std::int64_t>(0, stream.Length() - ZipEndOfDirectoryBlock::sizeOfBlockWithoutSignature));
    if (!SeekEndOfSignature(stream, ZipEndOfDirectoryBlock::signatureConstant)) throw ZipError("SignatureConstant");
    const std::int64_t endBlockStart = stream.Position();

    ZipEndOfDirectoryBlock end;
    ZipEndOfDirectoryBlock::TryReadBlock(stream, end);
    if (end.numberOfThisDisk != end.numberOfTheDiskWithTheStartOfTheCentralDirectory ||
        end.numberOfEntriesInTheDirectory != end.numberOfEntriesInTheDirectoryOnThisDisk) {
        throw ZipError("SplitSpanned");
    }
    Directory directory{end.numberOfEntriesInTheDirectory,
                        end.offsetOfStartOfDirectoryWithRespectToTheStartingDiskNumber};
    // A field with all its bits set means that the real value didn't fit and stands in the ZIP64
    // record.
    if (end.numberOfThisDisk == MASK16BIT || directory.start == MASK32BIT || directory.expectedEntries == MASK16BIT) {
        ReadZip64EndOfDirectory(stream, endBlockStart, directory);
    }
    // Checked here so that the seek to the directory in `WalkStoredFiles` can't fail.
    if (directory.start > stream.Length()) throw ZipError("FieldTooBigOffsetToCD");
    return directory;
}

/// Moves `archive` onto an entry's data, which must lie wholly inside it.
ZipEntry SeekData(ReadOnlyStream& archive, const ZipDirectoryFileHeader& header) {
    archive.Seek(std::min(header.relativeOffsetOfLocalHeader, archive.Length()));
    // The data's start is known only from the local header, whose name and extra field vary in
    // length and needn't match the directory's copy.
    if (!ZipLocalFileHeader::TrySkipBlock(archive) || header.uncompressedSize > archive.Remaining()) {
        throw ZipError("Local file header corrupt");
    }
    return {header.uncompressedSize, archive.RealPosition()};
}

void AddEntry(ZipEntrySet& entries, std::string_view name, ZipEntry entry) {
    // The set is shared with a nested archive, so a name found both there and in the package
    // around it also ends up here.
    if (!entries.Add(name, entry)) throw ZipError("Two entries are named " + std::string(name));
}

/// Calls `visit(header, data)` for every stored file; `data` is a second cursor on the archive, for `SeekData`.
template <class Visit>
void WalkStoredFiles(const ReadOnlyStream& archive, ZipEntrySet& entries, Visit visit) {
    // Two cursors with a buffer each: a jump to a local header would otherwise throw away the
    // directory bytes read ahead.
    ReadOnlyStream headers = archive.Window(0, archive.Length(), kDirectoryReadAhead);
    ReadOnlyStream data = archive.Window(0, archive.Length(), kLocalHeaderReadAhead);
    const Directory directory = ReadEndOfDirectory(headers);
    headers.Seek(directory.start);

    // The count is only a claim: reserve no more than the directory has room for.
    const std::int64_t room = headers.Remaining() / ZipDirectoryFileHeader::sizeOfBlockWithoutSignature;
    entries.Reserve(entries.Size() + static_cast<std::size_t>(std::min(directory.expectedEntries, room)));

    std::int64_t count = 0;
    try {
        for (ZipDirectoryFileHeader header; ZipDirectoryFileHeader::TryReadBlock(headers, header); ++count) {
            const bool isFile = !header.filename.empty() && !header.filename.ends_with('/');
            // A compressed file is left out, since entries are later read in place, byte for byte.
            if (isFile && header.compressedSize == header.uncompressedSize) visit(header, data);
        }
    } catch (const EndOfStreamError&) {
        std::throw_with_nested(ZipError("CentralDirectoryInvalid"));
    }
    // The walk stops at the first block that isn't a directory header, so a directory that breaks
    // off early shows only here. Folders and skipped files count too.
    if (count != directory.expectedEntries) throw ZipError("Number of entries does not match");
}

}  // namespace

bool SeekEndOfSignature(ReadOnlyStream& stream, std::uint32_t signature) {
    // Kept from one step to the next, so a signature that straddles two steps is still found.
    // Bytes come in from the back: 06, 05, 4B, 50 build up 0x06054B50, and the cursor is left on
    // the 50, the signature's first byte.
    std::uint32_t lastFour = 0;
    for (std::int64_t end = stream.Position(); end > 0;) {
        const std::int64_t start = std::max<std::int64_t>(0, end - kSearchStep);
        stream.Seek(start);
        const auto bytes = stream.Read(static_cast<std::size_t>(end - start));
        for (; end > start; --end) {
            lastFour = lastFour << 8 | bytes[static_cast<std::size_t>(end - 1 - start)];
            if (lastFour != signature) continue;
            stream.Seek(end - 1);
            return true;
        }
    }
    return false;
}

Directory ReadEndOfDirectory(ReadOnlyStream& stream) {
    try {
        return FindDirectory(stream);
    } catch (const std::runtime_error&) {
        std::throw_with_nested(ZipError("CDCorrupt"));
    }
}

void AppendZipArchive(Engine::Stream& package, ZipEntrySet& entries) {
    WalkStoredFiles(ReadOnlyStream(package), entries, [&](const ZipDirectoryFileHeader& header, ReadOnlyStream& data) {
        if (!header.filename.starts_with(kAssetsPrefix) || header.filename.starts_with(kProgramDataPrefix)) return;
        const std::string_view name = header.filename.substr(kAssetsPrefix.size());
        const ZipEntry entry = SeekData(data, header);
        if (Engine::Text::EqualsIgnoreCase(name, kNestedArchiveName)) {
            // Its entries join the same set with offsets into the package file: data at 50 in an
            // archive stored at 1000 is entered as 1050, so the package's handle serves both
            // kinds.
            AppendZipStreamArchive(ReadOnlyStream(package, entry.offset, entry.size), entries);
        } else {
            AddEntry(entries, name, entry);
        }
    });
}

void AppendZipStreamArchive(const ReadOnlyStream& archive, ZipEntrySet& entries) {
    WalkStoredFiles(archive, entries, [&](const ZipDirectoryFileHeader& header, ReadOnlyStream& data) {
        AddEntry(entries, header.filename, SeekData(data, header));
    });
}

}  // namespace Core::ZipArchive
