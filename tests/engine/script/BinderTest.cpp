/*
 * Checks how C++ functions, variables, classes, enumerations, collections and delegates appear in
 * Lua. The fixture binds a small Shop module and publishes one shared Lantern as the global lamp.
 * Its tests add functions of their own, run Lua text and compare the results or error messages,
 * often reading the same C++ object from the other side. The last two tests build their own
 * states, since they deal with the order in which paths are opened and with what one state leaves
 * for the next.
 */
#include <map>
#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/script/Binder.h"
#include "engine/script/Collections.h"
#include "engine/script/LuaState.h"
#include "engine/script/ScriptExtensible.h"
#include "engine/script/runtime/ClassRegistry.h"
#include "tests/support/common/LuaChecks.h"

namespace Engine::Script {
namespace {

using namespace Testing;

enum class Fuel { Oil = 1, Gas = 5 };
// Is never bound as an enumeration, to show what becomes of a value whose type has no names.
enum class Unnamed { Seven = 7 };

struct Wick {
    int Trim() { return --length; }
    int length = 3;
};

struct Lamp : Object {
    virtual std::string Kind() const { return "lamp"; }

    float brightness = 1;
    bool lit = false;
    std::string label;
    int64_t serial = 0;
    Fuel fuel = Fuel::Oil;
    Wick wick;
    std::shared_ptr<Lamp> spare;
    std::vector<int> marks;
    Delegate<void(int, const std::string&)> onLit;
    // Static, so a value set by one test stays for the rest of the process; a test must assign it
    // before it counts on it.
    static inline int count = 0;
};

// The second base lets a script hang a table of its own on an object, through SetExtension.
struct Lantern : Lamp, ScriptExtensible {
    Lantern() = default;
    explicit Lantern(float glow) { brightness = glow; }
    std::string Kind() const override { return "lantern"; }
};

// Left unbound on purpose: Lua has to treat it as its nearest bound base, Lantern.
struct StormLantern : Lantern {};
// Has no bound class above it either, so Lua can hold and print it but finds no members.
struct Stranger : Object {};

// Is neither an Object nor held by a shared pointer. Lua learns of its end through the watcher
// that Watch hands out, and drips lies inside it, so a reference to that list is good only as long
// as the candle.
struct Candle {
    Lifetime::Watcher Watch() const { return lifetime.Watch(); }
    Lifetime lifetime;
    std::vector<int> drips{4};
};

// Accepts null, which a bound pointer parameter refuses by default; hence the tests bind it
// through TakesNil.
std::string KindOf(const Lamp* lamp) {
    return lamp ? lamp->Kind() : "none";
}

// The two references are outputs: Lua passes only the value and gets both back as results, so
// split(42) returns 4, 2.
void Split(int value, int& high, int& low) {
    high = value / 10;
    low = value % 10;
}

double Halve(double value) {
    return value / 2;
}

// Together with the next function this makes an overloaded name, from which Overload must pick one
// signature at a time.
std::string Describe(int) {
    return "int";
}

std::string Describe(const std::string&) {
    return "text";
}

class BinderTest : public testing::Test {
protected:
    BinderTest() {
        binder.BeginModule("Shop");
        // Before its base.
        binder.Class<Lantern, Lamp>("Lantern").New(Construct<Lantern>, Construct<Lantern, float>);
        // A Lantern sees all of these through its base, including the static count and the
        // constant KB. A function returning a reference, as for marks, serves as a variable too,
        // and lets Lua change the vector in place.
        binder.Class<Lamp>("Lamp")
            .Function("Kind", &Lamp::Kind)
            .Variable("brightness", &Lamp::brightness)
            .Variable("lit", &Lamp::lit)
            .Variable("label", &Lamp::label)
            .Variable("serial", &Lamp::serial)
            .Variable("fuel", &Lamp::fuel)
            .Variable("wick", &Lamp::wick)
            .Variable("spare", &Lamp::spare)
            .Variable(
                "marks", [](Lamp & lamp) -> auto& { return lamp.marks; })
            .Variable("onLit", &Lamp::onLit)
            .Variable("count", &Lamp::count)
            .Constant("KB", 1024);
        // Opening a module at the path of a bound class adds to that class, so the enumeration
        // ends up as Shop.Lamp.Fuel.
        binder.BeginModule("Lamp");
        binder.Enumeration<Fuel>("Fuel", {{"Oil", Fuel::Oil}, {"Gas", Fuel::Gas}});
        binder.EndModule();
        binder.ValueType<Wick>("Wick").Function("Trim", &Wick::Trim).Variable("length", &Wick::length);
        BindList<int>(binder, "Numbers");
        binder.EndModule();
        // Lua now shares ownership with the fixture's pointer, so the object ends only when both
        // have let go.
        lua.Globals().Set("lamp", lamp);
    }

