/*
 * Opens native modules in a LuaState one by one and tests them as a script would use them.
 * OpenLibrary comes first, then the script's require under the module's Lua name; DoString leaves
 * globals that later expressions in the same state read. Besides ordinary results, the tests pin
 * down the limits: malformed data, patterns too deep or too large, a locale that must not touch
 * numbers, and a reload that fails halfway.
 */
#include <cstdlib>
#include <string>

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/text_format.h>

#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/common/MadeLocale.h"

namespace Engine::Script {
namespace {

using namespace Testing;

// The descriptor set in protobuf's text form, so the test needs no generated code. Unit refers to
// itself through leader, and stock is a map, which descriptors express as a repeated nested entry
// type marked map_entry.
constexpr const char* kSchema = R"(file {
    name: "army.proto" package: "army" syntax: "proto3"
    enum_type { name: "Rank" value { name: "PRIVATE" number: 0 } value { name: "CAPTAIN" number: 2 } }
    message_type {
        name: "Unit"
        field { name: "id" number: 1 type: TYPE_INT64 }
        field { name: "name" number: 2 type: TYPE_STRING }
        field { name: "path" number: 3 type: TYPE_SINT32 label: LABEL_REPEATED }
        field { name: "rank" number: 4 type: TYPE_ENUM type_name: "Rank" }
        field { name: "leader" number: 5 type: TYPE_MESSAGE type_name: "Unit" }
        field { name: "stock" number: 6 type: TYPE_MESSAGE type_name: "StockEntry" label: LABEL_REPEATED }
        nested_type {
            name: "StockEntry" options { map_entry: true }
            field { name: "key" number: 1 type: TYPE_INT32 }
            field { name: "value" number: 2 type: TYPE_DOUBLE }
        }
    }
})";

TEST(Modules, ProtobufEncodesAndDecodes) {
    google::protobuf::FileDescriptorSet files;
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(kSchema, &files));
    LuaState lua;
    lua.OpenLibrary(NativeModule::Protobuf);
    lua.OpenLibrary(NativeModule::ProtobufExtension);
    // The script registers the binary form, which may hold zero bytes, so it has to cross as a
    // string with a length.
    lua.Globals().Set("schema", files.SerializeAsString());
    // A round trip with name left out, to see defaults, and with rank given by name.
    lua.DoString(R"(
        pb, ext = require 'protobuf_c', require 'protobuf_c_ext'
        pb.register(schema)
        unit = pb.decode('army.Unit', pb.encode('army.Unit', {
            id = Runtime.toint64('-9007199254740993'), path = {1, -2}, rank = 'CAPTAIN',
            leader = {name = 'Ada'}, stock = {[7] = 0.5}})))");
    // The bytes by hand: 8 is field 1 as a varint, and 150 is 22 + 128, then 1. 18 is field 2 with
    // one byte, a. 26 is field 3, packed in one byte, where zigzag turns -1 into 1. After
    // decoding, rank is the number 2, an unset string is empty, an unset message nil and an unset
    // list an empty table. The malformed input promises nine bytes and holds one; it returns nil
    // and a message instead of raising.
    ExpectValues(
        lua,
        {
            {R"(pb.encode('army.Unit', {id = 150, name = 'a', path = {-1}}) == '\8\150\1\18\1a\26\1\1')", "true"},
            {"unit.id, unit.name, unit.path[2], unit.rank, unit.stock[7]", "-9007199254740993,,-2,2,0.5"},
            {"unit.leader.name, unit.leader.leader, #unit.leader.path", "Ada,nil,0"},
            {R"(pb.decode('army.Unit', '\18\9a'))", "nil,malformed army.Unit"},
            {R"(ext.has('army.No'), ext.enum('army.Rank').CAPTAIN, ext.fields('army.Unit').rank, ext.text('army.Unit', '\8\1'))",
             "false,2,4,id: 1"},
        });
    // Errors name the field at fault. 2^31 is one more than a sint32 holds, a unit that leads
    // itself ends at a depth limit, and an error raised by a script's own metatable comes through
    // with its text.
    ExpectErrors(lua, {
                          {"pb.encode('army.No', {})", "no message type"},
                          {"pb.encode('army.Unit', {name = 5})", "army.Unit.name"},
                          {"pb.encode('army.Unit', {path = {2^31}})", "army.Unit.path"},
                          {"pb.encode('army.Unit', {rank = 'KING'})", "army.Unit.rank"},
                          {"local unit = {}; unit.leader = unit; pb.encode('army.Unit', unit)", "nested too deeply"},
                          {"pb.encode('army.Unit', setmetatable({}, {__index = function() error('odd table') end}))",
                           "odd table"},
                          {"pb.register('junk')", "not a descriptor set"},
                      });
}

