/*
 * Pins down the MessagePack form of the records: what is written, which forms each field type
 * accepts, and how damaged input fails. Most cases wrap a value in One and go through Written or
 * Read in hex, while whole tables are compared byte by byte, with an independent reader or through
 * files on disk. The remaining tests cover lighting codes and the look-ups of a table.
 */
#include <gtest/gtest.h>
#define MSGPACK_NO_BOOST
#include <filesystem>
#include <map>
#include <sstream>

#include <msgpack/object.hpp>
#include <msgpack/unpack.hpp>
#include <unistd.h>

#include "client/data/records/Formatter.h"
#include "client/data/records/LightingRecords.h"
#include "client/data/records/PlacementRecords.h"
#include "client/data/records/ValueRecords.h"
#include "client/data/tables/MSPConfigs.h"
#include "client/framework/tools/UnionTool.h"
#include "engine/base/Encoding.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"

namespace GameFramework::Data {
namespace {

Engine::Bytes Hex(std::string_view text) {
    return Engine::Encoding::FromHex(Engine::Text::Replace(text, " ", "")).value();
}

// A record with one field is stored as an array of one, the byte 91. Read puts that byte in front
// and Written cuts it off, so the tests show only the value's own bytes.
template <class T>
struct One {
    T value{};
    RECORD_FIELDS(Struct, value)
};

// Only a RecordError becomes nullopt; any other exception escapes and fails the test.
template <class T>
std::optional<T> Read(const std::string& hex) {
    try {
        return Deserialize<One<T>>(Hex("91" + hex)).value;
    } catch (const RecordError&) {
        return std::nullopt;
    }
}

template <class T>
std::string Written(T value) {
    return Engine::Encoding::ToHex(Serialize(One<T>{value})).substr(2);
}

// Four strings take far more room in memory than the single byte that an element can claim in a
// document. The test of list counts relies on that gap.
struct Wide {
    std::string a, b, c, d;
    RECORD_FIELDS(Struct, a, b, c, d)
};

// The values call for different encodings: small and wide numbers, negatives, a long string, an
// empty one and an absent one. Row 300 goes in before row 1 because the map keeps the order of
// insertion, which the printed form shows.
RLoading LoadingTable() {
    RLoading::Map rows;
    rows[300] = {300, -40, 70000, std::string(40, 'p'), "12|13", std::nullopt, -1, 2};
    rows[1] = {1, 0, 1, "加载", "", "77", 0, 0};
    return {std::make_shared<RLoading::Map>(rows)};
}

TEST(RecordEncoding, WritesTheStoredForms) {
    // This record is stored as an array of its fields in order, while the vector below is a map
    // with the names x and y as keys.
    EXPECT_EQ(Serialize(item_trans_info{1, 2, 3, 0, 90, 0, 1, 1, 1}),
              Hex("9a ca3f800000 ca40000000 ca40400000 ca00000000 ca42b40000 ca00000000 ca3f800000 ca3f800000 "
                  "ca3f800000 c3"));
    EXPECT_EQ(Serialize(Vector2_Float{0.5f, -2}), Hex("82 a178 ca3f000000 a179 cac0000000"));
    EXPECT_EQ(Serialize(instancing_info()), Hex("93 c0 c0 90"));
    // The shortest form is chosen: -1 fits in one byte, but -33 needs two, since the one-byte form
    // ends at -32.
    EXPECT_EQ(Written<std::uint8_t>(200), "ccc8");
    EXPECT_EQ(Written<std::uint16_t>(300), "cd012c");
    EXPECT_EQ(Written(-1), "ff");
    EXPECT_EQ(Written(-33), "d0df");
    EXPECT_EQ(Written(70000), "ce00011170");
}

TEST(RecordEncoding, AnotherReaderReadsWhatWeWrite) {
    const Engine::Bytes bytes = Serialize(LoadingTable());
    std::ostringstream printed;
    // The msgpack library decodes the bytes on its own, so an error shared by our writer and
    // reader would still show.
    printed << msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size()).get();
    EXPECT_EQ(
        Engine::Text::Replace(printed.str(), " ", ""),
        "[{300:[300,-40,70000,\"" + std::string(40, 'p') + R"(","12|13",null,-1,2],1:[1,0,1,"加载","","77",0,0]}])");
    EXPECT_EQ(Serialize(Deserialize<RLoading>(bytes)), bytes);
}

