/*
 * Exercises a LuaState from both sides: the host runs chunks, calls functions and reads globals,
 * while scripts call back into functions bound with Binder. A test usually prepares globals with
 * DoString, drives the state with Call, Update, ResumeCoroutines or Collect, then compares what
 * scripts left behind, either directly or through the LuaChecks helpers. Several tests follow what
 * survives a boundary: an error passing through nested host calls, a handle whose state has ended,
 * a table whose last handle is gone. LogCapture counts the failures that are logged rather than
 * thrown.
 */
#include "engine/base/File.h"
#include "engine/base/Random.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/script/Binder.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWeakReference.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/LuaChecks.h"

namespace Engine::Script {
namespace {

using namespace Testing;

TEST(LuaState, CallsByDottedNameWithAnyValues) {
    LuaState lua;
    LogCapture log;
    lua.DoString("Game = {Echo = function(...) return ... end}; Heir = setmetatable({}, {__index = Game})");
    // 9007199254740993 is 2^53 + 1, the first whole number that a double cannot hold, so the
    // echoed list is equal only if it crosses as a 64-bit integer.
    const LuaValues arguments{true,           1.5,     "text",        int64_t{9007199254740993}, Vector3(1, 2, 3),
                              Color(1, 0, 0), nullptr, lua.NewTable()};
    EXPECT_EQ(lua.Call("Game.Echo", arguments), arguments);
    // Heir has no Echo of its own; the dotted lookup has to honour __index to find it in Game.
    EXPECT_EQ(lua.Call("Heir.Echo", {LuaValue::Array(std::vector{1, 2})})->at(0).ToTable().Elements(),
              (LuaValues{1, 2}));
    // Lua promises a C function only 20 free stack slots, so 500 values come through only if the
    // call makes room for them.
    EXPECT_EQ(lua.Call("Game.Echo", LuaValues(500, 1))->size(), 500u);
    // Five ways to miss: no such field, no such table, a field of a function, a table that cannot
    // be called, and an empty name. Each returns nothing and logs once, hence the count of 5.
    for (const char* missing : {"Game.None", "None.None", "Game.Echo.None", "Game", ""}) {
        EXPECT_FALSE(lua.Call(missing)) << missing;
    }
    EXPECT_EQ(log.Count("not found"), 5);

    // Here the lookup itself raises. That must surface as an exception, not pass for a missing
    // function, and the Lua stack must still be empty after it.
    lua.DoString("setmetatable(_G, {__index = function(_, key) error('undeclared ' .. key) end})");
    EXPECT_THROW(lua.Call("None.None"), LuaException);
    EXPECT_EQ(lua_gettop(lua.Core().Lua()), 0);
}

// The scripts' random numbers follow the run's seed: the same seed gives the same numbers again, another seed or the
// next state of the same run other ones.
TEST(LuaState, ScriptsRandomNumbersFollowTheRunsSeed) {
    // A new state for every draw, so the numbers depend only on the seed and on how many states
    // have been made since.
    const auto draw = [] {
        LuaState lua;
        lua.DoString("drawn = {} for n = 1, 8 do drawn[n] = math.random(1000000) end drawn = table.concat(drawn, ' ')");
        return lua.Get("drawn").ToText();
    };
    Random::Seed(5);
    const auto first = draw();
    const auto next = draw();
    Random::Seed(5);
    EXPECT_EQ(draw(), first);
    EXPECT_NE(next, first);
    Random::Seed(6);
    EXPECT_NE(draw(), first);
}

TEST(LuaValue, ConvertsToNumbers) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Nil counts as 0.
    EXPECT_EQ(LuaValue(2.5).ToInt(), 2);
    EXPECT_EQ(LuaValue(3.5).ToInt(), 4);
    EXPECT_EQ(LuaValue().ToInt(), 0);
    // The text must be read as an integer directly; by way of a double it would end in 992.
    EXPECT_EQ(LuaValue("9007199254740993").ToInt64(), 9007199254740993);
    // Refused in turn: a number beyond 32 bits, one that is no number, text with a letter left
    // over, and a value of another type.
    for (const LuaValue& bad : LuaValues{1e10, std::nan(""), "12x", Vector2()}) {
        EXPECT_THROW(bad.ToInt(), LuaException);
    }
}

// A finalizer's error would leave the collector from inside compiled code, whose unwinding crashes. The second state
// loads the guard that the first compiled.
TEST(LuaState, AFinalizerThatRaisesIsLoggedAndHarmsNothing) {
    for (int state = 0; state < 2; ++state) {
        const Testing::LogCapture log;
        LuaState lua;
        lua.DoString("Finalized = 0");
        // Lua 5.1 runs __gc for userdata and not for tables, and newproxy(true) is how a script
        // gets a userdata with a metatable of its own.
        Testing::CollectFromCompiledCode(lua, R"(function()
            getmetatable(newproxy(true)).__gc = function() Finalized = Finalized + 1; error('finalizer') end
        end)");
        // A proxy made from another shares its metatable, so the twin prints as shown too.
        lua.DoString(R"(
            local shown = newproxy(true)
            getmetatable(shown).__tostring = function() return 'shown' end
            Shown, Twin = tostring(shown), tostring(newproxy(shown))
        )");
        // The source @finalizers tells that newproxy is a Lua function here; the built-in one
        // would report =[C]. Finalized at 600 and 600 log lines together mean that no finalizer
        // was skipped and no error lost.
        Testing::ExpectValues(
            lua, {{"Finalized, Shown, Twin, debug.getinfo(newproxy, 'S').source", "600,shown,shown,@finalizers"}});
        EXPECT_EQ(log.Count("A finalizer failed"), 600);
        Testing::ExpectErrors(lua, {{"debug.setmetatable(newproxy(), {})", "cannot be changed"}});
    }
}

TEST(LuaState, ScriptFilesComeThroughTheLoader) {
    TemporaryFolder folder;
    // Main lies under one search path and what it requires under the other, so both must be
    // searched, with the dot in Common.Util turned into a folder.
    File::Write(folder.Path() / "b/Common/Util.lua", "return {answer = 42}");
    File::Write(folder.Path() / "a/Main.lua", "return require('Common.Util').answer");
    File::Write(folder.Path() / "a/Broken.lua", "return return");
    const auto loader = LuaFileUtils::Instance();
    {
        LuaState lua;
        // One path is given without a closing slash and one with it; the error for X.Y below
        // expects a single slash after b.
        lua.AddSearchPath((folder.Path() / "a").string());
        lua.AddSearchPath((folder.Path() / "b/").string());
        EXPECT_EQ(lua.DoFile("Main.lua"), LuaValues{42});
        // The .lua ending may be left out. The parentheses around loadfile('None') cut its results
        // to the first, nil.
        ExpectValues(lua, {{"dofile('Main'), loadfile('Main')(), (loadfile('None'))", "42,42,nil"}});
        // A failed require names the places it tried, and a syntax error its file and line.
        // LuaJIT's own ffi library is not to be had by scripts.
        ExpectErrors(
            lua,
            {{"require 'X.Y'", "/b/X/Y.lua'"}, {"require 'Broken'", "Broken.lua:1:"}, {"require 'ffi'", "not found"}});
        EXPECT_THROW(lua.DoFile("None"), LuaException);
    }
    EXPECT_NE(LuaFileUtils::Instance(), loader);
}

TEST(LuaState, ErrorsCrossBothWaysWithOneTracebackAndUnwind) {
    LuaState lua;
    const auto token = std::make_shared<int>();
    // Each host call holds a copy of the token while the script runs, so a frame left without
    // running its destructors would show in the count at the end.
    Binder(lua).Module().Function("host", [&token](LuaFunction back) {
        const auto held = token;
        back();
    });
    try {
        // The error starts in inner and passes two host frames, with Lua between them, before it
        // reaches the catch.
        lua.DoString("function inner() error('deep') end; host(function() host(function() inner() end) end)");
        FAIL();
    } catch (const LuaException& failure) {
        EXPECT_STREQ(failure.what(), "LuaState:1: deep");
        EXPECT_NE(failure.Stack().find("'inner'"), std::string::npos);
        // rfind looks for the last occurrence; finding it at 0 means that the heading stands at
        // the start and nowhere else, so no host frame has added a second traceback.
        EXPECT_EQ(failure.Stack().rfind("stack traceback:"), 0u);
    }
    // The first overflow recurses through the host, the second in Lua alone, where the addition
    // keeps the call from being a tail call, which would use no stack and never end.
    ExpectErrors(lua, {
                          {"error({})", "error object is a table"},
                          {"local function again() host(again) end; again()", "stack overflow"},
                          {"local function again() return 1 + again() end; again()", "stack overflow"},
                          {"coroutine.wrap(function() host(coroutine.yield) end)()", "yield"},
                      });
    EXPECT_EQ(token.use_count(), 1);
}

TEST(LuaState, MayBeDestroyedByItsOwnScriptAndReferencesOutliveIt) {
    auto lua = std::make_unique<LuaState>();
    Delegate<int()> kept;
    // The script calls keep after quit, so this callback is handed over when the state is already
    // going.
    Binder(*lua).Module().Function("quit", [&lua] { lua.reset(); }).Function("keep", [&kept](Delegate<int()> callback) {
        kept = callback;
    });
    const LuaTable globals = lua->Globals();
    const LuaFunction function =
        lua->DoString("return function() quit(); keep(function() return 1 end); return 'done' end")[0].ToFunction();
    // The running function still finishes and returns its value, although its first statement
    // destroyed the state.
    EXPECT_EQ(function(), LuaValues{"done"});

    // From here each handle is dead but usable: the function is false and returns nothing, the
    // table reads nil, and the delegate gives 0 instead of the 1 its script would return.
    EXPECT_FALSE(function);
    EXPECT_TRUE(function().empty());
    EXPECT_TRUE(globals.Get("quit").IsNil());
    EXPECT_EQ(kept(), 0);
    LuaState next;
    // A dead function put into another state must become nil, not whatever that state keeps in the
    // same place.
    next.Globals().Set("old", function);
    EXPECT_TRUE(next.Get("old").IsNil());
}

TEST(LuaState, ReferencesAreReleasedAtTheCollectStep) {
    LuaState lua;
    LuaTable table = lua.NewTable();
    const LuaWeakReference weak(table);
    EXPECT_TRUE(weak.Watches(table));
    EXPECT_FALSE(weak.Watches(lua.NewTable()));
    // Letting go of the handle does not free the table yet. The reference lasts until Collect,
    // which is why the first collectgarbage leaves it alive and the second, after Collect, does
    // not.
    table.Dispose();
    lua.DoString("collectgarbage()");
    EXPECT_TRUE(weak.IsAlive());
    lua.Collect();
    lua.DoString("collectgarbage()");
    EXPECT_FALSE(weak.IsAlive());

    // A C++ object is watched through its shared_ptr and needs no collection: it is gone with the
    // last owner.
    auto object = std::make_shared<Object>();
    const LuaWeakReference weakObject(object);
    EXPECT_TRUE(weakObject.IsAlive());
    object.reset();
    EXPECT_FALSE(weakObject.IsAlive());
}

TEST(LuaState, TheBeatRunsEveryListenerAndThenReportsFailure) {
    LuaState lua;
    lua.Start();
    // The first listener removes itself and the last one in mid-beat, then fails. The middle one
    // must still run, and the removed last one must not, so no x appears in the log.
    lua.DoString(R"(
        log = ''
        local function last() log = log .. 'x' end
        local function once() Runtime.RemoveUpdate(once); Runtime.RemoveUpdate(last); error('bad beat') end
        Runtime.AddUpdate(once)
        Runtime.AddUpdate(function(self, delta) log = log .. self.name .. delta end, {name = 'n'})
        Runtime.AddUpdate(last))");
    EXPECT_THROW(lua.Update(0.5f, 1), LuaException);
    // The failing listener is gone, so this beat passes. The times add up: 0.5 + 0.25 is 0.75
    // scaled, 1 + 1 is 2 unscaled.
    lua.Update(0.25f, 1);
    EXPECT_EQ(Evaluate(lua, "log, Runtime.Time.time, Runtime.Time.unscaledTime"), "n0.5n0.25,0.75,2");
}

TEST(LuaState, CoroutinesWaitForSecondsAndFrames) {
    LuaState lua;
    LogCapture log;
    lua.RegisterCoroutines();
    Binder(lua).Module().Function("host", [](LuaFunction back) { return back().at(0); });
    lua.DoString(R"(
        log = ''
        Runtime.StartCoroutine(function() Runtime.WaitFrames(1); error('bad coroutine') end)
        Runtime.StartCoroutine(function(tag) Runtime.WaitSeconds(1.5); log = log .. tag end, 's')
        Runtime.StartCoroutine(function()
            Runtime.WaitFrames(2)
            -- The host calls back on the coroutine that called it.
            log = log .. host(function() return coroutine.running() and 'co' or 'main' end)
        end)
        Runtime.StartCoroutine(function() Runtime.WaitFrames(1); host(function() Runtime.WaitFrames(1) end) end)
        Runtime.StopCoroutine(Runtime.StartCoroutine(function() Runtime.WaitFrames(1); log = 'stopped' end)))");
    // Each resume is one frame of 0.5 s. The second ends the wait of two frames and adds co; the
    // third reaches 1.5 s and adds s. The stopped coroutine never gets to overwrite the log.
    for (const char* expected : {"", "co", "cos"}) {
        lua.ResumeCoroutines(0.5f);
        EXPECT_EQ(Evaluate(lua, "log"), expected);
    }
    EXPECT_EQ(log.Count("bad coroutine"), 1);
    // A callback cannot wait, and the wait that it began is dropped.
    EXPECT_EQ(log.Count("attempt to yield across C-call boundary"), 1);
    EXPECT_EQ(log.Count("cannot resume"), 0);
    ExpectErrors(lua, {{"Runtime.WaitFrames(1)", "only a coroutine can wait"}});
}

TEST(LuaState, Integers64AreExactAndInterned) {
    LuaState lua;
    // A table finds a userdata or boxed key by identity, so a newly computed equal integer finds
    // this entry only because equal values share one object.
    lua.DoString("int = Runtime.toint64; big = int('9007199254740993'); keyed = {[big] = 'found'}; collectgarbage()");
    // Division and conversion cut towards zero: half of big would end in .5, and -2.9 gives -2.
    // The smallest integer divided by -1 has no positive counterpart in 64 bits and comes back
    // unchanged.
    ExpectValues(lua, {
                          {"big + 1, 1 - big, big * 2, big / 2, big % 10, -big",
                           "9007199254740994,-9007199254740992,18014398509481986,4503599627370496,3,-9007199254740993"},
                          {"keyed[big + 1 - 1], big < big + 1, big <= int(0), 'id' .. big, int(-2.9)",
                           "found,true,false,id9007199254740993,-2"},
                          {"int('-9223372036854775808') / -1, Runtime.int64ToString(big), Runtime.isint64(1)",
                           "-9223372036854775808,9007199254740993,false"},
                      });
    ExpectErrors(lua, {{"return big / 0", "by zero"}, {"int('x')", "not a number"}, {"int(1e30)", "does not fit"}});
}

TEST(LuaState, ValueTypes) {
    LuaState lua;
    // z is set afterwards, making v (1, 2, 2) with magnitude 3; m moves a point by v.
    lua.DoString("v = Vector3.New(1, 2); v.z = 2; m = Matrix4.Compose(v, Quaternion.identity, Vector3.one)");
    // Vectors of different sizes are unequal, a zero vector normalizes to zero, and scaling a
    // colour scales its alpha, which is 1 when left out. Matrix elements count from 0, row first:
    // m13 is the y of the move, and m * m moves twice.
    ExpectValues(
        lua, {
                 {"v + v, 2 * v, v / 2, -v, v.magnitude", "(2, 4, 4),(2, 4, 4),(0.5, 1, 1),(-1, -2, -2),3"},
                 {"v == Vector3.New(1, 2, 2), v == Vector2.New(1, 2), Vector2.zero.normalized", "true,false,(0, 0)"},
                 {"Color.New(1, 0, 0) * 0.5, Quaternion.New(1, 2, 3, 4), Quaternion.New().w",
                  "RGBA(0.5, 0, 0, 0.5),(1, 2, 3, 4),1"},
                 {"Vector3.Distance(Quaternion.Euler(0, 90, 0) * Vector3.forward, Vector3.right) < 1e-5", "true"},
                 {"m.m13, (m * m):TransformPoint(Vector3.zero), Matrix4.New(1, 7).m01", "2,(2, 4, 4),7"},
             });
    ExpectErrors(lua, {{"m:Get(4, 0)", "no element"}, {"return v * 'x'", "invalid arguments"}});
}

}  // namespace
}  // namespace Engine::Script
