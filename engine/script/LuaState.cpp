#include "engine/script/LuaState.h"

#include "engine/base/Log.h"
#include "engine/script/modules/Modules.h"
#include "engine/script/runtime/EmbeddedScripts.h"
#include "engine/script/runtime/Libraries.h"
#include "engine/script/runtime/LuaCall.h"
#include "engine/script/runtime/Stack.h"

namespace Engine::Script {

namespace {

/// Pushes a field, whose name is in the registry under `key`, and returns its type.
/// Only a lookup that needs a metamethod pays for a protected call.
int PushField(LuaCall& call, int holder, int holderType, int key) {
    lua_State* lua = call.Lua();
    lua_rawgeti(lua, LUA_REGISTRYINDEX, key);
    if (holderType == LUA_TTABLE) {
        lua_rawget(lua, holder);
        const int type = lua_type(lua, -1);
        if (type != LUA_TNIL || !lua_getmetatable(lua, holder)) return type;
        lua_pop(lua, 1);
    }
    lua_pop(lua, 1);
    if (holderType != LUA_TTABLE && holderType != LUA_TUSERDATA) {
        lua_pushnil(lua);
        return LUA_TNIL;
    }
    lua_pushcfunction(lua, Stack::GetField);
    lua_pushvalue(lua, holder);
    lua_rawgeti(lua, LUA_REGISTRYINDEX, key);
    call.Run(2, 1);
    return lua_type(lua, -1);
}

/// Pushes each value along a dotted path from the globals, and returns the type of the last.
int PushNamed(LuaCall& call, std::string_view path) {
    int holder = LUA_GLOBALSINDEX;
    int type = LUA_TTABLE;
    for (const int key : call.Owner().Names().PartsOf(call.Lua(), path)) {
        type = PushField(call, holder, type, key);
        holder = -2;
    }
    return type;
}

bool PushFunction(LuaCall& call, std::string_view path) {
    if (PushNamed(call, path) == LUA_TFUNCTION) return true;
    Log::Warning("Lua function {} not found", path);
    return false;
}

int CollectGarbage(lua_State* lua) {
    lua_gc(lua, LUA_GCCOLLECT, 0);
    return 0;
}

}  // namespace

LuaState::LuaState(std::shared_ptr<LuaFileUtils> loader) : m_interpreter(Interpreter::Create(std::move(loader))) {
    OpenStandardLibraries(m_interpreter->Lua());
    OpenRuntimeTypes(*this);
}

LuaState::~LuaState() {
    m_interpreter->Close();
}

void LuaState::OpenLibrary(NativeModule module) {
    const ModuleEntry entry = FindModule(module);
    LuaCall call(m_interpreter.get());
    lua_State* lua = call.Lua();
    lua_getfield(lua, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushcfunction(lua, entry.open);
    call.Run(0, 1);
    lua_setfield(lua, -2, entry.name);
}

void LuaState::RegisterCoroutines() {
    m_resumeCoroutines =
        DoString(EmbeddedText(EmbeddedScripts(), "runtime/Coroutines.lua"), "Runtime.Coroutines").at(0).ToFunction();
}

void LuaState::ResumeCoroutines(float deltaTime) {
    m_resumeCoroutines(deltaTime);
}

void LuaState::AddSearchPath(std::string_view folder) {
    m_interpreter->Loader().AddSearchPath(folder);
}

void LuaState::Start() {
    m_beat =
        DoString(EmbeddedText(EmbeddedScripts(), "runtime/UpdateBeat.lua"), "Runtime.UpdateBeat").at(0).ToFunction();
}

LuaValues LuaState::DoFile(std::string_view fileName) {
    LuaCall call(m_interpreter.get());
    PushScriptFile(call.Lua(), fileName);
    return call.RunWith({});
}

LuaValues LuaState::DoString(std::string_view source, std::string_view chunkName) {
    LuaCall call(m_interpreter.get());
    PushChunk(call.Lua(), source, chunkName);
    return call.RunWith({});
}

LuaValue LuaState::Get(std::string_view dottedName) {
    LuaCall call(m_interpreter.get());
    PushNamed(call, dottedName);
    return Stack::ReadValue(call.Lua(), lua_gettop(call.Lua()));
}

LuaFunction LuaState::GetFunction(std::string_view dottedName) {
    LuaCall call(m_interpreter.get());
    return PushFunction(call, dottedName) ? LuaFunction(LuaReference(call.Lua(), -1)) : LuaFunction();
}

std::optional<LuaValues> LuaState::Call(std::string_view dottedName, LuaArguments arguments) {
    LuaCall call(m_interpreter.get());
    if (!PushFunction(call, dottedName)) {
        return std::nullopt;
    }
    return call.RunWith(arguments);
}

LuaTable LuaState::Globals() {
    return LuaTable(LuaReference(m_interpreter->Lua(), LUA_GLOBALSINDEX));
}

LuaTable LuaState::NewTable() {
    LuaCall call(m_interpreter.get());
    lua_newtable(call.Lua());
    return LuaTable(LuaReference(call.Lua(), -1));
}

void LuaState::Update(float deltaTime, float unscaledDeltaTime) {
    m_beat(deltaTime, unscaledDeltaTime);
}

void LuaState::Collect() {
    LuaCall call(m_interpreter.get());
    m_interpreter->Collect();
}

void LuaState::FullCollect() {
    Interpreter& interpreter = *m_interpreter;
    LuaCall call(&interpreter);
    interpreter.Collect();
    // Finalisers written in Lua may raise.
    lua_pushcfunction(call.Lua(), CollectGarbage);
    call.Run(0, 0);
    interpreter.Collect();
}

}  // namespace Engine::Script
