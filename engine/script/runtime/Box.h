#pragma once

#include <cstdint>
#include <typeinfo>

#include <luajit-2.1/lua.hpp>

#include "engine/script/ObjectReference.h"
#include "engine/script/runtime/TypeDescriptor.h"

namespace Engine::Script {

class ScriptExtensible;

/// The head of every userdata that the runtime makes.
struct Box {
    enum class Kind : uint64_t { Value, Integer, Object };

    /// The box at a stack position, or null for any other value.
    static Box* At(lua_State* lua, int index) {
        auto* box = static_cast<Box*>(lua_touserdata(lua, index));
        return box && lua_objlen(lua, index) >= sizeof(Box) && box->seal == kSeal ? box : nullptr;
    }

    /// The record that follows the head of a box of kind `Value`.
    void* Payload() { return this + 1; }

    /// Tells our userdata from that of other libraries. Random, so that a script cannot forge it.
    static const uint64_t kSeal;

    uint64_t seal;
    Kind kind;
    const std::type_info* type;
};

/// A 64-bit integer (its type is `int64_t`) or an enumeration value. Interned, so equal ones are the same Lua value.
struct IntegerBox : Box {
    static IntegerBox* At(lua_State* lua, int index) {
        Box* box = Box::At(lua, index);
        return box && box->kind == Kind::Integer ? static_cast<IntegerBox*>(box) : nullptr;
    }

    int64_t value;
};

/// The one userdata of a host object.
struct ObjectBox : Box {
    static ObjectBox* At(lua_State* lua, int index) {
        Box* box = Box::At(lua, index);
        return box && box->kind == Kind::Object ? static_cast<ObjectBox*>(box) : nullptr;
    }

    /// The address of the object as that type, or null when it is of another. The object must still exist.
    void* CastTo(const TypeDescriptor& wanted) {
        return wanted.type == lastCastType ? lastCastAddress : CastAndRemember(wanted);
    }
    void* CastAndRemember(const TypeDescriptor& wanted);

    ObjectReference reference;
    ScriptExtensible* extensible = nullptr;
    const std::type_info* lastCastType = nullptr;
    void* lastCastAddress = nullptr;
};

}  // namespace Engine::Script