TEST(Modules, JsonAndPatterns) {
    LuaState lua;
    for (const NativeModule module : {NativeModule::Json, NativeModule::SafeJson, NativeModule::Lpeg}) {
        lua.OpenLibrary(module);
    }
    // cjson.safe returns nil where cjson would raise. A match without captures gives the position
    // after it: two letters matched, so 3.
    ExpectValues(
        lua,
        {{"require('cjson').encode{1, 2}, (require('cjson.safe').decode('{')), (require('lpeg').P('a')^1):match('aab')",
          "[1,2],nil,3"}});
}

// A script may take a locale for its own dates and letters; the numbers of JSON and of the host keep their full stop.
TEST(Modules, NumbersKeepTheirFormUnderALocaleThatAScriptTakes) {
    const MadeLocale german("de_DE");
    if (!german.Made()) GTEST_SKIP() << "no German locale can be made here";
    LuaState lua;
    lua.OpenLibrary(NativeModule::Json);
    lua.Globals().Set("german", german.Name());
    // Taking the German locale changes dates but not numbers. Asking for its numeric part even
    // answers with the German name, yet the category still reads C. A locale that does not exist
    // gives nil and leaves the earlier one in force. Time 0 in UTC is a Thursday in January.
    ExpectValues(lua,
                 {{"os.setlocale(german) == german, os.setlocale(nil, 'time') == german", "true,true"},
                  {"os.date('!%A %B', 0)", "Donnerstag Januar"},
                  {"require('cjson').decode('[2.5]')[1], require('cjson').encode{2.5}, tostring(0.5)", "2.5,[2.5],0.5"},
                  {"os.setlocale(german, 'numeric') == german, os.setlocale(nil, 'numeric')", "true,C"},
                  {"os.setlocale('xx_NOWHERE'), os.setlocale(nil, 'time') == german", "nil,true"}});
    ExpectErrors(lua, {{"os.setlocale(german, 'moon')", "invalid option"}});
    // Checked in C++ while the script's locale is still in force: under a German numeric locale
    // strtod would stop at the full stop and give 2, and to_string would write a comma.
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);
    EXPECT_EQ(std::to_string(2.5), "2.500000");
}

TEST(Modules, APatternNestedBeyondTheBoundIsRefusedAndOneWithinItMatches) {
    LuaState lua;
    lua.OpenLibrary(NativeModule::Lpeg);
    // Nest counts the innermost x as the first level, so its loop starts at 2 and a depth of 900
    // wraps 899 times.
    lua.DoString(R"(lpeg = require 'lpeg'
        function Nest(depth, make)
            local p = lpeg.P'x'
            for _ = 2, depth do p = make(p) end
            return p
        end)");
    // 899 brackets and the x are 900 characters, so the match ends at 901, within the bound.
    ExpectValues(lua, {{"Nest(900, function(p) return '(' * p end):match(('('):rep(899) .. 'x')", "901"},
                       {"(lpeg.C(lpeg.P'a' + 'b') ^ 1):match('abz'), lpeg.match(lpeg.R'09' ^ 1, '42')", "a,3"},
                       {"lpeg.P{ 'S', S = lpeg.V'A' * 'b', A = lpeg.P'a' ^ 1 }:match('aab')", "4"}});
    // Sequence, capture, grammar and negation each build their own kind of node, so each has to
    // meet the bound by itself.
    ExpectErrors(lua, {{"Nest(10000, function(p) return '(' * p end)", "a pattern may nest at most 1000 deep"},
                       {"Nest(10000, function(p) return lpeg.C(p) end)", "nest at most"},
                       {"Nest(10000, function(p) return lpeg.P{ p } end)", "nest at most"},
                       {"Nest(10000, function(p) return -p end)", "nest at most"},
                       // Each optional copy nests inside the one before: compiled, these overflowed the stack.
                       {"(lpeg.P'x' ^ -50000):match('x')", "nest at most 1000 deep"},
                       {"Nest(2, function(p) return p ^ -999 end)", "nest at most"},
                       // A finalizer of a script's beside the library's would crash the process when it raises.
                       {"getmetatable(lpeg.P'x').__gc = function() error('finalizer') end", "attempt to index"}});
}

