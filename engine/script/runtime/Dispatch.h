#pragma once

#include "engine/script/runtime/Scope.h"

/// The Lua functions through which scripts reach bound members.
namespace Engine::Script::Dispatch {

/// Pushes the function that runs a member: at once when it has a single signature, else by choosing an overload.
void PushFunction(lua_State* lua, const Member& member);

/// Pushes the function that runs "New".
void PushConstructor(lua_State* lua, const Member& member);

/// Pushes the metatable that gives a scope's own table its static variables and its base's members.
void PushScopeMetatable(lua_State* lua, const Scope& scope);

/// Pushes the metatable of a scope's instances, making it on first use. Only boxes that hold an object need finalising.
void PushMetatable(lua_State* lua, Scope& scope, bool finalised = false);

}  // namespace Engine::Script::Dispatch