TEST(RecordEncoding, EachTypeAcceptsOnlyItsOwnForms) {
    // A float also accepts integers, but not a 64-bit float. Whole numbers are judged by their
    // form as well as their value: a 1 stored in 64 bits is refused for an int, and so is one
    // stored in 16 bits for a byte.
    EXPECT_EQ(Read<float>("03"), 3.0f);
    EXPECT_EQ(Read<float>("d3 fffffffffffffffe"), -2.0f);
    EXPECT_EQ(Read<float>("cb 4008000000000000"), std::nullopt);
    EXPECT_EQ(Read<int>("d1 ff00"), -256);
    EXPECT_EQ(Read<int>("d3 0000000000000001"), std::nullopt);
    EXPECT_EQ(Read<int>("ce 80000000"), std::nullopt);
    EXPECT_EQ(Read<int>("a131"), std::nullopt);
    EXPECT_EQ(Read<std::uint32_t>("ff"), std::nullopt);
    EXPECT_EQ(Read<std::uint8_t>("cd 0001"), std::nullopt);
    EXPECT_EQ(Read<bool>("01"), std::nullopt);
    EXPECT_EQ(Read<std::string>("db 00000001 41"), "A");
    EXPECT_EQ(Read<std::string>("c4 01 41"), std::nullopt);
    EXPECT_FALSE(Read<item_trans_info>("80"));
    EXPECT_FALSE((Read<Engine::OrderedMap<int, int>>("82 0101 0102")));
}

TEST(RecordEncoding, SurplusIsSkippedAndWhatIsMissingIsZero) {
    // One map whose value is a list of eleven different kinds. Skipping it by even one byte too
    // few or too many would spoil the fields that follow.
    const std::string everyKind =
        "de0001 a16b dc000b c0 c3 cb0000000000000000 cf0000000000000000 d10000 c50001ff "
        "c70105ff d805" +
        std::string(32, '0') + " d9016b e0 9180";
    // The first row has two surplus elements and the second lacks its last field.
    const auto rows = Read<std::vector<CSound_event>>("92 94 a161 a162" + everyKind + "01" + "91 a163");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->at(0).eventName, "b");
    EXPECT_EQ(rows->at(1).key, "c");

    EXPECT_FALSE(Read<item_trans_info>("91 01")->isLocalPosition);
    // Keys may come in any order, an unknown one is skipped, and the later z wins: 3, not 1.
    EXPECT_EQ(Read<Vector3_Int>("84 a17a 01 a171" + everyKind + "a178 02 a17a 03"), (Vector3_Int{2, 0, 3}));
}

TEST(RecordEncoding, NilIsAbsentExceptForAStruct) {
    const instancing_info copy = Deserialize<instancing_info>(Hex("93 c0 90 c0"));
    EXPECT_FALSE(copy.itemTransInfo);
    EXPECT_EQ(copy.colorInfo, std::vector<float>());
    EXPECT_EQ(Deserialize<RLoading>(Hex("91 c0")).GetDic(), nullptr);
    EXPECT_THROW(Deserialize<instancing_info>(Hex("c0")), RecordError);
    // The nil stands for the table itself in the first document and for a row in the second.
    for (const char* document : {"c0", "91 81 01 c0"}) {
        try {
            Deserialize<RLoading>(Hex(document));
            ADD_FAILURE() << document;
        } catch (const RecordError& error) {
            EXPECT_STREQ(error.what(), "typecode is null, struct not supported");
        }
    }
}

TEST(RecordEncoding, HostileDocumentsFailCleanly) {
    const Engine::Bytes whole = Serialize(LoadingTable());
    // Each shorter beginning of a good document must throw, down to the empty one.
    for (auto end = whole.begin(); end != whole.end(); ++end) {
        EXPECT_THROW(Deserialize<RLoading>(Engine::Bytes(whole.begin(), end)), RecordError);
    }
    EXPECT_FALSE(Read<std::vector<std::string>>("dd ffffffff 00"));
    EXPECT_FALSE(Read<std::string>("db ffffffff 00"));
    EXPECT_THROW(Deserialize<RLoading>(Hex("91 df 7fffffff 00")), RecordError);

    // The second element is surplus and nearly a million arrays deep. It must end in an error, as
    // skipping it by unbounded recursion could exhaust the stack.
    Engine::Bytes nested(1'000'000, 0x91);
    nested[0] = 0x92;
    nested[1] = nested.back() = 0;
    EXPECT_THROW(Deserialize<One<int>>(nested), RecordError);
}

