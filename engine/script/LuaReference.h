#pragma once

#include <memory>

struct lua_State;

namespace Engine::Script {

class Interpreter;

/// Keeps a Lua table, function or other collectable value alive on behalf of the host.
/// Copies share one slot in the state, which is released at the first collect step after the last copy goes.
/// A reference may outlive its state: it is then false, and using it does nothing.
class LuaReference {
public:
    LuaReference() = default;

    /// Refers to the value at a stack position; nil gives an empty reference.
    LuaReference(lua_State* lua, int index);

    /// False when empty, disposed, or the state is closed.
    explicit operator bool() const { return Owner() != nullptr; }

    /// Lets go of the value. Other copies keep it.
    void Dispose() { m_slot.reset(); }

    /// The address of the Lua value, which tells it from every other live one; null when empty.
    const void* Identity() const;

    bool IsFunction() const;
    bool IsTable() const;

    /// The open state that holds the value, or null.
    Interpreter* Owner() const;

    /// Pushes the value, or nil when it is gone or belongs to another state.
    void Push(lua_State* lua) const;

    bool operator==(const LuaReference& other) const;

private:
    struct Slot;
    std::shared_ptr<const Slot> m_slot;
};

}  // namespace Engine::Script
