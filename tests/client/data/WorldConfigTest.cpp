/*
 * Checks how configuration rows of name and text turn into typed values, and how long a value
 * holds once it was read. Rows builds the table that SetKVConfig takes, and the getters then
 * answer from it or from the default they are given.
 */
#include <gtest/gtest.h>

#include "client/data/world/WorldConfigKVMgr.h"

namespace GameFramework::Data {
namespace {

RMapdata_config::Map Rows(std::initializer_list<CMapdata_config> rows) {
    RMapdata_config::Map map;
    // The key is the map's size before the insertion, "0", "1" and so on, so two rows with the
    // same name stay separate entries.
    for (const CMapdata_config& row : rows) map[std::to_string(map.size())] = row;
    return map;
}

TEST(WorldConfigKVMgr, ParsesEachKindAndReadsZeroForTheRest) {
    WorldConfigKVMgr config;
    config.SetKVConfig(Rows({{"Tile_ID  ", "1"},
                             {"Tile_ID  ", " +5006 "},
                             {"word", "nan"},
                             {"endless", "-inf"},
                             {"beyond", "1e39"},
                             {"float", "-1.5e2"},
                             {"short", "7"},
                             {"rgb", "1;256;3"},
                             {"rgba", "1;2;3;x"},
                             {"list", "1||3"}}));
    // Of two rows with one name the later wins. Spaces and a plus sign before the number are
    // accepted, but the name is matched with its trailing spaces, so the shorter name below gets
    // its default.
    EXPECT_EQ(config.GetIntValue("Tile_ID  ", 0), 5006);
    EXPECT_EQ(config.GetIntValue("Tile_ID", 9), 9);
    EXPECT_TRUE(config.ContainsIntValue("word"));
    EXPECT_EQ(config.GetIntValue("word", 9), 0);
    EXPECT_EQ(config.GetFloatValue("word", 9), 0);
    // The units' reaches and paces are read so: a value that is no finite number never reaches them.
    EXPECT_EQ(config.GetFloatValue("endless", 9), 0);
    // 1e39 is beyond the largest float, about 3.4e38.
    EXPECT_EQ(config.GetFloatValue("beyond", 9), 0);
    EXPECT_EQ(config.GetFloatValue("float", 0), -150);
    EXPECT_EQ(config.GetVector3Value("short", "1;1;1"), Engine::Vector3(7, 0, 0));
    // 256 doesn't fit a byte and becomes 0. A missing alpha is 255, but one that can't be parsed,
    // as in the next line, is 0.
    EXPECT_EQ(config.GetColor32Value("rgb", ""), (Engine::Color32{1, 0, 3, 255}));
    EXPECT_EQ(config.GetColor32Value("rgba", "").a, 0);
    // The empty entry keeps its place as a 0 instead of moving the 3 forward.
    EXPECT_TRUE(std::ranges::equal(config.GetIntArrValue("list"), std::array{1, 0, 3}));
    EXPECT_EQ(config.GetStringArrValue("list").size(), 3u);
    EXPECT_EQ(WorldConfigKVMgr::typeVector3IntArray("1;2;300|4"),
              (std::vector<Engine::Vector3Int>{{1, 2, 0}, {4, 0, 0}}));
}

TEST(WorldConfigKVMgr, WhatWasReadSticksButOnlyVectorDefaultsDo) {
    WorldConfigKVMgr config;
    EXPECT_EQ(config.GetIntValue("int", 1), 1);
    EXPECT_TRUE(config.GetIntArrValue("int").empty());
    EXPECT_EQ(config.GetVector2Value("range", "1.5;2.2"), Engine::Vector2(1.5f, 2.2f));

    config.SetKVConfig(Rows({{"int", "2"}, {"range", "3;4"}}));
    EXPECT_EQ(config.GetIntValue("int", 1), 2);
    // The default given while the row was absent has been kept, so the row's 3;4 isn't seen. The
    // int default of 1 wasn't kept, which let the 2 through.
    EXPECT_EQ(config.GetVector2Value("range", "0;0"), Engine::Vector2(1.5f, 2.2f));

    config.SetKVConfig(Rows({{"int", "3"}}));
    // The 2 was read from a row and outlasts the new table, while the text, first asked for now,
    // comes from the new row.
    EXPECT_EQ(config.GetIntValue("int", 1), 2);
    EXPECT_EQ(config.GetStringValue("int", ""), "3");
    EXPECT_EQ(config.GetStringValue("range", "gone"), "gone");
}

}  // namespace
}  // namespace GameFramework::Data
