/*
 * Checks how table files written as Lua text become records. The first tests cover the readers
 * that turn one cell into a number, list, vector or dictionary. The later ones build whole files
 * with Table, pass them to ParseText and check how rows, keys and child rows are joined, and which
 * message a broken file gives.
 */
#include <limits>

#include <gtest/gtest.h>

#include "client/data/luatables/LuaConfigParser.h"
#include "engine/base/Text.h"

namespace GameFramework::Data::LuaConfigParser {
namespace {

using Engine::OrderedMap;
using std::nullopt;

// Turns a reader's success flag and output parameter into one value to compare. A cell that reads
// as zero is thus distinct from one that does not read.
template <class T>
std::optional<T> Cell(bool (*read)(std::string_view, T&), std::string_view text) {
    T value{};
    return read(text, value) ? std::optional(value) : nullopt;
}

// Fractions are cut off for whole numbers, so "3.99" is 3, and an empty cell or a lone sign is 0.
// For floats the dots after the first are ignored, so "1.2.3" is 1.23, and exponents are not
// accepted.
TEST(LuaCellReaders, Numbers) {
    EXPECT_EQ(Cell(TryParseUint, "3.99"), 3u);
    EXPECT_EQ(Cell(TryParseUint, ""), 0u);
    EXPECT_EQ(Cell(TryParseUint, "2147483649"), 2147483649u);
    EXPECT_EQ(Cell(TryParseUint, "2147483650"), nullopt);
    EXPECT_EQ(Cell(TryParseUint, "3x"), nullopt);
    EXPECT_EQ(Cell(TryParseInt, "-12"), -12);
    EXPECT_EQ(Cell(TryParseInt, "-"), 0);
    EXPECT_EQ(Cell(TryParseInt, "-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Cell(TryParseInt, "+2147483647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Cell(TryParseFloat, "-0.25"), -0.25f);
    EXPECT_FLOAT_EQ(Cell(TryParseFloat, "1.2.3").value(), 1.23f);
    EXPECT_EQ(Cell(TryParseFloat, "1e5"), nullopt);
    EXPECT_NE(Cell(TryParseFloat, std::string(38, '9')), nullopt);
}

// A value past its type's range would wrap to a negative id or count, or read endless: such a cell does not read.
TEST(LuaCellReaders, NumbersPastTheirTypeDoNotRead) {
    for (const char* text : {"2147483648", "+2147483649", "-2147483649"}) {
        EXPECT_EQ(Cell(TryParseInt, text), nullopt) << text;
        EXPECT_EQ(Cell(TryParseList<int>, fmt::format("{{1,{}}}", text)), nullopt) << text;
    }
    // Forty nines are about 1e40, past the largest float of about 3.4e38, whereas the 38 nines
    // above still fit. One such number spoils the whole vector.
    const std::string forty(40, '9');
    for (const std::string& text : {forty, "-" + forty, forty + ".5"}) {
        EXPECT_EQ(Cell(TryParseFloat, text), nullopt) << text;
        EXPECT_EQ(Cell(TryParseVector2Float, "{1," + text + "}"), nullopt) << text;
    }
}

TEST(LuaCellReaders, ListsVectorsAndDictionaries) {
    // An empty element counts as 0, but a trailing comma adds none. A space after a comma makes
    // the list unreadable.
    EXPECT_EQ(Cell(TryParseList<int>, "{1,,3,}"), (std::vector{1, 0, 3}));
    EXPECT_EQ(Cell(TryParseList<int>, "nil"), std::vector<int>());
    for (const char* bad : {"{1, 2}", "5", "", "{"}) EXPECT_EQ(Cell(TryParseList<int>, bad), nullopt) << bad;
    EXPECT_EQ(Cell(TryParseList<std::string>, R"({"a",nil,b})"), (std::vector<std::string>{"a", "", "b"}));
    // Surplus numbers overwrite the last component, so {1,2,3} becomes (1, 3).
    EXPECT_EQ(Cell(TryParseList<Vector2_Int>, "{{1,2,3},{},nil}"), (std::vector<Vector2_Int>{{1, 3}, {}, {}}));
    EXPECT_EQ(Cell(TryParseVector3Float, "{1,2,}"), Vector3_Float(1, 2, 0));
    EXPECT_EQ(Cell(TryParseVector3Int, "nul"), nullopt);

    using Floats = OrderedMap<std::string, float>;
    using Ints = OrderedMap<std::string, int>;
    EXPECT_EQ(Cell(TryParseDictionaryStringFloat, R"({a=1.5,["b"]=2})"), (Floats{{"a", 1.5f}, {"b", 2}}));
    // Unlike the reader above, this one keeps the key as written, brackets and quotes included,
    // and files a bare value under the empty key. A malformed entry throws instead of returning
    // false.
    EXPECT_EQ(Cell<Ints>(TryParseDictionary, R"({7,["b"]=2,})"), (Ints{{"", 7}, {R"(["b"])", 2}}));
    EXPECT_THROW(Cell<Ints>(TryParseDictionary, "{a=1,2}"), ParseError);
}

struct Reward {
    int level = 0;
    RECORD_FIELDS(Struct, level)
};

// The member childDic stays out of RECORD_FIELDS because it is filled from the child rows, not
// from a cell. The member unsupported has a type that no cell reader handles, which one error case
// needs.
struct Unit {
    int id = 0;
    std::string name;
    std::vector<int> cost;
    OrderedMap<std::string, int> traits;
    std::uint8_t unsupported = 0;
    RECORD_FIELDS(Struct, id, name, cost, traits, unsupported)

    OrderedMap<int, Reward> childDic;
};

// Lays out the six sections of a table file. The hash comes last in the file but earlier in the
// arguments, so that tables without child rows can leave the rest out.
std::string Table(std::string_view header, std::string_view fields, std::string_view rows, std::string_view hash,
                  std::string_view childRows = "", std::string_view childHashes = "") {
    return fmt::format("return {{{{\n{}\n}},\n{{\n{}\n}},\n{{\n{}\n}},\n{{\n{}\n}},\n{{\n{}\n}},\n{{\n{}\n}}}}\n",
                       header, fields, rows, childRows, childHashes, hash);
}

TEST(LuaConfigParser, RowsInheritFromTheRowBefore) {
    // The hash {3,1,2} maps key 1 to row 3, key 2 to row 1 and key 3 to row 2. Row 2 has an empty
    // cost cell and so takes {5,6} from row 1, while its nil name does not inherit.
    const std::string text =
        Table("4,", R"("id",ignored,"name",cost,)", "{1,x,\"a,\\\"b\",{5,6},},\n{2,x,nil,,},\n{3,x,c},", "{3,1,2},");
    for (const std::string& form : {text, Engine::Text::Replace(text, "\n", "\r\n")}) {
        const auto units = ParseText<OrderedMap<int, Unit>>(form, "units");
        ASSERT_EQ(units.size(), 3u);
        EXPECT_EQ(units.at(2).name, "a,\\\"b");
        EXPECT_EQ(units.at(3).cost, (std::vector{5, 6}));
        EXPECT_EQ(units.at(1).id, 3);
        EXPECT_EQ(units.at(1).name, "");
    }
    // A row that no hash entry names is not in the result.
    EXPECT_TRUE((ParseText<OrderedMap<int, Unit>>(Table("1,", "id,", "{1,},", ""), "units").empty()));
    // A number past its type's range is a cell that does not read.
    const auto wide = ParseText<OrderedMap<int, Unit>>(Table("1,", "id,", "{7,},\n{2147483648,},", "{1,2},"), "units");
    EXPECT_EQ(wide.at(2).id, 7);
}

// In the first table the key "gold" and then 10 lead to row 2, level 8; the plain wood=1 files row
// 1 under the inner key 1.
TEST(LuaConfigParser, TwoKeysAndChildRecords) {
    const auto nested = ParseText<OrderedMap<std::string, OrderedMap<int, Reward>>>(
        Table("2,", "level,", "{7,},\n{8,},", "[\"gold\"]={[10]=2,[20]=1},\nwood=1"), "rewards");
    EXPECT_EQ(nested.at("gold").at(10).level, 8);
    EXPECT_EQ(nested.at("wood").at(1).level, 7);

    // Child hashes are indexed by row, not by key. Unit 6 is row 1, whose {2} puts child row 2,
    // level 40, under key 1. Unit 5 is row 2, whose [9]=1 leads to level 30.
    const auto units = ParseText<OrderedMap<int, Unit>>(
        Table("2,1,", "id,level,", "{1,},\n{2,},", "[5]=2,[6]=1,", "{30,},\n{40,},", "[1]={2},\n[2]={[9]=1},"),
        "units");
    EXPECT_EQ(units.at(6).childDic.at(1).level, 40);
    EXPECT_EQ(units.at(5).childDic.at(9).level, 30);
}

TEST(LuaConfigParser, ErrorsStopTheParse) {
    const std::pair<std::string, std::string> cases[] = {
        {Table("1,", "id,", "{1,}", ""), "line error:{1,}"},
        {Table("1,", "id,", "{1,},\n{1,2,},", ""), "file:units, line:9"},
        {Table("1,", "id,", "{1,},", "{[10]=1}"), "Lua parse: hash error"},
        {Table("1,", "id,", "{1,},", "[10=1,"), "Lua parse : hash error"},
        {Table("1,", "id,", "{1,},", "", "", "none"), "Lua parse : hash key error"},
        {Table("1,", "id,", "{1,},", "[2147483648]=1,"), "Lua parse : hash key error"},
        {Table("1,", "traits,", "{,},", ""), "TryParseDictionary: Dictonary value type"},
        {Table("1,", "id,", "{1,},", "[1]=1,[1]=1,"), "Lua parse : the key \"1\" occurs twice"},
        {Table("1,", "id,", "{1,},", "{2},"), "Lua parse : a hash refers to row 2 of 1"},
        {Table("1,", "unsupported,", "", ""), "Lua parse : no cell can fill the field \"unsupported\""},
    };
    for (const auto& [text, message] : cases) {
        try {
            ParseText<OrderedMap<int, Unit>>(text, "units");
            ADD_FAILURE() << message;
        } catch (const ParseError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

}  // namespace
}  // namespace GameFramework::Data::LuaConfigParser
