/*
 * Measures the cost of crossing between C++ and Lua, through the engine's binder and through the
 * bare C API. Bound and ByHand each set up their own Lua state with the same globals, Maths.Add
 * and lamp, and load the same script. The runners then call into it: Calls and Gets loop a
 * thousand times inside Lua, so that the crossing from Lua to C++ outweighs the outer call, while
 * the callout pair times a single call from C++ into a Lua table's function.
 */
#include <luajit-2.1/lua.hpp>

#include "bench/Comparison.h"
#include "engine/script/Binder.h"
#include "engine/script/LuaState.h"

// The references are what one would write by hand against the Lua C API, with its type checks.
namespace {

using namespace Engine::Script;

// Calls and Gets copy their global into a local first, which keeps the global lookup out of the
// loop.
constexpr const char* kScripts = R"(
    function Calls() local add, sum = Maths.Add, 0; for i = 1, 1000 do sum = add(sum, i) end; return sum end
    function Gets() local lamp, sum = lamp, 0; for i = 1, 1000 do sum = sum + lamp.brightness end; return sum end
    GameEvent = {OnEvent = function(id, amount, text) total = id + amount + #text end})";

struct Lamp : Engine::Object {
    float brightness = 1;
};
// Adds nothing, so reading brightness on a lantern has to reach a member registered for its base.
struct Lantern : Lamp {};

// Kept out of line so that both sides pay for a real call.
[[gnu::noinline]] double Add(double a, double b) {
    return a + b;
}

struct Bound {
    Bound() {
        Binder binder(lua);
        binder.Library("Maths").Function<&Add>("Add");
        binder.Class<Lamp>("Lamp").Variable("brightness", &Lamp::brightness);
        binder.Class<Lantern, Lamp>("Lantern");
        lua.Globals().Set("lamp", std::make_shared<Lantern>());
        lua.DoString(kScripts);
    }

    LuaState lua;
};

int AddByHand(lua_State* lua) {
    lua_pushnumber(lua, Add(luaL_checknumber(lua, 1), luaL_checknumber(lua, 2)));
    return 1;
}

int IndexByHand(lua_State* lua) {
    // The userdata holds a pointer to the lantern, not the lantern itself, hence the double
    // indirection.
    const Lantern* lantern = *static_cast<Lantern**>(luaL_checkudata(lua, 1, "Lantern"));
    if (std::string_view(luaL_checkstring(lua, 2)) != "brightness") return 0;
    lua_pushnumber(lua, lantern->brightness);
    return 1;
}

int Traceback(lua_State* lua) {
    // Level 1 starts the trace at the function that failed, leaving out this handler.
    luaL_traceback(lua, lua, lua_tostring(lua, 1), 1);
    return 1;
}

struct ByHand {
    ByHand() {
        luaL_openlibs(lua);
        lua_newtable(lua);
        lua_pushcfunction(lua, AddByHand);
        lua_setfield(lua, -2, "Add");
        lua_setglobal(lua, "Maths");
        *static_cast<Lantern**>(lua_newuserdata(lua, sizeof(Lantern*))) = &lantern;
        // The metatable's name must match the one IndexByHand checks for.
        luaL_newmetatable(lua, "Lantern");
        lua_pushcfunction(lua, IndexByHand);
        lua_setfield(lua, -2, "__index");
        lua_setmetatable(lua, -2);
        lua_setglobal(lua, "lamp");
        if (luaL_dostring(lua, kScripts)) std::abort();
        // The handler stays at the bottom of the stack.
        lua_pushcfunction(lua, Traceback);
    }
    ~ByHand() { lua_close(lua); }

    // Lua holds only a raw pointer to this, so it has to live as long as the state does.
    Lantern lantern;
    lua_State* lua = luaL_newstate();
};

void RunBound(benchmark::State& state, const char* function) {
    Bound bound;
    for (auto _ : state) bound.lua.Call(function);
}

void RunByHand(benchmark::State& state, const char* function) {
    ByHand hand;
    for (auto _ : state) {
        lua_getglobal(hand.lua, function);
        // Asks for no results, so the stack is back to the handler alone, at index 1, after each
        // round.
        if (lua_pcall(hand.lua, 0, 0, 1) != 0) std::abort();
    }
}

void CallOut(benchmark::State& state) {
    Bound bound;
    for (auto _ : state) bound.lua.Call("GameEvent.OnEvent", {4, 0.5, "castle"});
}

void CallOutByHand(benchmark::State& state) {
    ByHand hand;
    lua_State* lua = hand.lua;
    std::string_view name = "GameEvent.OnEvent";
    for (auto _ : state) {
        // Hides the name's value from the compiler, so that the search for the dot is done each
        // round.
        benchmark::DoNotOptimize(name);
        const size_t dot = name.find('.');
        lua_pushlstring(lua, name.data(), dot);
        lua_gettable(lua, LUA_GLOBALSINDEX);
        if (!lua_istable(lua, -1)) std::abort();
        // The dot is at 9 in a name of 17 characters, which leaves 17 - 9 - 1 = 7 for the field.
        lua_pushlstring(lua, name.data() + dot + 1, name.size() - dot - 1);
        lua_gettable(lua, -2);
        if (!lua_isfunction(lua, -1)) std::abort();
        lua_pushinteger(lua, 4);
        lua_pushnumber(lua, 0.5);
        lua_pushstring(lua, "castle");
        if (lua_pcall(lua, 3, LUA_MULTRET, 1) != 0) std::abort();
        // Drops the GameEvent table and whatever the call returned, keeping the handler.
        lua_settop(lua, 1);
    }
}

const Bench::Comparison call(
    "script.call", 1.2, [](benchmark::State& state) { RunBound(state, "Calls"); },
    [](benchmark::State& state) { RunByHand(state, "Calls"); });
const Bench::Comparison getter(
    "script.getter", 1.5, [](benchmark::State& state) { RunBound(state, "Gets"); },
    [](benchmark::State& state) { RunByHand(state, "Gets"); });
const Bench::Comparison callout("script.callout", 1.3, CallOut, CallOutByHand);

}  // namespace
