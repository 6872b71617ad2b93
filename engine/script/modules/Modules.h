#pragma once

#include <luajit-2.1/lua.hpp>

#include "engine/script/LuaState.h"

namespace Engine::Script {

struct ModuleEntry {
    const char* name;
    lua_CFunction open;
};

ModuleEntry FindModule(NativeModule module);

// Each leaves its module's table on the stack. docs/scripting.md describes what they hold.
int OpenProtobuf(lua_State* lua);
int OpenProtobufExtension(lua_State* lua);
int OpenProfiler(lua_State* lua);
int OpenSnapshot(lua_State* lua);
int OpenPackageExtension(lua_State* lua);
/// The pattern library, with the depth of its patterns bounded.
int OpenBoundedLpeg(lua_State* lua);

}  // namespace Engine::Script
