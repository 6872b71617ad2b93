#include "engine/script/runtime/Dispatch.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/script/LuaException.h"
#include "engine/script/ScriptExtensible.h"
#include "engine/script/runtime/Box.h"
#include "engine/script/runtime/LuaCall.h"

namespace Engine::Script::Dispatch {

namespace {

template <class T>
const T& Upvalue(lua_State* lua) {
    return *static_cast<const T*>(lua_touserdata(lua, lua_upvalueindex(1)));
}

void PushClosure(lua_State* lua, lua_CFunction function, const void* upvalue) {
    lua_pushlightuserdata(lua, const_cast<void*>(upvalue));
    lua_pushcclosure(lua, function, 1);
}

// Functions

bool Fits(lua_State* lua, const Signature& signature, bool testTypes) {
    const int count = lua_gettop(lua);
    int index = 0;
    for (const TypeDescriptor* parameter : signature.parameters) {
        if (parameter->kind == TypeKind::Rest) {
            return true;
        }
        if (parameter->kind != TypeKind::Output &&
            (++index > count || (testTypes && !Stack::Accepts(lua, index, *parameter)))) {
            return false;
        }
    }
    return index == count;
}

int Choose(lua_State* lua, const Member& member, std::string_view what) {
    for (const Callable& overload : member.overloads) {
        if (Fits(lua, *overload.signature, member.overloads.size() > 1)) {
            return overload.invoke(lua, overload);
        }
    }
    throw LuaException(fmt::format("invalid arguments to {}: {}.{}", what, member.scope->path, member.name));
}

int CallOnly(lua_State* lua) {
    const auto& callable = Upvalue<Callable>(lua);
    return callable.invoke(lua, callable);
}

int CallOverloaded(lua_State* lua) {
    return Choose(lua, Upvalue<Member>(lua), "method");
}

int CallConstructor(lua_State* lua) {
    return Choose(lua, Upvalue<Member>(lua), "ctor method");
}

// Variables and lookup. The stack holds the object or the scope's table, the key, and for a write the value.

void RequireObject(lua_State* lua, const Member& variable) {
    if (!Stack::TryAddress(lua, 1, *variable.overloads.front().signature->parameters.front())) {
        throw LuaException(fmt::format("attempt to index {} on a nil value", variable.name));
    }
}

int Read(lua_State* lua, const Member& variable) {
    const Callable& getter = variable.overloads.front();
    if (variable.isStatic) {
        // The value is no part of the object that it was reached through.
        lua_settop(lua, 0);
        return getter.invoke(lua, getter);
    }
    try {
        return getter.invoke(lua, getter);
    } catch (const LuaException&) {
        RequireObject(lua, variable);
        throw;
    }
}

int Write(lua_State* lua, const Member& variable) {
    if (!variable.setter.invoke) {
        throw LuaException(fmt::format("{}.{} is read-only", variable.scope->path, variable.name));
    }
    lua_settop(lua, 3);
    lua_remove(lua, 2);
    if (variable.isStatic) {
        lua_remove(lua, 1);
    } else {
        RequireObject(lua, variable);
    }
    variable.setter.invoke(lua, variable.setter);
    return 0;
}

/// Pushes what the key stands for in a table of the registry, if anything.
bool PushEntry(lua_State* lua, int table) {
    if (table == LUA_NOREF) {
        return false;
    }
    lua_rawgeti(lua, LUA_REGISTRYINDEX, table);
    lua_pushvalue(lua, 2);
    lua_rawget(lua, -2);
    if (lua_isnil(lua, -1)) {
        lua_pop(lua, 2);
        return false;
    }
    return true;
}

/// Looks the key up in a scope and its bases. Returns a variable, or else pushes the function or nil.
const Member* Find(lua_State* lua, const Scope& scope) {
    for (const Scope* link = &scope; link; link = link->base) {
        if (PushEntry(lua, link->table)) {
            return nullptr;
        }
        if (PushEntry(lua, link->variables)) {
            return static_cast<const Member*>(lua_touserdata(lua, -1));
        }
    }
    lua_pushnil(lua);
    return nullptr;
}

/// The same for an instance, through the cache of variables that is the closure's second upvalue.
const Member* FindInInstance(lua_State* lua) {
    lua_pushvalue(lua, 2);
    lua_rawget(lua, lua_upvalueindex(2));
    if (const void* cached = lua_touserdata(lua, -1)) {
        return static_cast<const Member*>(cached);
    }
    const Member* variable = Find(lua, Upvalue<Scope>(lua));
    if (variable) {
        lua_pushvalue(lua, 2);
        lua_pushvalue(lua, -2);
        lua_rawset(lua, lua_upvalueindex(2));
    }
    return variable;
}

bool PushExtension(lua_State* lua) {
    const ObjectBox* box = ObjectBox::At(lua, 1);
    if (!box || !box->extensible || !box->reference || !box->extensible->Extension()) {
        return false;
    }
    box->extensible->Extension().Push(lua);
    return true;
}

/// Every enumeration's values have this, whether or not scripts can name the enumeration.
int ToInt(lua_State* lua) {
    lua_pushnumber(lua, Stack::ReadNumber(lua, 1, Strictness::Lenient));
    return 1;
}

int IndexInstance(lua_State* lua) {
    if (const Member* variable = FindInInstance(lua)) {
        return Read(lua, *variable);
    }
    if (PushExtension(lua)) {
        lua_pushvalue(lua, 2);
        lua_gettable(lua, -2);
        if (lua_isnil(lua, -1)) {
            lua_pop(lua, 2);
        }
    } else if (lua_isnil(lua, -1) && IntegerBox::At(lua, 1) &&
               Stack::ReadText(lua, 2, Strictness::Lenient) == "ToInt") {
        lua_pushcfunction(lua, ToInt);
    }
    return 1;
}

int AssignInInstance(lua_State* lua) {
    if (const Member* variable = FindInInstance(lua)) {
        return Write(lua, *variable);
    }
    if (!PushExtension(lua)) {
        throw LuaException(fmt::format("{} has no variable '{}'", Upvalue<Scope>(lua).path,
                                       Stack::ReadText(lua, 2, Strictness::Lenient)));
    }
    lua_pushvalue(lua, 2);
    lua_pushvalue(lua, 3);
    lua_settable(lua, -3);
    return 0;
}

int IndexScope(lua_State* lua) {
    const Member* variable = Find(lua, Upvalue<Scope>(lua));
    return variable ? Read(lua, *variable) : 1;
}

int AssignInScope(lua_State* lua) {
    if (const Member* variable = Find(lua, Upvalue<Scope>(lua))) {
        return Write(lua, *variable);
    }
    lua_settop(lua, 3);
    luaL_checktype(lua, 1, LUA_TTABLE);
    lua_rawset(lua, 1);
    return 0;
}

// What every instance can do

int Finalise(lua_State* lua) {
    if (ObjectBox* box = ObjectBox::At(lua, 1)) {
        // Emptied rather than destroyed: another finaliser may still reach the box.
        const ObjectReference reference = std::exchange(box->reference, {});
        if (reference.Owner()) {
            Interpreter::Of(lua).DropLater(reference.Owner());
        }
    }
    return 0;
}

/// The name of an enumeration value's member, or else its number.
std::string NameOf(lua_State* lua, const Scope& scope, const IntegerBox& box) {
    for (const Member& member : scope.members) {
        if (member.kind == BoundMember::Kind::Constant) {
            member.overloads.front().invoke(lua, member.overloads.front());
            const bool same = lua_touserdata(lua, -1) == &box;
            lua_pop(lua, 1);
            if (same) {
                return std::string(member.name);
            }
        }
    }
    return std::to_string(box.value);
}

int ToText(lua_State* lua) {
    const auto& scope = Upvalue<Scope>(lua);
    const ObjectBox* object = ObjectBox::At(lua, 1);
    const IntegerBox* integer = IntegerBox::At(lua, 1);
    const std::string text = object    ? object->reference.Describe()
                             : integer ? NameOf(lua, scope, *integer)
                                       : scope.path;
    lua_pushlstring(lua, text.data(), text.size());
    return 1;
}

void SetAccessor(lua_State* lua, const char* event, lua_CFunction function, Scope& scope) {
    lua_pushlightuserdata(lua, &scope);
    lua_newtable(lua);
    lua_pushcclosure(lua, function, 2);
    lua_setfield(lua, -2, event);
}

void MakeMetatable(lua_State* lua, Scope& scope) {
    // __index, __newindex, __tostring and __metatable, and room for __eq or __gc.
    lua_createtable(lua, 0, 5);
    SetAccessor(lua, "__index", Guard<IndexInstance>, scope);
    SetAccessor(lua, "__newindex", Guard<AssignInInstance>, scope);
    PushClosure(lua, Guard<ToText>, &scope);
    lua_setfield(lua, -2, "__tostring");
    // Scripts that ask for an instance's metatable see its class instead, so that none can store a finalizer of its
    // own here: raised into the collector, its error would leave it from inside compiled code, whose unwinding
    // crashes the process.
    if (scope.IsRegistered()) {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, scope.table);
    } else {
        lua_pushboolean(lua, false);
    }
    lua_setfield(lua, -2, "__metatable");
    scope.metatable = luaL_ref(lua, LUA_REGISTRYINDEX);
}

}  // namespace

