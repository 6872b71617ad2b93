#pragma once

#include <utility>

#include "engine/script/LuaFunction.h"

namespace Engine::Script {

/// A Lua table held by the host. `Get` and `Set` honour metatables, and throw `LuaException` when those raise.
/// Once the state is closed the table reads as empty and ignores writes.
class LuaTable : public LuaReference {
public:
    LuaTable() = default;
    explicit LuaTable(LuaReference table) : LuaReference(std::move(table)) {}

    LuaValue Get(const LuaValue& key) const;
    void Set(const LuaValue& key, const LuaValue& value) const;

    /// The elements from 1 up to the table's length.
    LuaValues Elements() const;
    /// Every key and its value, in no particular order, without asking the metatable.
    std::vector<std::pair<LuaValue, LuaValue>> Entries() const;

    /// `table:name(arguments)`; nothing when the table has no such function.
    std::optional<LuaValues> CallMethod(std::string_view name, LuaArguments arguments = {}) const;
};

}  // namespace Engine::Script
