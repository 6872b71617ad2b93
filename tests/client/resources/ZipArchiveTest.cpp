/*
 * Builds ZIP archives byte by byte and checks how ZipArchive indexes them into a ZipEntrySet and
 * reports damage. Archive lays out the local records, the central directory and the end records.
 * Package puts those bytes into a stream, fills its entry set from them and reads assets back
 * through the same stream. Failure turns the outcome of opening a package into text, so a damaged
 * archive can be compared with the message it should give.
 */
#include <gtest/gtest.h>

#include "client/resources/package/ZipArchive.h"

namespace Core {
namespace {

using Engine::Bytes;

struct Entry {
    std::string name;
    std::string data;
    bool deflated = false;
};

template <class T>
void Put(Bytes& bytes, T value) {
    // Writes the lowest byte first, as ZIP fields are stored. The width comes from T, so callers
    // name the type wherever the field is narrower than the value.
    for (std::size_t i = 0; i < sizeof value; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Put(Bytes& bytes, const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

/// An archive made by hand, for the shapes that a library won't write. `zip64` widens the offsets and the end record.
Bytes Archive(const std::vector<Entry>& entries, bool zip64 = false, const std::string& comment = {}) {
    Bytes file, directory;
    for (const Entry& entry : entries) {
        Put(directory, 0x02014B50u);
        Put(directory, std::string(16, '\0'));
        Put<std::uint32_t>(directory, entry.data.size());
        // A deflated entry differs from a stored one only here: its unpacked size is one more than
        // its packed size, while the method field stays zero.
        Put<std::uint32_t>(directory, entry.data.size() + entry.deflated);
        Put<std::uint16_t>(directory, entry.name.size());
        // The 18 bytes are the 10 written below (a whole foreign block of 6 and the 4-byte header
        // of the ZIP64 block) plus the 8-byte offset.
        Put<std::uint16_t>(directory, zip64 ? 18 : 0);
        Put(directory, std::string(10, '\0'));
        Put<std::uint32_t>(directory, zip64 ? ~0u : file.size());
        Put(directory, entry.name);
        if (zip64) {
            Put(directory, std::string("\x55\x54\2\0..\1\0\x08\0", 10));  // another block comes first
            Put<std::uint64_t>(directory, file.size());
        }
        Put(file, 0x04034B50u);
        Put(file, std::string(22, '\0'));
        Put<std::uint16_t>(file, entry.name.size());
        // Three extra bytes stand between name and data here but not in the directory, so the
        // data's position can only come from the local header's own lengths.
        Put<std::uint16_t>(file, 3);
        Put(file, entry.name + "pad" + entry.data);
    }
    const std::uint64_t start = file.size();
    file.insert(file.end(), directory.begin(), directory.end());
    if (zip64) {
        const std::uint64_t record = file.size();
        Put(file, 0x06064B50u);
        Put(file, std::string(20, '\0'));
        for (const std::uint64_t value : {entries.size(), entries.size(), directory.size(), start}) Put(file, value);
        // Written as 64 bits, the signature also fills the four bytes of the disk number after it
        // with zeros.
        Put<std::uint64_t>(file, 0x07064B50);
        Put(file, record);
        Put(file, 1u);
    }
    Put<std::uint64_t>(file, 0x06054B50);
    for (int copy = 0; copy < 2; ++copy) Put<std::uint16_t>(file, zip64 ? 0xFFFF : entries.size());
    Put<std::uint32_t>(file, directory.size());
    Put<std::uint32_t>(file, zip64 ? ~0u : start);
    Put<std::uint16_t>(file, comment.size());
    Put(file, comment);
    return file;
}

struct Package {
    explicit Package(Bytes bytes) : stream(std::move(bytes)) { ZipArchive::AppendZipArchive(stream, entries); }

    std::string Read(const std::string& name) {
        const ZipEntry* entry = entries.Find(name);
        // A missing name reads as "(none)", which keeps it apart from an asset that is found but
        // empty.
        return entry ? std::string(Engine::AsText(stream.ReadRange(entry->offset, entry->size))) : "(none)";
    }

    Engine::MemoryStream stream;
    ZipEntrySet entries;
};

/// The error of opening a package, with its cause.
std::string Failure(const Bytes& bytes) {
    try {
        Package package(bytes);
    } catch (const ZipArchive::ZipError& error) {
        try {
            // Does nothing when the error has no cause. A cause that is an EndOfStreamError is
            // left out of the text, and exceptions of other types escape to the test.
            std::rethrow_if_nested(error);
        } catch (const ZipArchive::ZipError& cause) {
            return error.what() + std::string(": ") + cause.what();
        } catch (const ZipArchive::EndOfStreamError&) {
        }
        return error.what();
    }
    return "opened";
}

TEST(ZipArchive, IndexesOnlyStoredAssetsAndLooksInsideTheNestedArchive) {
    for (const bool zip64 : {false, true}) {
        // The nested archive takes the other format, so both mixtures are covered. Its offsets
        // count from its own start, yet its entries are read through the outer stream.
        const Bytes nested = Archive({{"Patches/inner", "nested"}, {"folder/", ""}, {"packed", "x", true}}, !zip64);
        Package package(Archive({{"assets/Patches/a", "first"},
                                 {"assets/packed", "x", true},
                                 {"assets/bin/code", "x"},
                                 {"assets/folder/", ""},
                                 {"", ""},
                                 {"classes.dex", "x"},
                                 {"assets/DATA.bin", std::string(Engine::AsText(nested))},
                                 {"assets/empty", ""},
                                 {"assets/z", "last"}},
                                zip64, std::string(9000, 'c')));
        // The four are Patches/a, Patches/inner, empty and z. The 9000-byte comment puts the end
        // record well before the end of the file.
        EXPECT_EQ(package.entries.Size(), 4u);
        EXPECT_EQ(package.Read("Patches/a"), "first");
        EXPECT_EQ(package.Read("Patches/inner"), "nested");
        EXPECT_EQ(package.Read("empty"), "");
        EXPECT_EQ(package.Read("z"), "last");
    }
}

TEST(ZipArchive, NamesThatShareAHashAreToldApart) {
    std::unordered_map<std::uint32_t, std::string> seen;
    std::string first, second;
    // Tries "0", "1", "2" and so on until a hash comes up twice. The failed emplace returns the
    // earlier holder, so first and second are different names with one hash.
    for (int i = 0; first.empty(); ++i) {
        second = std::to_string(i);
        const auto [earlier, isNew] = seen.emplace(ZipEntrySet::Hash(second), second);
        if (!isNew) first = earlier->second;
    }
    Package both(Archive({{"assets/" + first, "one"}, {"assets/" + second, "two"}}));
    EXPECT_EQ(both.Read(first), "one");
    EXPECT_EQ(both.Read(second), "two");
    EXPECT_EQ(Package(Archive({{"assets/" + first, "one"}})).Read(second), "(none)");
}

TEST(ZipArchive, DamageIsNamed) {
    const std::vector<Entry> entries = {{"assets/a", "data"}};
    // Negative positions count from the end: the end record takes the last 22 bytes, and the ZIP64 ones 76 more.
    const auto with = [&](bool zip64, std::initializer_list<std::pair<int, std::uint8_t>> changes) {
        Bytes bytes = Archive(entries, zip64);
        for (const auto& [position, value] : changes) bytes[position < 0 ? bytes.size() + position : position] = value;
        return bytes;
    };
    // Without ZIP64 the local record takes 30 + 8 + 3 + 4 = 45 bytes, so 45 + 23 and 45 + 27 are
    // the top bytes of the two sizes in the directory, and 45 + 29 that of the name length. With
    // ZIP64, -98 starts the end record, -67 and -59 are the top bytes of its two counts, -27 that
    // of the locator's offset, and -99 that of the entry's own offset.
    const std::pair<Bytes, std::string> cases[] = {
        {{}, "CDCorrupt: SignatureConstant"},
        {Bytes(10'000, 'x'), "CDCorrupt: SignatureConstant"},
        {with(false, {{-18, 1}}), "CDCorrupt: SplitSpanned"},
        {with(false, {{-14, 2}}), "CDCorrupt: SplitSpanned"},
        {with(false, {{-4, 1}}), "CDCorrupt: FieldTooBigOffsetToCD"},
        {with(false, {{-14, 2}, {-12, 2}}), "Number of entries does not match"},
        {with(false, {{0, 0}}), "Local file header corrupt"},
        {with(false, {{45 + 23, 1}, {45 + 27, 1}}), "Local file header corrupt"},
        {with(false, {{45 + 29, 1}}), "CentralDirectoryInvalid"},
        {with(true, {{-27, 0x80}}), "CDCorrupt: FieldTooBigOffsetToZip64EOCD"},
        {with(true, {{-98, 0}}), "CDCorrupt: Zip64EOCDNotWhereExpected"},
        {with(true, {{-59, 0x80}}), "CDCorrupt: FieldTooBigNumEntries"},
        {with(true, {{-59, 0x7F}, {-67, 0x7F}}), "Number of entries does not match"},
        {with(true, {{-99, 0x80}}), "FieldTooBigLocalHeaderOffset"},
        {Archive({entries[0], entries[0]}), "Two entries are named a"},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(Failure(bytes), expected);
}

TEST(ZipArchive, NoSingleDamagedByteLeadsOutsideTheFile) {
    const Bytes sound =
        Archive({{"assets/data.bin", std::string(Engine::AsText(Archive({{"a", "data"}}, true)))}}, true);
    for (std::size_t position = 0; position < sound.size(); ++position) {
        for (const std::uint8_t value : {0x00, 0x7F, 0xFF}) {
            Bytes bytes = sound;
            bytes[position] = value;
            // Damage may go unnoticed, as in the asset's data; then reading must not throw,
            // whatever text it gives.
            if (Failure(bytes) == "opened") {
                EXPECT_NO_THROW(Package(bytes).Read("a")) << position;
            }
        }
    }
}

}  // namespace
}  // namespace Core