TEST(Modules, APatternThatWouldCopyPastTheBoundIsRefusedAndATableOfTablesAnswersAtOnce) {
    LuaState lua;
    lua.OpenLibrary(NativeModule::Lpeg);
    // Sixty doublings make shared only 60 tables deep but with 2^60 ways through it, and held
    // contains itself, so a plain walk of either would not finish.
    lua.DoString(R"(lpeg = require 'lpeg'
        ab, shared, held = lpeg.P'ab', {}, {}
        for _ = 1, 60 do shared = {shared, shared} end
        held[1] = held)");
    // Length alone is no nesting: a literal of 100000 letters passes. At most 997 of the 1200
    // pairs are taken, so the match ends at 997 * 2 + 1 = 1995.
    ExpectValues(lua, {{"lpeg.P{ 'S', S = lpeg.V'A' * lpeg.V'B', A = ab, B = ab }:match('abab')", "5"},
                       {"lpeg.P(('x'):rep(100000)):match(('x'):rep(100000))", "100001"},
                       {"(lpeg.P'ab' ^ -997):match(('ab'):rep(1200))", "1995"}});
    // Combining patterns copies them, so p * p doubles the size each time: 2^18 is 262144, and
    // thirty rounds would ask for 2^30 leaves. The last cases reach the bound in one step, by a
    // repeat count, a character count, or a long string that match turns into a pattern.
    ExpectErrors(lua,
                 {// Walked table by table, the first would take longer than the universe has left.
                  {"lpeg.P(shared)", "is not a pattern"},
                  {"lpeg.P{ 'S', S = shared }", "is not a pattern"},
                  {"lpeg.P(held)", "is not a pattern"},
                  {"local p = lpeg.P'a'; for _ = 1, 30 do p = p * p end", "a pattern may hold at most 262144 nodes"},
                  {"local p = lpeg.P'a'; for _ = 1, 30 do p = lpeg.C(p) + p end", "at most 262144 nodes"},
                  {"local p = lpeg.P'a'; for _ = 1, 30 do p = lpeg.P{ p * p } end", "at most 262144 nodes"},
                  {"local _ = lpeg.P'a' ^ 1e7", "at most 262144 nodes"},
                  {"lpeg.P(1e9)", "at most 262144 nodes"},
                  {"lpeg.match(('x'):rep(1e6), 'x')", "at most 262144 nodes"}});
}

TEST(Modules, TheProfilerFindsTheBusyFunction) {
    LuaState lua;
    lua.OpenLibrary(NativeModule::Profiler);
    // The first busy() runs before start and is not measured. Afterwards busy loops a hundred
    // times as often as idle, which leaves ample room above the 0.9 asked for.
    lua.DoString(R"(profiler = require 'profiler'
        local function idle() for i = 1, 2000 do end end
        local function busy() for i = 1, 200000 do end end
        busy(); profiler.start(); idle(); busy(); profiler.stop())");
    // busy stands on the third line of the chunk, hence LuaState:3. The last value checks that the
    // JIT compiler is still on after profiling.
    ExpectValues(lua, {{"profiler.report()[1].place, profiler.report()[1].share > 0.9, (jit.status())",
                        "LuaState:3,true,true"}});
}

TEST(Modules, SnapshotsNameWhatHasBeenKeptSince) {
    LuaState lua;
    lua.OpenLibrary(NativeModule::Snapshot);
    // Between the two snapshots one table is kept by an upvalue of Cache.Hold and another only by
    // a weak table.
    lua.DoString(R"(
        local snapshot, weak, held = require 'snapshot', setmetatable({}, {__mode = 'v'})
        Cache = {weak = weak, Hold = function(value) held = value end}
        paths = {}
        local before = snapshot.take()
        Cache.Hold({}); weak[1] = {}
        for _, path in pairs(snapshot.difference(before, snapshot.take())) do paths[#paths + 1] = path end)");
    // Exactly one path may come back: the weakly held table does not count as kept, and an upvalue
    // is named through its function.
    EXPECT_EQ(Evaluate(lua, "unpack(paths)"), "_G.Cache.Hold.(upvalue held)");
}

TEST(Modules, ReloadUpdatesAModuleInPlaceAndKeepsItOnFailure) {
    TemporaryFolder folder;
    LuaState lua;
    lua.OpenLibrary(NativeModule::PackageExtension);
    lua.AddSearchPath(folder.Path().string());
    File::Write(folder.Path() / "Rules.lua", "return {speed = 1}");
    // rules holds the table from the first load, so the later comparisons tell whether a reload
    // fills that same table or makes another.
    lua.DoString("ext, rules = require 'package_ext', require 'Rules'");
    File::Write(folder.Path() / "Rules.lua", "return {speed = 2}");
    // Code that kept the module in a local sees the new speed, since the table stays the same.
    // exists answers false for an unknown module instead of raising.
    ExpectValues(lua, {{"ext.reload('Rules') == rules, rules.speed, ext.exists('None')", "true,2,false"}});
    File::Write(folder.Path() / "Rules.lua", "error('broken')");
    // The new file raises while it runs, and the reload passes that on.
    ExpectErrors(lua, {{"ext.reload('Rules')", "broken"}});
    // After the failure require still gives the old table. The values are taken from left to
    // right, so exists is asked after the unload: it is true because the file can still be found,
    // loaded or not.
    ExpectValues(lua, {{"require('Rules') == rules, ext.unload('Rules'), ext.exists('Rules')", "true,true,true"}});
}

}  // namespace
}  // namespace Engine::Script
