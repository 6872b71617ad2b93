#include "engine/script/runtime/Libraries.h"

#include <algorithm>
#include <clocale>
#include <mutex>
#include <string>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaFileUtils.h"
#include "engine/script/runtime/LuaCall.h"
#include "engine/script/runtime/Stack.h"

namespace Engine::Script {

namespace {

bool TryPushScriptFile(lua_State* lua, std::string_view fileName) {
    const auto bytes = Interpreter::Of(lua).Loader().ReadFile(fileName);
    if (bytes) {
        PushChunk(lua, AsText(*bytes),
                  fileName.ends_with(".lua") ? std::string(fileName) : fmt::format("{}.lua", fileName));
    }
    return bytes.has_value();
}

int SearchModule(lua_State* lua) {
    std::string name(Stack::ReadText(lua, 1, Strictness::Strict));
    std::ranges::replace(name, '.', '/');
    if (!TryPushScriptFile(lua, name)) {
        lua_pushstring(lua, Interpreter::Of(lua).Loader().FindFileError(name).c_str());
    }
    return 1;
}

int DoFile(lua_State* lua) {
    lua_settop(lua, 1);
    PushScriptFile(lua, Stack::ReadText(lua, 1, Strictness::Strict));
    lua_call(lua, 0, LUA_MULTRET);
    return lua_gettop(lua) - 1;
}

int LoadFile(lua_State* lua) {
    try {
        PushScriptFile(lua, Stack::ReadText(lua, 1, Strictness::Strict));
        return 1;
    } catch (const LuaException& failure) {
        lua_pushnil(lua);
        lua_pushstring(lua, failure.what());
        return 2;
    }
}

int Print(lua_State* lua) {
    std::string line;
    for (int index = 1, count = lua_gettop(lua); index <= count; ++index) {
        line += index > 1 ? "\t" : "";
        line += lua_isnil(lua, index) ? "nil" : Stack::ReadText(lua, index, Strictness::Lenient);
    }
    Log::Info(line);
    return 0;
}

/// Leaves `package.preload` and our loader as the only places that `require` looks.
void InstallSearcher(lua_State* lua) {
    lua_getglobal(lua, "package");
    lua_newtable(lua);
    lua_getfield(lua, -2, "loaders");
    lua_rawgeti(lua, -1, 1);
    lua_rawseti(lua, -3, 1);
    lua_pop(lua, 1);
    lua_pushcfunction(lua, Guard<SearchModule>);
    lua_rawseti(lua, -2, 2);
    lua_setfield(lua, -2, "loaders");

    // The foreign function interface is no part of Lua 5.1, and would hand scripts raw memory.
    lua_getfield(lua, -1, "preload");
    lua_pushnil(lua);
    lua_setfield(lua, -2, "ffi");
    lua_pop(lua, 2);
}

int ReportFinalizerError(lua_State* lua) {
    Log::Error("A finalizer failed: {}", Stack::ReadText(lua, 1, Strictness::Lenient));
    return 0;
}

/// An error raised by a finalizer leaves the collector from whatever step ran it, even one inside compiled code, whose
/// unwinding then crashes the process. So the finalizers that scripts can give, those of proxies, run under a
/// protected call that logs their errors: a proxy's metatable is seen through a stand-in that wraps what is stored as
/// its "__gc". Metatables of other userdata are the host's own, and scripts can neither replace nor reach them.
constexpr std::string_view kGuardFinalizers = R"lua(
local report, makeProxy, setDebugMetatable = ...
local function Guarded(finalizer)
    if finalizer == nil then return nil end
    return function(object)
        local ok, message = pcall(finalizer, object)
        if not ok then report(message) end
    end
end
function newproxy(with)
    local proxy = makeProxy(with)
    if with ~= true then return proxy end
    local meta = getmetatable(proxy)
    meta.__metatable = setmetatable({}, {
        __index = meta,
        __newindex = function(_, key, value)
            rawset(meta, key, key == '__gc' and Guarded(value) or value)
        end,
    })
    return proxy
end
if setDebugMetatable then
    function debug.setmetatable(object, meta)
        if type(object) == 'userdata' then error('the metatable of a userdata cannot be changed', 2) end
        return setDebugMetatable(object, meta)
    end
end
)lua";

int AppendBytecode(lua_State*, const void* bytes, size_t size, void* bytecode) {
    static_cast<std::string*>(bytecode)->append(static_cast<const char*>(bytes), size);
    return 0;
}

/// The guard's chunk, compiled once in the process: parsing it was a good part of opening a state's libraries. Its
/// bytecode keeps the chunk's name and lines.
void PushGuardChunk(lua_State* lua) {
    static std::mutex guard;
    static std::string bytecode;
    const std::lock_guard lock(guard);
    if (!bytecode.empty()) {
        if (luaL_loadbuffer(lua, bytecode.data(), bytecode.size(), "finalizers") != 0) {
            throw LuaException(lua_tostring(lua, -1));
        }
        return;
    }
    PushChunk(lua, kGuardFinalizers, "finalizers");
    std::string dumped;
    if (lua_dump(lua, AppendBytecode, &dumped) == 0) bytecode = std::move(dumped);
}

/// `os.setlocale`, except that numbers keep the "C" form: the JSON module, the host's own conversions and every other
/// thread read and write a full stop whatever locale a script takes for its dates and letters. The answer is that of
/// the request as made, so a script tells success from failure as it always did.
int SetLocale(lua_State* lua) {
    static constexpr const char* kNames[] = {"all", "collate", "ctype", "monetary", "numeric", "time", nullptr};
    static constexpr int kCategories[] = {LC_ALL, LC_COLLATE, LC_CTYPE, LC_MONETARY, LC_NUMERIC, LC_TIME};
    const char* name = luaL_optstring(lua, 1, nullptr);
    const int category = kCategories[luaL_checkoption(lua, 2, "all", kNames)];
    const char* answer = std::setlocale(category, name);
    if (answer) {
        lua_pushstring(lua, answer);
    } else {
        lua_pushnil(lua);
    }
    if (name) std::setlocale(LC_NUMERIC, "C");
    return 1;
}

void GuardFinalizers(lua_State* lua) {
    PushGuardChunk(lua);
    lua_pushcfunction(lua, Guard<ReportFinalizerError>);
    lua_getglobal(lua, "newproxy");
    lua_getglobal(lua, "debug");
    if (lua_istable(lua, -1)) {
        lua_getfield(lua, -1, "setmetatable");
        lua_remove(lua, -2);
    }
    lua_call(lua, 3, 0);
}

// The interpreter's own `math.random` starts alike in every process; each state starts where the run's seed says.
void SeedRandomNumbers(lua_State* lua) {
    lua_getglobal(lua, "math");
    lua_getfield(lua, -1, "randomseed");
    lua_pushnumber(lua, static_cast<double>(Random::SequenceStart()));
    lua_call(lua, 1, 0);
    lua_pop(lua, 1);
}

}  // namespace

void OpenStandardLibraries(lua_State* lua) {
    luaL_openlibs(lua);
    SeedRandomNumbers(lua);
    InstallSearcher(lua);
    GuardFinalizers(lua);
    lua_register(lua, "dofile", Guard<DoFile>);
    lua_register(lua, "loadfile", Guard<LoadFile>);
    lua_register(lua, "print", Guard<Print>);
    lua_getglobal(lua, "os");
    lua_pushcfunction(lua, SetLocale);
    lua_setfield(lua, -2, "setlocale");
    lua_pop(lua, 1);
}

void PushChunk(lua_State* lua, std::string_view source, std::string_view chunkName) {
    if (luaL_loadbuffer(lua, source.data(), source.size(), fmt::format("@{}", chunkName).c_str()) != 0) {
        throw LuaException(lua_tostring(lua, -1));
    }
}

void PushScriptFile(lua_State* lua, std::string_view fileName) {
    if (!TryPushScriptFile(lua, fileName)) {
        throw LuaException(
            fmt::format("cannot open {}:{}", fileName, Interpreter::Of(lua).Loader().FindFileError(fileName)));
    }
}

}  // namespace Engine::Script
