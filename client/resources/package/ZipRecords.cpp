/*
 * Decodes ZIP and ZIP64 records from a stream into plain structs. The signed records go through
 * OpenRecord, which checks the signature and hands back a reader over the fixed fields; these are
 * then taken strictly in on-disk order, with skips over what isn't kept. A directory header also
 * passes its extra field to the ZIP64 lookup, which supplies the values too big for 32 bits. A
 * missing signature gives false, while a 64-bit size or offset out of range throws.
 */
#include "client/resources/package/ZipRecords.h"

#include <optional>

namespace Core::ZipArchive {
namespace {

/// The fixed fields of a record, or none when another signature stands at the cursor.
template <class Record>
std::optional<ZipReader> OpenRecord(ReadOnlyStream& stream) {
    // The four signature bytes are consumed even on a mismatch, so a caller that wants to try
    // another record there must seek back.
    if (ZipReader(stream.Read(4)).ReadUInt32() != Record::signatureConstant) return std::nullopt;
    return ZipReader(stream.Read(Record::sizeOfBlockWithoutSignature));
}

// Sizes and offsets are signed here, so a value with its top bit set comes out negative and is
// refused. That also keeps -1 free to mean "not given".
std::int64_t ReadWideValue(ZipReader& reader, const char* tooBigMessage) {
    const std::int64_t value = reader.ReadInt64();
    if (value < 0) throw ZipError(tooBigMessage);
    return value;
}

}  // namespace

bool ZipEndOfDirectoryBlock::TryReadBlock(ReadOnlyStream& stream, ZipEndOfDirectoryBlock& block) {
    block = {};
    auto fields = OpenRecord<ZipEndOfDirectoryBlock>(stream);
    if (!fields) return false;
    block.numberOfThisDisk = fields->ReadUInt16();
    block.numberOfTheDiskWithTheStartOfTheCentralDirectory = fields->ReadUInt16();
    block.numberOfEntriesInTheDirectoryOnThisDisk = fields->ReadUInt16();
    block.numberOfEntriesInTheDirectory = fields->ReadUInt16();
    fields->Skip(4);  // size of the directory
    block.offsetOfStartOfDirectoryWithRespectToTheStartingDiskNumber = fields->ReadUInt32();
    return true;
}

bool Zip64EndOfDirectoryLocator::TryReadBlock(ReadOnlyStream& stream, Zip64EndOfDirectoryLocator& locator) {
    locator = {};
    auto fields = OpenRecord<Zip64EndOfDirectoryLocator>(stream);
    if (!fields) return false;
    fields->Skip(4);  // disk number
    locator.offsetOfZip64EOCD = fields->ReadInt64();
    return true;
}

bool Zip64EndOfDirectoryRecord::TryReadBlock(ReadOnlyStream& stream, Zip64EndOfDirectoryRecord& record) {
    record = {};
    auto fields = OpenRecord<Zip64EndOfDirectoryRecord>(stream);
    if (!fields) return false;
    fields->Skip(20);  // record size, versions, disk numbers
    record.numberOfEntriesOnThisDisk = fields->ReadInt64();
    record.numberOfEntriesTotal = fields->ReadInt64();
    fields->Skip(8);  // size of the directory
    record.offsetOfDirectory = fields->ReadInt64();
    return true;
}

bool ZipDirectoryFileHeader::TryReadBlock(ReadOnlyStream& stream, ZipDirectoryFileHeader& header) {
    auto fields = OpenRecord<ZipDirectoryFileHeader>(stream);
    // The header is not reset first, unlike the other records: on false it keeps what it held
    // before.
    if (!fields) return false;
    fields->Skip(16);  // versions, flags, method, time, date, checksum
    const std::uint32_t compressedSize = fields->ReadUInt32();
    const std::uint32_t uncompressedSize = fields->ReadUInt32();
    const std::size_t filenameLength = fields->ReadUInt16();
    const std::size_t extraFieldLength = fields->ReadUInt16();
    const std::size_t fileCommentLength = fields->ReadUInt16();
    const std::uint16_t diskNumber = fields->ReadUInt16();
    fields->Skip(6);  // attributes
    const std::uint32_t localHeaderOffset = fields->ReadUInt32();

    // The fixed fields must all be taken before this read, which may reuse the buffer that they
    // lie in.
    ZipReader tail(stream.Read(filenameLength + extraFieldLength + fileCommentLength));
    header.filename = {reinterpret_cast<const char*>(tail.Take(filenameLength).data()), filenameLength};
    const auto wide = Zip64ExtraField::GetJustZip64Block(ZipReader(tail.Take(extraFieldLength)),
                                                         uncompressedSize == MASK32BIT, compressedSize == MASK32BIT,
                                                         localHeaderOffset == MASK32BIT, diskNumber == MASK16BIT);
    // A ZIP64 value wins when one was found; otherwise the 32-bit field stands, even at its
    // maximum.
    header.uncompressedSize = wide.uncompressedSize >= 0 ? wide.uncompressedSize : uncompressedSize;
    header.compressedSize = wide.compressedSize >= 0 ? wide.compressedSize : compressedSize;
    header.relativeOffsetOfLocalHeader = wide.localHeaderOffset >= 0 ? wide.localHeaderOffset : localHeaderOffset;
    return true;
}

bool ZipLocalFileHeader::TrySkipBlock(ReadOnlyStream& stream) {
    // Checked up front, so that an offset too near the end gives false: 4 + 26 = 30 bytes are
    // needed.
    if (stream.Remaining() < 4 + sizeOfBlockWithoutSignature) return false;
    auto fields = OpenRecord<ZipLocalFileHeader>(stream);
    if (!fields) return false;
    fields->Skip(22);  // what the directory has already told us
    const int filenameLength = fields->ReadUInt16();
    const int extraFieldLength = fields->ReadUInt16();
    // Two 16-bit lengths add up to 131070 at most, so the sum can't overflow an int.
    if (stream.Remaining() < filenameLength + extraFieldLength) return false;
    stream.Seek(stream.Position() + filenameLength + extraFieldLength);
    return true;
}

bool ZipGenericExtraField::TryReadBlock(ZipReader& extraField, ZipGenericExtraField& field) {
    field = {};
    if (extraField.Remaining() < 4) return false;
    field.tag = extraField.ReadUInt16();
    const std::size_t size = extraField.ReadUInt16();
    // A block that claims more than is left ends the walk; its four header bytes are already
    // consumed by then.
    if (extraField.Remaining() < size) return false;
    field.data = extraField.Take(size);
    return true;
}

Zip64ExtraField Zip64ExtraField::GetJustZip64Block(ZipReader extraField, bool readUncompressedSize,
                                                   bool readCompressedSize, bool readLocalHeaderOffset,
                                                   bool readStartDiskNumber) {
    // Only values whose directory field is at its maximum are present. With the uncompressed size
    // and the offset masked, that makes 8 * 2 = 16 bytes; a masked disk number makes it 20.
    const int expectedSize =
        8 * (readUncompressedSize + readCompressedSize + readLocalHeaderOffset) + 4 * readStartDiskNumber;
    Zip64ExtraField result;
    for (ZipGenericExtraField field; ZipGenericExtraField::TryReadBlock(extraField, field);) {
        if (field.tag != tagConstant || std::ssize(field.data) != expectedSize) continue;
        ZipReader values(field.data);
        // The values carry no labels, so they must be read in this order. The disk number would
        // come last and is left unread.
        if (readUncompressedSize) result.uncompressedSize = ReadWideValue(values, "FieldTooBigUncompressedSize");
        if (readCompressedSize) result.compressedSize = ReadWideValue(values, "FieldTooBigCompressedSize");
        if (readLocalHeaderOffset) result.localHeaderOffset = ReadWideValue(values, "FieldTooBigLocalHeaderOffset");
        break;
    }
    return result;
}

}  // namespace Core::ZipArchive