void PushFunction(lua_State* lua, const Member& member) {
    if (member.overloads.size() == 1) {
        const Callable& only = member.overloads.front();
        const bool direct = only.direct && only.strictness == Strictness::Lenient;
        PushClosure(lua, direct ? only.direct : Guard<CallOnly>, &only);
    } else {
        PushClosure(lua, Guard<CallOverloaded>, &member);
    }
}

void PushConstructor(lua_State* lua, const Member& member) {
    PushClosure(lua, Guard<CallConstructor>, &member);
}

void PushScopeMetatable(lua_State* lua, const Scope& scope) {
    lua_createtable(lua, 0, 2);
    PushClosure(lua, Guard<IndexScope>, &scope);
    lua_setfield(lua, -2, "__index");
    PushClosure(lua, Guard<AssignInScope>, &scope);
    lua_setfield(lua, -2, "__newindex");
}

void PushMetatable(lua_State* lua, Scope& scope, bool finalised) {
    if (scope.metatable == LUA_NOREF) {
        MakeMetatable(lua, scope);
    }
    lua_rawgeti(lua, LUA_REGISTRYINDEX, scope.metatable);
    if (finalised && !std::exchange(scope.hasFinaliser, true)) {
        lua_pushcfunction(lua, Finalise);
        lua_setfield(lua, -2, "__gc");
    }
}

}  // namespace Engine::Script::Dispatch
