#pragma once

#include <cstdint>

#include "client/resources/package/NameTable.h"
#include "client/resources/package/ZipRecords.h"

namespace Core {

/// Where the data of a stored entry lies in the package file on disk.
struct ZipEntry {
    std::int64_t size = 0;
    std::int64_t offset = 0;
};

using ZipEntrySet = NameTable<ZipEntry>;

}  // namespace Core

/// Finds the entries of a ZIP or ZIP64 archive that are stored without compression, so that they can be read in place.
/// Only directories and headers are read. A damaged archive throws `ZipError`.
namespace Core::ZipArchive {

struct Directory {
    std::int64_t expectedEntries = 0;
    std::int64_t start = 0;
};

/// Searches backwards from the cursor and leaves the stream on the signature's first byte.
bool SeekEndOfSignature(ReadOnlyStream& stream, std::uint32_t signature);

Directory ReadEndOfDirectory(ReadOnlyStream& stream);

/// Adds an application package's entries below "assets/", without that prefix. A stored "assets/data.bin" is itself
/// an archive, whose entries are added in its place.
void AppendZipArchive(Engine::Stream& package, ZipEntrySet& entries);

/// Adds every stored file of the archive that the window covers, under its whole name.
void AppendZipStreamArchive(const ReadOnlyStream& archive, ZipEntrySet& entries);

}  // namespace Core::ZipArchive
