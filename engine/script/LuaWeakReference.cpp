/*
 * Files a watched value under one of three forms: a weak object reference, a plain copy, or a key
 * into the state's table of weak values. Liveness and comparison consult the form that was filled,
 * and only the table form has to enter the Lua state.
 */
#include "engine/script/LuaWeakReference.h"

#include "engine/script/runtime/LuaCall.h"

namespace Engine::Script {

/// An entry of the state's table of weak values. Keys are never reused, so an entry needs no release.
struct LuaWeakReference::Slot {
    std::weak_ptr<Interpreter> owner;
    double key;
    const void* identity;
};

LuaWeakReference::LuaWeakReference(const LuaValue& value) {
    if (const auto* object = value.As<ObjectReference>()) {
        m_object = WeakObjectReference(*object);
        return;
    }
    const auto* reference = value.As<LuaReference>();
    if (!reference) {
        m_plain = value;
        return;
    }
    Interpreter* owner = reference->Owner();
    // Without a usable state no slot is made, and since the other two members stay empty too, the
    // reference counts as dead from the start.
    if (LuaCall call(owner); call) {
        lua_State* lua = call.Lua();
        m_slot =
            std::make_shared<const Slot>(Slot{owner->weak_from_this(), owner->NextWeakKey(), reference->Identity()});
        PushFixed(lua, Fixed::WeakValues);
        lua_pushnumber(lua, m_slot->key);
        reference->Push(lua);
        lua_rawset(lua, -3);
    }
}

bool LuaWeakReference::IsAlive() const {
    if (!m_slot) {
        return !m_plain.IsNil() || m_object.IsAlive();
    }
    LuaCall call(m_slot->owner.lock().get());
    if (!call) {
        return false;
    }
    PushFixed(call.Lua(), Fixed::WeakValues);
    lua_pushnumber(call.Lua(), m_slot->key);
    lua_rawget(call.Lua(), -2);
    return !lua_isnil(call.Lua(), -1);
}

bool LuaWeakReference::Watches(const LuaValue& value) const {
    if (const auto* object = value.As<ObjectReference>()) {
        return m_object.Watches(*object);
    }
    if (const auto* reference = value.As<LuaReference>()) {
        // Equal identities are not enough: the weak entry must still hold a value, or the match is
        // with something already collected.
        return m_slot && *reference && m_slot->identity == reference->Identity() && IsAlive();
    }
    return !value.IsNil() && m_plain == value;
}

}  // namespace Engine::Script
