#include "engine/script/LuaState.h"

#include "engine/base/Log.h"
#include "engine/script/modules/Modules.h"
#include "engine/script/runtime/Libraries.h"
#include "engine/script/runtime/LuaCall.h"
#include "engine/script/runtime/Stack.h"

namespace Engine::Script {

namespace {

/// Pushes the value at a dotted path, or nil. Only a lookup that needs a metamethod pays for a protected call.
void PushNamed(LuaCall& call, std::string_view path) {
    lua_State* lua = call.Lua();
    int holder = LUA_GLOBALSINDEX;
    for (int type = LUA_TTABLE;; holder = -2) {
        const size_t dot = path.find('.');
        const std::string_view key = path.substr(0, dot);
        const bool isTable = type == LUA_TTABLE;
        lua_pushlstring(lua, key.data(), key.size());
        if (isTable) {
            lua_rawget(lua, holder);
            type = lua_type(lua, -1);
        }
        if (!isTable || (type == LUA_TNIL && luaL_getmetafield(lua, holder, "__index"))) {
            lua_pop(lua, isTable ? 2 : 1);
            lua_pushcfunction(lua, Stack::GetField);
            lua_pushvalue(lua, holder);
            lua_pushlstring(lua, key.data(), key.size());
            call.Run(2, 1);
            type = lua_type(lua, -1);
        }
        if (dot == std::string_view::npos) {
            return;
        }
        if (type != LUA_TTABLE && type != LUA_TUSERDATA) {
            lua_pushnil(lua);
            return;
        }
        path.remove_prefix(dot + 1);
        Stack::Reserve(lua, 0);
    }
}

bool PushFunction(LuaCall& call, std::string_view path) {
    PushNamed(call, path);
    if (lua_isfunction(call.Lua(), -1)) {
        return true;
    }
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
    m_resumeCoroutines = DoString(kCoroutineScript, "Runtime.Coroutines").at(0).ToFunction();
}

void LuaState::ResumeCoroutines(float deltaTime) {
    m_resumeCoroutines(deltaTime);
}

void LuaState::AddSearchPath(std::string_view folder) {
    m_interpreter->Loader().AddSearchPath(folder);
}

void LuaState::Start() {
    m_beat = DoString(kUpdateBeatScript, "Runtime.UpdateBeat").at(0).ToFunction();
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
