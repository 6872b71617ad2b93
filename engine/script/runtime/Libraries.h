#pragma once

#include <string_view>

struct lua_State;

// What every state starts with.
namespace Engine::Script {

class Binder;
class LuaState;

/// Lua's own libraries, with `print` going to the log and every script file read through the state's loader.
void OpenStandardLibraries(lua_State* lua);

/// The table `Runtime`, 64-bit integers, delegates and the value types.
void OpenRuntimeTypes(LuaState& state);
void BindValueTypes(Binder& lua);

/// Push a compiled chunk, or throw `LuaException`.
void PushChunk(lua_State* lua, std::string_view source, std::string_view chunkName);
void PushScriptFile(lua_State* lua, std::string_view fileName);

}  // namespace Engine::Script