    // Without a name, Module stands for the global table, so functions added here are called
    // without a prefix.
    ScopeBinder Globals() { return binder.Module(); }

    LuaState lua;
    // Must stay below lua, as members are built in the order of declaration and the binder takes
    // the state at once.
    Binder binder{lua};
    std::shared_ptr<Lantern> lamp = std::make_shared<Lantern>();
};

TEST_F(BinderTest, FunctionsReadLeniently) {
    // The parameter type decides how an argument is read. OrNil and TakesNil let nil through,
    // optional tells a missing argument from an empty text, and Rest collects everything after the
    // declared parameters.
    Globals()
        .Function("int", [](int value) { return value; })
        .Function("text", [](const std::string& value) { return value; })
        .Function("maybe", [](std::optional<std::string> value) { return value; })
        .Function("flag", [](bool value) { return value; })
        .Function("vector", [](const Vector3& value) { return value; })
        .Function("big", [](int64_t value) { return value; })
        .Function("bytes", [](const Bytes& value) { return value; })
        .Function("sum", [](const std::vector<int>& values) { return values.at(0) + values.at(1); })
        .Function("distinct", [](const std::unordered_set<int>& values) { return static_cast<int>(values.size()); })
        .Function("echoSet", [](std::unordered_set<int> values) { return values; })
        .Function("count", [](int, const Rest& rest) { return static_cast<int>(rest.values.size()); })
        .Function("kind", [](OrNil<std::shared_ptr<Lamp>> any) { return any ? any->Kind() : "none"; })
        .Function("light", [](const std::shared_ptr<Lamp>& lamp) { return lamp->Kind(); })
        .Function("snuff", [](Lamp* lamp) { return lamp->Kind(); })
        .Function("kindOf", TakesNil<&KindOf>)
        .Function("split", Split);
    // Numbers are cut towards zero, so -2.9 gives -2, and 0xFFFFFFFF wraps to -1. A missing or
    // unfit argument to int gives 0, and surplus ones are ignored. Rest keeps nils, even the last:
    // count(1, nil, 'x', nil) is 3. Sets drop repeats, so {4, 4, 5, 4} counts 2.
    ExpectValues(
        lua, {
                 {"int(-2.9), int(), int('12'), int({}), int(0xFFFFFFFF), int(1, 2)", "-2,0,12,0,-1,1"},
                 {"text(1.5), text(true), text(), text(Runtime.toint64(7)), maybe(), maybe('')", "1.5,true,,7,nil,"},
                 {"flag(0), flag(), flag(false)", "true,false,false"},
                 {"vector(Vector2.New(1, 2)), vector{z = 3}", "(1, 2, 0),(0, 0, 3)"},
                 {"big(5.9), Runtime.isint64(big(1)), #bytes('a\\0b')", "5,true,3"},
                 {"sum{3, 4}, count(1, nil, 'x', nil), kind(lamp), kind(nil), split(42)", "7,3,lantern,none,4,2"},
                 {"kindOf(lamp), kindOf(), snuff(lamp)", "lantern,none,lantern"},
                 {"distinct{4, 4, 5, 4}, distinct{}, #echoSet{7, 7}, echoSet{7}[1]", "2,0,1,7"},
             });
    // Leniency ends at values with no sensible reading, such as NaN for an integer or a wrong
    // element in an array. sum{1} is read without complaint; there values.at(1) throws, and the
    // C++ exception arrives as a Lua error with the script's place in front.
    ExpectErrors(lua, {
                          {"int(0/0)", "no integer representation"},
                          {"big()", "bad argument #1 to 'big' (int64 expected, got no value)"},
                          {"bytes(nil)", "bad argument #1"},
                          {"sum(nil)", "bad argument #1"},
                          {"distinct(3)", "bad argument #1"},
                          {"distinct{1, 'x'}", "number expected"},
                          {"sum{1, 'x'}", "number expected"},
                          {"sum{1}", "LuaState:1: vector::_M_range_check"},
                          {"vector(lamp)", "Vector3 expected, got Shop.Lantern"},
                          {"kind(Shop.Wick.New())", "Shop.Lamp expected, got Shop.Wick"},
                          {"lamp.Kind(io.stdout)", "Shop.Lamp expected, got userdata"},
                          {"lamp.Kind(newproxy())", "got userdata"},
                          {"lamp.Kind()", "got no value"},
                          // A bare pointer never reaches its function as null.
                          {"light(nil)", "bad argument #1 to 'light' (Shop.Lamp expected, got nil)"},
                          {"snuff()", "bad argument #1 to 'snuff' (Shop.Lamp expected, got no value)"},
                      });
}

// An argument error says which call it is, by the name that the calling line gives it, and which argument: an array's
// wrong element is read from a place of its own on the stack, which is no argument of the call.
TEST_F(BinderTest, ArgumentErrorsNameTheCallAndTheArgument) {
    Globals()
        .Function("sum", [](const std::vector<int>& values) { return static_cast<int>(values.size()); })
        .Function("rows", [](const std::vector<std::vector<int>>& rows) { return static_cast<int>(rows.size()); })
        .Function("tally", [](int count, const std::vector<std::string>& names) { return count + names.size(); });
    // Positions nest from the outside in: in {{1}, {2, true}} the wrong value is element 2 of
    // element 2, while the argument number stays that of the call.
    ExpectErrors(lua, {
                          {"sum{1, 'x'}", "bad argument #1 to 'sum' (element 2: number expected, got string)"},
                          {"sum{1, 2, 0/0}", "bad argument #1 to 'sum' (element 3: "},
                          {"tally(1, {'a', {}})", "bad argument #2 to 'tally' (element 2: string expected, got table)"},
                          {"rows{{1}, {2, true}}", "bad argument #1 to 'rows' (element 2: element 2: number expected"},
                          // A method called with a dot in place of a colon.
                          {"lamp:Kind(1) lamp.Kind()", "bad argument #1 to 'Kind' (Shop.Lamp expected, got no value)"},
                          // Nor has an assignment to a variable.
                          {"lamp.brightness = '1'", "LuaState:1: bad argument #2 (number expected, got string)"},
                          // Called through another function, the call has no name to give.
                          {"error(select(2, pcall(sum, {'x'})), 0)", "bad argument #1 (element 1: number expected"},
                      });
}

// Functions named at compile time are called another way, so every case runs against both forms.
TEST_F(BinderTest, ATextThatConvertsItselfEndsInAnError) {
    // Reading the argument as a string runs __tostring, which calls log with the same table again.
    // A limit must turn that into a Lua error before the stack runs out.
    Globals().Function("log", [](const std::string& text) { return text; });
    ExpectErrors(lua, {{"local t = setmetatable({}, { __tostring = function(self) return log(self) end }) log(t)",
                        "__tostring nests too deep"}});
    // One call inside another is still allowed, so the limit doesn't forbid nesting as such.
    EXPECT_EQ(Evaluate(lua, "log(setmetatable({}, { __tostring = function() return log('inner') end }))"), "inner");
}

TEST_F(BinderTest, FunctionsNamedAtCompileTimeKeepEveryRule) {
    // Here the functions are passed as values at run time. The names must match those of the
    // second library, as both run through the same cases.
    binder.Library("Erased")
        .Function("halve", Halve)
        .Function("kind", &Lamp::Kind)
        .Function("kindOf", TakesNil<&KindOf>)
        .Function("split", Split)
        .Function("describe", Overload<int>(&Describe), Overload<const std::string&>(&Describe));
    // The same five functions as template arguments. A case added to one library belongs in the
    // other too.
    binder.Library("Known")
        .Function<&Halve>("halve")
        .Function<&Lamp::Kind>("kind")
        .Function<TakesNil<&KindOf>>("kindOf")
        .Function<&Split>("split")
        .Function<Overload<int>(&Describe), Overload<const std::string&>(&Describe)>("describe");
    for (const std::string library : {"Erased", "Known"}) {
        SCOPED_TRACE(library);
        // F stands for the library under test, so one set of scripts serves both. Error messages
        // still give the real path, which is why the last case puts the library's name in.
        lua.DoString("F = " + library);
        ExpectValues(lua, {
                              {"F.halve(3), F.halve('5'), F.halve(), F.halve(1, 2)", "1.5,2.5,0,0.5"},
                              {"F.kind(lamp), F.kindOf(), F.kindOf(lamp), F.split(42)", "lantern,none,lantern,4,2"},
                              {"F.describe(1), F.describe('1')", "int,text"},
                          });
        ExpectErrors(lua,
                     {
                         {"F.kind(Shop.Wick.New())", "bad argument #1 to 'kind' (Shop.Lamp expected, got Shop.Wick)"},
                         {"F.kind()", "bad argument #1 to 'kind' (Shop.Lamp expected, got no value)"},
                         {"F.halve(0/0) F.split(0/0)", "no integer representation"},
                         {"F.describe(true)", "invalid arguments to method: " + library + ".describe"},
                     });
    }
}

TEST_F(BinderTest, VariablesAreLiveInheritedAndStrict) {
    // A number is accepted for an enumeration, so 5 becomes Gas, and 9.7 is cut to 9 for the
    // integer field. Setting count through Lantern writes the static that Lamp holds.
    lua.DoString("lamp.brightness = 0.5; lamp.lit = true; lamp.serial = 9.7; lamp.fuel = 5; Shop.Lantern.count = 3");
    EXPECT_EQ(lamp->brightness, 0.5f);
    EXPECT_EQ(lamp->fuel, Fuel::Gas);
    // Changed from C++ to show that Lua reads the variable itself and no copy: 3 becomes 4 under
    // both names.
    ++Lamp::count;
    ExpectValues(lua, {{"Shop.Lamp.count, lamp.count, lamp.serial, Shop.Lantern.KB, lamp.nothing", "4,4,9,1024,nil"}});
    // A pointer field may be emptied.
    lua.DoString("lamp.spare = Shop.Lantern.New(2)");
    EXPECT_EQ(lamp->spare->brightness, 2.0f);
    lua.DoString("lamp.spare = nil");
    EXPECT_FALSE(lamp->spare);
    // Assignments don't convert as calls do: '1' is refused here, though a function would read '5'
    // as a number. Unknown names can be read as nil but not assigned, and a variable of the object
    // can't be reached through the class, which has no object to read from.
    ExpectErrors(lua, {
                          {"lamp.brightness = '1'", "number expected, got string"},
                          {"lamp.lit = 1", "boolean expected"},
                          {"lamp.label = {}", "string expected"},
                          {"Shop.Lamp.KB = 1", "Shop.Lamp.KB is read-only"},
                          {"lamp.colour = 1", "Shop.Lantern has no variable 'colour'"},
                          {"return Shop.Lamp.label", "attempt to index label on a nil value"},
                          {"Shop.Lamp.label = 'x'", "attempt to index label on a nil value"},
                      });
}

TEST_F(BinderTest, OverloadsGoByCountThenTypeInOrder) {
    // The order of the signatures is part of the test. Fuel stands before int, the Lua function
    // before the delegate, and Vector2 before Color, so whenever two of them fit, the earlier one
    // wins.
    binder.Library("Pick").Function(
        "It", [] { return "none"; }, [](Fuel) { return "fuel"; }, [](int) { return "int"; },
        [](LuaFunction) { return "function"; }, [](Delegate<void()>) { return "delegate"; },
        [](const std::vector<std::string>&) { return "array"; }, [](std::string) { return "text"; },
        [](Lamp&, Vector2 at) { return at.x + at.y; }, [](Lamp&, Color tint) { return tint.a; });
    // A number doesn't pass for a Fuel here, so 5 goes on to int, and '5' is taken as text rather
    // than converted. Vector4.New(1, 1, 1, 1) fits Vector2 before Color is tried, hence 1 + 1 = 2.
    // A Color does not fit Vector2 and gives its alpha, 0.5.
    ExpectValues(lua, {
                          {"Pick.It(), Pick.It(Shop.Lamp.Fuel.Gas), Pick.It(5), Pick.It('5')", "none,fuel,int,text"},
                          {"Pick.It(print), Pick.It{'a'}, Pick.It(nil), Pick.It(lamp, Vector2.New(1, 2))",
                           "function,array,text,3"},
                          // A table of fields fits a vector or a colour, and a vector of another size a vector, as
                          // they do where there is one signature.
                          {"Pick.It(lamp, {x = 3, y = 4}), Pick.It(lamp, Color.New(0, 0, 0, 0.5))", "7,0.5"},
                          {"Pick.It(lamp, Vector3.New(3, 4, 5)), Pick.It(lamp, Vector4.New(1, 1, 1, 1))", "7,2"},
                          {"Shop.Lantern.New().brightness, Shop.Lantern.New(4).brightness", "1,4"},
                      });
    // When no signature fits, the message names the method and not an argument, since no single
    // argument is to blame.
    ExpectErrors(lua, {
                          {"Pick.It(true)", "invalid arguments to method: Pick.It"},
                          {"Pick.It(lamp, Quaternion.identity)", "invalid arguments to method: Pick.It"},
                          {"Pick.It(lamp, 'x')", "invalid arguments to method: Pick.It"},
                          {"Shop.Lantern.New('x')", "invalid arguments to ctor method: Shop.Lantern.New"},
                          {"Shop.Numbers.New(1)", "invalid arguments to ctor method: Shop.Numbers.New"},
                      });
}

TEST_F(BinderTest, ObjectsHaveOneUserdataOfTheirNearestBoundClass) {
    // Passing the same object as its base must yield the userdata that Lua has already, or
    // rawequal and table keys would tell the two apart.
    lua.Globals().Set("again", std::shared_ptr<Object>(lamp));
    lua.Globals().Set("storm", std::shared_ptr<Object>(std::make_shared<StormLantern>()));
    lua.Globals().Set("stranger", std::make_shared<Stranger>());
    // The storm lantern shares Lantern's metatable, yet tostring gives its real type. The stranger
    // has no bound class, so reading Kind from it gives nil.
    ExpectValues(
        lua,
        {
            {"rawequal(lamp, again), lamp == storm, getmetatable(storm) == getmetatable(lamp)", "true,false,true"},
            {"storm:Kind(), tostring(storm), tostring(stranger), stranger.Kind", "lantern,StormLantern,Stranger,nil"},
        });
    EXPECT_EQ(lua.Get("again").ToObject().AsShared<Lamp>(), lamp);

    // Drops the fixture's pointer. From here only Lua owns the object, and it has to survive a
    // full collection as long as a global names it.
    const std::weak_ptr<Lantern> watch = std::exchange(lamp, nullptr);
    lua.FullCollect();
    EXPECT_FALSE(watch.expired());
    // Both globals hold the one userdata, so both must go before the collector can release the
    // object.
    lua.DoString("lamp, again = nil");
    lua.FullCollect();
    EXPECT_TRUE(watch.expired());
}

TEST_F(BinderTest, AWatchedObjectAndItsPartsAreSafeOnceGone) {
    auto candle = std::make_unique<Candle>();
    binder.Class<Candle>("Candle").Variable(
        "drips", [](Candle & c) -> auto& { return c.drips; });
    // Captures the unique_ptr itself and not the address in it, so get returns nil after the
    // reset.
    Globals().Function("get", [&candle] { return candle.get(); });
    // Adding through the kept list reaches the candle's own vector, which goes from one element to
    // two.
    lua.DoString("candle = get(); drips = candle.drips; drips:Add(5)");
    EXPECT_EQ(candle->drips.size(), 2u);
    candle.reset();
    // The userdata outlives the candle but behaves as null, and drips, which is only a part of it,
    // must report its end rather than touch freed memory.
    ExpectValues(lua, {{"Runtime.IsNull(candle), tostring(candle), get()", "true,null,nil"}});
    ExpectErrors(lua, {
                          {"return candle.drips", "attempt to index drips on a nil value"},
                          {"drips:Get(0)", "got destroyed Shop.Numbers"},
                      });
}

TEST_F(BinderTest, ValueTypesAreCopiedOutAndChangedInPlace) {
    // Reading lamp.wick makes a copy. Setting it to 9 and trimming gives 8 in the copy, while the
    // lamp keeps its 3 until the copy is assigned back.
    lua.DoString("wick = lamp.wick; wick.length = 9; wick:Trim()");
    EXPECT_EQ(lamp->wick.length, 3);
    lua.DoString("lamp.wick = wick");
    EXPECT_EQ(lamp->wick.length, 8);
    // A value type's New passes over its arguments, so the length is the default 3. An object's
    // constructor would refuse arguments that fit no signature.
    EXPECT_EQ(Evaluate(lua, "Shop.Wick.New(1, 2).length"), "3");
}

TEST_F(BinderTest, EnumerationValuesAreInternedAndNoNumbers) {
    Globals().Function("unnamed", [] { return Unnamed::Seven; });
    lua.DoString("Fuel = Shop.Lamp.Fuel");
    // A value set directly on a table arrives as its plain number, so id shows as 5 where Fuel.Gas
    // shows as Gas.
    lua.Globals().Set("id", Fuel::Gas);
    // IntToEnum cuts 5.5 to 5 and returns the same value that Fuel.Gas holds, which is what makes
    // the comparison true. A number without a name, such as 8, prints as itself, and a value never
    // equals the number behind it.
    ExpectValues(
        lua, {
                 {"lamp.fuel == Fuel.Oil, Fuel.IntToEnum(5.5) == Fuel.Gas, Fuel.Oil == 1, id", "true,true,false,5"},
                 {"tostring(Fuel.Gas), tostring(Fuel.IntToEnum(8)), Fuel.Gas:ToInt(), unnamed():ToInt()", "Gas,8,5,7"},
             });
    // A value of another enumeration is refused even though a plain number would be accepted.
    ExpectErrors(lua, {{"lamp.fuel = unnamed()", "Shop.Lamp.Fuel expected"}, {"Fuel.Oil = 2", "read-only"}});
}

TEST_F(BinderTest, Collections) {
    BindSet<std::set<int>>(binder, "Set");
    BindMap<std::map<int, std::string>>(binder, "Map");
    // The methods count from 0, so Set(0, 6) turns {4, 5} into {6, 5}. ToTable gives a Lua table,
    // which counts from 1.
    lua.DoString(
        "lamp.marks:Add(4); lamp.marks:Add(5); lamp.marks:Set(0, 6); set = Set.New(); map = Map.New(); map:Set(1, "
        "'a')");
    EXPECT_EQ(lamp->marks, (std::vector{6, 5}));
    // Add on a set tells whether the value was new, and a map answers a missing key with nil. A
    // list differs: an index outside it is an error, as the next check shows.
    ExpectValues(lua, {
                          {"lamp.marks.Count, lamp.marks:Get(1), lamp.marks:ToTable()[1]", "2,5,6"},
                          {"set:Add(1), set:Add(1), set:Contains(1), set.Count", "true,false,true,1"},
                          {"map:Get(1), map:Get(2), map:Keys()[1]", "a,nil,1"},
                      });
    ExpectErrors(lua, {{"lamp.marks:Get(2)", "out of range"}, {"lamp.marks:Set(-1, 0)", "out of range"}});
}

TEST_F(BinderTest, AnExtensionTableComesBeforeMethodsButAfterVariables) {
    // Kind is a method, so the table's version replaces it. The label is a variable and stays the
    // lamp's own empty text, which shows as nothing between two commas in the result.
    lamp->SetExtension(lua.DoString("return {Kind = function() return 'mine' end, label = 'hidden'}")[0].ToTable());
    // Without an extension this assignment fails, as an unknown variable does; with one, the table
    // takes the new name.
    lua.DoString("lamp.colour = 'red'");
    EXPECT_EQ(Evaluate(lua, "lamp:Kind(), lamp.label, lamp.colour, lamp.New ~= nil"), "mine,,red,true");
}

TEST_F(BinderTest, FunctionsBecomeDelegatesThatCompareCombineAndOutliveNothing) {
    lua.DoString("log = ''; function a(n, s) log = log .. 'a' .. n .. s end; function b(n) log = log .. 'b' .. n end");
    lua.DoString("lamp.onLit = a");
    const auto first = lamp->onLit;
    lua.DoString("lamp.onLit = a");
    // Two conversions of one Lua function must compare equal, or a script could not remove what it
    // had added.
    EXPECT_TRUE(first == lamp->onLit);

    lua.DoString("lamp.onLit = lamp.onLit + b + a");
    lamp->onLit(1, "x");
    // Takes out the first a of a, b, a. What remains is b, a, and that order shows in the log as
    // b2 and then a2y.
    lua.DoString("lamp.onLit = lamp.onLit - a");
    lamp->onLit(2, "y");
    // The removal must not release the function that the other delegates share.
    lua.DoString("a = nil");
    lua.FullCollect();
    // Lua has no name for the function any more, so only the delegates keep it alive, and first
    // can still call it.
    first(3, "z");
    EXPECT_EQ(Evaluate(lua, "log"), "a1xb1a1xb2a2ya3z");

    int heard = 0;
    lamp->onLit = [&heard](int number, const std::string&) { heard = number; };
    // A delegate made in C++ can be read, extended with a Lua function and written back, and still
    // calls its C++ part.
    lua.DoString("lamp.onLit = lamp.onLit + b");
    lamp->onLit(4, "");
    EXPECT_EQ(heard, 4);

    Globals().Function("other", [](std::function<void()>) {});
    // Delegates with other parameters don't convert. A Lua function is tied to the signature it
    // was first converted to, so b, used for onLit before, can't serve as a function without
    // parameters.
    ExpectErrors(lua, {
                          {"other(lamp.onLit)", "function() expected"},
                          {"other(b)", "already serves as a function(integer, string)"},
                          {"lamp.onLit = 3", "bad argument"},
                      });
    lua.DoString("lamp.onLit = nil");
    EXPECT_FALSE(lamp->onLit);
}

TEST_F(BinderTest, DelegateResultsAndOutputsAreStrict) {
    Delegate<Vector2(int, Fuel&)> callback;
    Globals().Function("set", [&callback](decltype(callback) given) { callback = given; });
    Fuel fuel = Fuel::Oil;
    // The Fuel reference is an output, so the Lua function returns it as a second result after the
    // declared one.
    lua.DoString("set(function(n) return Vector2.New(n, 2), Shop.Lamp.Fuel.Gas end)");
    EXPECT_EQ(callback(1, fuel), Vector2(1, 2));
    EXPECT_EQ(fuel, Fuel::Gas);
    // Leaves out that second result. Calling this must throw, instead of leaving fuel at its old
    // value unnoticed.
    lua.DoString("set(function() return Vector2.zero end)");
    EXPECT_THROW(callback(1, fuel), LuaException);
}

TEST_F(BinderTest, ACallbackOnlyBorrowsWhatItGetsByReference) {
    // The wick lives on the C++ stack for the length of the call. Lua gets a reference to it and
    // no copy, so Trim inside the callback lowers the length returned from 3 to 2.
    Globals().Function("lend", [](Delegate<void(Wick&)> callback) {
        Wick wick;
        callback(wick);
        return wick.length;
    });
    EXPECT_EQ(Evaluate(lua, "lend(function(wick) wick:Trim(); kept = wick end)"), "2");
    // The script kept the reference beyond the call, when the wick is gone. Using it must fail
    // with an error.
    ExpectErrors(lua, {{"kept:Trim()", "got destroyed Shop.Wick"}});
}

TEST_F(BinderTest, TheCatalogueDescribesWhatIsBound) {
    Globals().Function("split", Split);
    const auto tables = Catalogue(lua);
    // Looks a member up by table path and name. Both must exist, as the search results are
    // dereferenced without a test.
    const auto member = [&](std::string_view path, std::string_view name) {
        const auto& members = std::ranges::find(tables, path, &BoundTable::path)->members;
        return *std::ranges::find(members, name, &BoundMember::name);
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(std::ranges::find(tables, "Shop.Lantern", &BoundTable::path)->base, "Shop.Lamp");
    // The object that a method is called on counts as its first parameter, which sets a method
    // apart from a static function.
    EXPECT_EQ(member("Shop.Lamp", "Kind").signatures[0].parameters, Names{"Shop.Lamp"});
    EXPECT_FALSE(member("Shop.Lamp", "Kind").isStatic);
    EXPECT_TRUE(member("Shop.Lamp", "count").isStatic && member("Shop.Lamp", "count").isWritable);
    // Only outputs appear as results: Split itself returns nothing, and its two references make
    // two integers.
    EXPECT_EQ(member("_G", "split").signatures[0].results, (Names{"integer", "integer"}));
}

// What the host does in Lua while a coroutine calls it runs on that coroutine. On the main thread, which waits in the
// coroutine's resume, it broke the coroutine's compiled code once an error followed: the process ended.
TEST_F(BinderTest, TheHostCallsACoroutineBackOnItsOwnThread) {
    // A second state with a main thread of its own. Calls into it from a coroutine of the first
    // must not pick up that coroutine's thread.
    LuaState other;
    Globals()
        // A table is read as a number through a visit to Lua, which then fails.
        .Function("number", [](const LuaValue& value) { return value.ToNumber(); })
        .Function("callThenFail",
                  [](Delegate<void()> callback) {
                      // The callback compares the running coroutine with the one that made the
                      // call and counts a stray if they differ. The throw has to come after it,
                      // since an error following a callback is the case under test. With 300
                      // coroutines of 20 rounds, number fails 6000 times, strays stay 0, and the
                      // other state answers 300 times.
                      callback();
                      throw LuaException("failed after the callback");
                  })
        .Function("otherIsOnItsMainThread",
                  [&other] { return other.DoString("return coroutine.running() == nil")[0].ToBool(); });
    // Hot enough for the trace compiler to take the loops.
    EXPECT_EQ(Evaluate(lua, R"((function()
        jit.on()
        local failures, strays, others = 0, 0, 0
        for i = 1, 300 do
            local co
            co = coroutine.create(function()
                for j = 1, 20 do
                    if not pcall(number, {}) then failures = failures + 1 end
                    pcall(callThenFail, function()
                        if coroutine.running() ~= co then strays = strays + 1 end
                    end)
                end
                others = others + (otherIsOnItsMainThread() and 1 or 0)
            end)
            assert(coroutine.resume(co))
        end
        return jit.status(), failures, strays, others
    end)())"),
              "true,6000,0,300");
}

TEST(BinderPaths, AClassTakesTheEmptyModulesPlaceAtItsPathAndOpensAgainAsAModule) {
    LuaState lua;
    Binder binder(lua);
    binder.BeginModule("Yard");
    // Opened and closed with nothing in it, as happens when a nested path is announced before its
    // class is bound.
    binder.BeginModule("Lamp");
    binder.EndModule();
    binder.Class<Lamp>("Lamp").Function("Kind", &Lamp::Kind);
    // This time the path holds a class. Opening it must keep Kind and the class itself while the
    // enumeration is added beneath.
    binder.BeginModule("Lamp");
    binder.Enumeration<Fuel>("Fuel", {{"Oil", Fuel::Oil}, {"Gas", Fuel::Gas}});
    binder.EndModule();
    binder.EndModule();
    std::vector<std::pair<std::string, BoundTable::Kind>> yard;
    // The catalogue covers the whole state, so the tables at other paths are left out before the
    // comparison.
    for (const BoundTable& table : Catalogue(lua)) {
        if (table.path.starts_with("Yard")) yard.emplace_back(table.path, table.kind);
    }
    // Lamp must appear once and as a class: a second entry would mean that the empty module was
    // still listed.
    EXPECT_EQ(yard, (std::vector<std::pair<std::string, BoundTable::Kind>>{
                        {"Yard", BoundTable::Kind::Module},
                        {"Yard.Lamp", BoundTable::Kind::Class},
                        {"Yard.Lamp.Fuel", BoundTable::Kind::Enumeration}}));
    ExpectValues(lua, {{"Yard.Lamp.Fuel.Gas:ToInt(), type(Yard.Lamp.Kind)", "5,function"}});
}

TEST(BinderSizes, ALaterStateMakesABoundTableAtTheSizeItReachedBefore) {
    // The sizes stay for the process: a path of its own each time the test runs in it.
    static int runs = 0;
    const std::string path = "Sizing" + std::to_string(++runs);
    // The binder is local and ends with the call, while what it bound stays in the state for the
    // scripts that follow.
    const auto bind = [&](LuaState& lua) {
        Binder binder(lua);
        binder.Library(path).Function("A", Halve).Function("B", Halve).Variable("level", [] { return 1; });
    };
    EXPECT_FALSE(ClassRegistry::SizesOf(path));
    {
        LuaState first;
        bind(first);
        // A script adds a third entry beside A and B, so the size to remember is what the table
        // grew to and not only what was bound.
        first.DoString(path + ".C = 3");
    }
    const std::optional<TableSizes> sizes = ClassRegistry::SizesOf(path);
    ASSERT_TRUE(sizes);
    // A, B and C make 3 in the table. The variable level is counted apart, as 1.
    EXPECT_EQ(std::pair(sizes->table, sizes->variables), std::pair(3, 1));
    LuaState second;
    bind(second);
    // Only the sizes carry over: C, which a script set in the first state, is nil here, while all
    // that was bound works as usual.
    ExpectValues(second, {{fmt::format("{0}.A(4), {0}.B(1), {0}.level, {0}.C", path), "2,0.5,1,nil"}});
}

}  // namespace
}  // namespace Engine::Script
