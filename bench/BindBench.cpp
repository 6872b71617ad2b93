#include <luajit-2.1/lua.hpp>

#include "bench/Comparison.h"
#include "client/bindings/LuaBinder.h"
#include "engine/script/LuaState.h"

// What a login costs the scripts: a fresh state that sees every type, wrap and delegate constructor of the client.
namespace {

void BindEverything(benchmark::State& state) {
    for (auto _ : state) {
        Engine::Script::LuaState lua;
        LuaBinder::Bind(lua);
        benchmark::ClobberMemory();
    }
}

void BareState(benchmark::State& state) {
    for (auto _ : state) {
        lua_State* lua = luaL_newstate();
        luaL_openlibs(lua);
        benchmark::ClobberMemory();
        lua_close(lua);
    }
}

const Bench::Comparison bind("script.bind", 15, BindEverything, BareState);

}  // namespace
