/*
 * Exercises a table that maps text names to values and can keep a second, attached text with each
 * name. The tests fill it far past its starting room, attach texts that do and don't repeat the
 * name, put in two names with one hash, and go up to and over the length limit. Each one adds
 * first and looks up afterwards, so that a lost, swapped or half-made entry shows.
 */
#include <unordered_map>

#include <gtest/gtest.h>

#include "client/resources/package/NameTable.h"

namespace Core {
namespace {

using Table = NameTable<std::int32_t>;

/// A value that wants 8-byte alignment, as a package entry does.
struct Place {
    std::int64_t size = 0;
    std::int64_t offset = 0;
};

TEST(NameTable, EveryNameKeepsItsValueAndTextAsTheTableGrows) {
    // Names of 1 to 94 bytes, in their cells and beside them; no room is reserved.
    NameTable<Place> places;
    Table bundles;
    constexpr int kNames = 20'000;
    // The digits at the end are i itself, so no two names are alike. name(0) is "0", name(91) is
    // "a91", and the longest have 89 letters and 5 digits.
    const auto name = [](int i) { return std::string(static_cast<std::size_t>(i % 90), 'a') + std::to_string(i); };
    for (int i = 0; i < kNames; ++i) {
        ASSERT_TRUE(places.Add(name(i), {i, -i}));
        // Odd entries attach the name itself, even ones a text that differs from the name at its
        // first letter.
        ASSERT_TRUE(bundles.Add(name(i), i, i % 2 ? name(i) : "bundle" + std::to_string(i)));
    }
    EXPECT_EQ(places.Size(), static_cast<std::size_t>(kNames));
    for (int i = 0; i < kNames; ++i) {
        const Place* place = places.Find(name(i));
        ASSERT_NE(place, nullptr) << i;
        EXPECT_EQ(place->size, i);
        EXPECT_EQ(place->offset, -i);
        ASSERT_EQ(*bundles.Find(name(i)), i);
        ASSERT_EQ(bundles.FindAttached(name(i)), i % 2 ? name(i) : "bundle" + std::to_string(i));
    }
    // An empty name, a start that many names share, the next name in the series, and a stored name
    // with one letter more: near misses that must not match.
    for (const std::string& missing : {std::string(), std::string("a"), name(kNames), name(0) + "x"}) {
        EXPECT_EQ(places.Find(missing), nullptr) << missing;
        EXPECT_EQ(bundles.FindAttached(missing), std::nullopt) << missing;
    }
}

TEST(NameTable, AttachedTextsInAndBesideTheName) {
    const struct {
        const char* name;
        const char* attached;
    } cases[] = {
        {"art/oak.png", "art/oak"},   // begins the name
        {"art/oak", "art/oak"},       // is the name
        {"art/elm.png", ""},          // none
        {"art/ash.png", "art/ash2"},  // differs after a common start
        {"art", "art/pine"},          // is longer than the name
        {"", "builtin"},              // belongs to the empty name
    };
    Table table;
    table.Reserve(std::size(cases));
    // Each value is the row's number, so "art/oak" gets 1, which the check after the refused
    // second add counts on.
    for (int i = 0; const auto& entry : cases) EXPECT_TRUE(table.Add(entry.name, i++, entry.attached));
    for (int i = 0; const auto& entry : cases) {
        EXPECT_EQ(*table.Find(entry.name), i++) << entry.name;
        // The row with no attached text expects "", not nullopt, which is the answer for a name
        // that was never added.
        EXPECT_EQ(table.FindAttached(entry.name), entry.attached) << entry.name;
    }
    // The first of two with one name stays.
    EXPECT_FALSE(table.Add("art/oak", 99, "other"));
    EXPECT_EQ(*table.Find("art/oak"), 1);
    EXPECT_EQ(table.FindAttached("art/oak"), "art/oak");
    EXPECT_EQ(table.Size(), std::size(cases));
}

TEST(NameTable, NamesThatShareAHashAreToldApart) {
    std::unordered_map<std::uint32_t, std::string> seen;
    std::string first, second;
    // emplace keeps the older entry when a hash comes up again, so `first` gets the older name
    // while `second` still holds the newer one.
    for (int i = 0; first.empty(); ++i) {
        second = "path/" + std::to_string(i);
        const auto [earlier, isNew] = seen.emplace(Table::Hash(second), second);
        if (!isNew) first = earlier->second;
    }
    Table table;
    EXPECT_TRUE(table.Add(first, 1, first));
    EXPECT_EQ(table.Find(second), nullptr);
    EXPECT_EQ(table.FindAttached(second), std::nullopt);
    EXPECT_TRUE(table.Add(second, 2, "b"));
    EXPECT_EQ(*table.Find(first), 1);
    EXPECT_EQ(*table.Find(second), 2);
    EXPECT_EQ(table.FindAttached(first), first);
    EXPECT_EQ(table.FindAttached(second), "b");
}

TEST(NameTable, TextsUpTo64KiBAndNoLonger) {
    const std::string longest(Table::kLongestText, 'n');
    const std::string tooLong(Table::kLongestText + 1, 'n');
    Table table;
    EXPECT_TRUE(table.Add(longest, 1, longest));
    // As long as `longest` and different in its last byte alone.
    const std::string other = longest.substr(1) + "/";
    EXPECT_TRUE(table.Add(other, 2, std::string(Table::kLongestText, 'b')));
    EXPECT_THROW(table.Add(tooLong, 3), std::length_error);
    EXPECT_THROW(table.Add("short", 4, tooLong), std::length_error);
    // Neither refused add may leave an entry, not even the one whose name was short enough.
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.FindAttached(longest), longest);
    EXPECT_EQ(table.FindAttached(other), std::string(Table::kLongestText, 'b'));
    EXPECT_EQ(table.Find(tooLong), nullptr);
    EXPECT_EQ(table.Find("short"), nullptr);
}

}  // namespace
}  // namespace Core
