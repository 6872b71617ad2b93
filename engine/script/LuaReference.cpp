#include "engine/script/LuaReference.h"

#include "engine/script/runtime/Interpreter.h"

namespace Engine::Script {

struct LuaReference::Slot {
    Slot(lua_State* lua, int index)
        : owner(Interpreter::Of(lua).shared_from_this()),
          identity(lua_topointer(lua, index)),
          type(lua_type(lua, index)) {
        lua_pushvalue(lua, index);
        key = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
    Slot(const Slot&) = delete;
    ~Slot() { owner->ReleaseLater(key); }

    std::shared_ptr<Interpreter> owner;
    const void* identity;
    int type;
    int key;
};

LuaReference::LuaReference(lua_State* lua, int index) {
    if (!lua_isnoneornil(lua, index)) {
        m_slot = std::make_shared<const Slot>(lua, index);
    }
}

const void* LuaReference::Identity() const {
    return m_slot ? m_slot->identity : nullptr;
}

bool LuaReference::IsFunction() const {
    return m_slot && m_slot->type == LUA_TFUNCTION;
}

bool LuaReference::IsTable() const {
    return m_slot && m_slot->type == LUA_TTABLE;
}

Interpreter* LuaReference::Owner() const {
    return m_slot && m_slot->owner->IsOpen() ? m_slot->owner.get() : nullptr;
}

void LuaReference::Push(lua_State* lua) const {
    if (m_slot && m_slot->owner.get() == &Interpreter::Of(lua)) {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, m_slot->key);
    } else {
        lua_pushnil(lua);
    }
}

bool LuaReference::operator==(const LuaReference& other) const {
    if (!m_slot || !other.m_slot) {
        return m_slot == other.m_slot;
    }
    return m_slot->owner == other.m_slot->owner && m_slot->identity == other.m_slot->identity;
}

}  // namespace Engine::Script