TEST(RecordEncoding, AListsCountThatLiesReservesNoMoreThanTheDocumentHolds) {
    // Sixty thousand elements claimed and as many bytes left, but the first element is already cut short.
    Engine::Bytes document = Hex("dd 0000ea60");
    document.resize(document.size() + 60'000, 0x94);
    // The formatter is called directly so that the list can still be inspected after the throw.
    RecordReader reader(document);
    std::vector<Wide> list;
    EXPECT_THROW(Formatter<std::vector<Wide>>::Read(reader, list), RecordError);
    EXPECT_LE(list.capacity() * sizeof(Wide), document.size());

    EXPECT_EQ(Read<std::vector<std::string>>("93 a161 a0 a3626364"), (std::vector<std::string>{"a", "", "bcd"}));
}

TEST(RecordEncoding, LightingCodesReadBackAndClamp) {
    for (float value : {1.0f, 0.5f, 0.75f, -1.0f, 131008.0f}) {
        EXPECT_EQ(UnionTool::UncompressUShortToFloat(ToLightingCode(value)), value);
    }
    EXPECT_EQ(ToLightingCode(0), 0);
    // Codes near 1 are 1/1024 apart, about 0.00098, so 1.0009 is cut down to the code of 1. Values
    // too large get the highest code, 0x7fff, which stands for 131008.
    EXPECT_EQ(ToLightingCode(1.0009f), 0x3c00);
    EXPECT_EQ(ToLightingCode(1e9f), 0x7fff);
}

TEST(ConfigTable, LooksUpAndFilters) {
    const RLoading table = LoadingTable();
    EXPECT_EQ(table.GetId(1).uiPackage, "加载");
    // A missing row, or a table without a map, gives a default record, so callers need no null
    // check.
    EXPECT_EQ(table.GetId(2).desc, std::nullopt);
    EXPECT_EQ(RLoading().GetId(1).id, 0);

    std::vector<CLoading> rows = table.GetDicValues();
    // Matches are appended for each value asked, without removing duplicates. The list starts as
    // 300, 1; the two zeros add row 1 twice, 9 adds nothing, and "77" adds row 1 again.
    table.GetFilter<int>("scene_type", {0, 9, 0}, rows);
    table.GetFilter<std::string>("desc", {"77"}, rows);
    std::vector<int> ids;
    for (const CLoading& row : rows) ids.push_back(row.id);
    EXPECT_EQ(ids, (std::vector{300, 1, 1, 1, 1}));
    EXPECT_THROW(table.GetFilter<float>("scene", {}, rows), std::invalid_argument);
}

// The formatter look-up knows the types of the registry and no other.
static_assert(HasFormatter<std::int32_t> && HasFormatter<std::optional<std::string>> && HasFormatter<RLoading>);
static_assert(!HasFormatter<double> && !HasFormatter<std::int64_t> && !HasFormatter<std::map<int, int>>);

TEST(RecordEncoding, EachTableWritesTheFileThatItIsReadFrom) {
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tables-" + std::to_string(getpid()));
    const RLanguage_Change fonts{std::make_shared<const RLanguage_Change::Map>(
        RLanguage_Change::Map{{"en", {.config_name = "en", .enable = true, .default_font = "Brush"}}})};
    const RLoading screens{
        std::make_shared<const RLoading::Map>(RLoading::Map{{7, {7, 2, 1, "Enter", "1|2", "tip", 3, 1}}})};
    // The old file is longer than the table, so leftovers would show if writing did not replace it
    // whole.
    Engine::File::Write(folder / "loading.txt", std::string(4096, 'x'));
    // Called on a table with a path, Deserialize writes the table to that file; the reading is
    // done by the free function below.
    fonts.Deserialize(folder / "language_change.txt");
    screens.Deserialize(folder / "loading.txt");

    const auto fontsBack = Deserialize<RLanguage_Change>(*Engine::File::ReadBytes(folder / "language_change.txt"));
    const auto screensBack = Deserialize<RLoading>(*Engine::File::ReadBytes(folder / "loading.txt"));
    EXPECT_EQ(fontsBack.GetId("en").default_font, "Brush");
    EXPECT_TRUE(fontsBack.GetId("en").enable);
    EXPECT_EQ(screensBack.GetId(7).bg, "1|2");
    EXPECT_EQ(screensBack.GetId(7).scene_type, 1);
    EXPECT_EQ(Serialize(screensBack), Serialize(screens));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace GameFramework::Data
