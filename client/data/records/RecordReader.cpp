/*
 * Decodes one MessagePack value at a time from the cursor. A read takes the format code first,
 * then the big-endian payload that the code calls for, and both go through Advance, which checks
 * the remaining bytes. Array and map headers yield only a count; the caller must then read or skip
 * that many elements, or twice as many values for a map. A throw does not rewind the cursor, so a
 * failed read cannot be retried as another type.
 */
#include "client/data/records/RecordReader.h"

#include <bit>
#include <utility>

#include <fmt/format.h>

#include "client/data/records/Record.h"

namespace GameFramework::Data {
namespace {

/// Known fields nest only as deep as their types; this bounds the unknown ones that are skipped.
constexpr int kMaxSkipDepth = 64;

}  // namespace

void RecordReader::Refuse(std::uint8_t code, std::string_view expected) {
    throw RecordError(fmt::format("format code 0x{:02x} where {} is expected", code, expected));
}

void RecordReader::Truncated() {
    throw RecordError("the document ends in the middle of a value");
}

bool RecordReader::ReadBool() {
    const std::uint8_t code = Take<std::uint8_t>();
    if (code != kTrue && code != kFalse) Refuse(code, "a boolean");
    return code == kTrue;
}

// Integers are accepted too, since a writer may shorten whole floats; float64 is refused. Large
// integers are rounded: 16,777,217 becomes 16,777,216.
float RecordReader::ReadFloat() {
    const std::uint8_t code = Take<std::uint8_t>();
    switch (code) {
        case kFloat32:
            return std::bit_cast<float>(Take<std::uint32_t>());
        case kUint64:
            return static_cast<float>(Take<std::uint64_t>());
        case kInt64:
            return static_cast<float>(static_cast<std::int64_t>(Take<std::uint64_t>()));
        default:
            return static_cast<float>(ReadNarrowInteger(code, "a 32-bit float"));
    }
}

std::int32_t RecordReader::ReadInt() {
    const std::int64_t value = ReadNarrowInteger(Take<std::uint8_t>(), "a 32-bit integer");
    // A uint32 code can hold 3,000,000,000, which fits the 64-bit intermediate but not the result.
    // The 64-bit codes are refused earlier, even for small values.
    if (!std::in_range<std::int32_t>(value)) throw RecordError(fmt::format("{} overflows a 32-bit integer", value));
    return static_cast<std::int32_t>(value);
}

std::int64_t RecordReader::ReadNarrowInteger(std::uint8_t code, std::string_view expected) {
    // The code byte is itself the value: 0x05 is 5 and 0xff is -1.
    if (code <= kMaxFixInt || code >= kMinFixInt) return static_cast<std::int8_t>(code);
    switch (code) {
        case kUint8:
            return Take<std::uint8_t>();
        case kUint16:
            return Take<std::uint16_t>();
        case kUint32:
            return Take<std::uint32_t>();
        case kInt8:
            return static_cast<std::int8_t>(Take<std::uint8_t>());
        case kInt16:
            // The cast to the stored width must come before widening: 0xfffe becomes -2, where
            // widening first would give 65534.
            return static_cast<std::int16_t>(Take<std::uint16_t>());
        case kInt32:
            return static_cast<std::int32_t>(Take<std::uint32_t>());
        default:
            Refuse(code, expected);
    }
}

// ReadText handles the short form itself and checks the returned length through Advance.
std::uint32_t RecordReader::ReadTextLength(std::uint8_t code) {
    if (code == kStr8) return Take<std::uint8_t>();
    if (code == kStr16) return Take<std::uint16_t>();
    if (code == kStr32) return Take<std::uint32_t>();
    Refuse(code, "a text");
}

std::uint32_t RecordReader::ReadArrayHeader() {
    const std::uint8_t code = Take<std::uint8_t>();
    // An element takes at least one byte, and a map entry at least two, one each for key and
    // value.
    if ((code & 0xf0) == kFixArray) return Bounded(code & 0x0f, 1);
    if (code == kArray16) return Bounded(Take<std::uint16_t>(), 1);
    if (code == kArray32) return Bounded(Take<std::uint32_t>(), 1);
    Refuse(code, "an array");
}

std::uint32_t RecordReader::ReadMapHeader() {
    const std::uint8_t code = Take<std::uint8_t>();
    if ((code & 0xf0) == kFixMap) return Bounded(code & 0x0f, 2);
    if (code == kMap16) return Bounded(Take<std::uint16_t>(), 2);
    if (code == kMap32) return Bounded(Take<std::uint32_t>(), 2);
    Refuse(code, "a map");
}

std::uint32_t RecordReader::Bounded(std::uint32_t count, std::size_t minimumBytesEach) const {
    // Stops a forged count before a caller sizes anything by it. Dividing avoids overflow: with 9
    // bytes left, 9 / 2 allows 4 map entries, and a fifth is refused.
    if (count > Remaining() / minimumBytesEach) Truncated();
    return count;
}

/// The bytes left of a value that is neither an array nor a map, once its length field (if any) is read.
std::size_t RecordReader::PayloadLength(std::uint8_t code) {
    if (code <= kMaxFixInt || code >= kMinFixInt || code == kNil || code == kFalse || code == kTrue) return 0;
    if ((code & 0xe0) == kFixStr) return code & 0x1f;
    // Both runs of four codes double in width from one byte: kInt16 lies 5 after kUint8, 5 % 4 is
    // 1, so 2 bytes follow.
    if (code >= kUint8 && code <= kInt64) return std::size_t{1} << (code - kUint8) % 4;
    if (code == kFloat32 || code == kFloat64) return code == kFloat32 ? 4 : 8;
    // The extra byte is the extension type: kFixExt4 has 1 + 4 bytes.
    if (code >= kFixExt1 && code <= kFixExt16) return 1 + (std::size_t{1} << (code - kFixExt1));

    // The length field of an extension does not count its type byte.
    const std::size_t typeByte = code >= kExt8 && code <= kExt32 ? 1 : 0;
    if (code == kStr8 || code == kBin8 || code == kExt8) return typeByte + Take<std::uint8_t>();
    if (code == kStr16 || code == kBin16 || code == kExt16) return typeByte + Take<std::uint16_t>();
    if (code == kStr32 || code == kBin32 || code == kExt32) return typeByte + Take<std::uint32_t>();
    Refuse(code, "a value");
}

void RecordReader::Skip(int depth) {
    if (depth > kMaxSkipDepth) throw RecordError("the document nests too deeply");
    if (m_next == m_end) Truncated();

    // Only peeked at, because the header readers below take the code themselves; hence the
    // explicit end check above.
    const std::uint8_t code = *m_next;
    std::uint64_t children = 0;
    if ((code & 0xf0) == kFixArray || code == kArray16 || code == kArray32) {
        children = ReadArrayHeader();
    } else if ((code & 0xf0) == kFixMap || code == kMap16 || code == kMap32) {
        // Doubled in 64 bits, since twice a 32-bit count could wrap.
        children = std::uint64_t{2} * ReadMapHeader();
    } else {
        Advance(PayloadLength(Take<std::uint8_t>()));
    }
    while (children-- > 0) Skip(depth + 1);
}

}  // namespace GameFramework::Data
