#pragma once

#include "engine/script/LuaTable.h"

namespace Engine::Script {

/// A second base for an `Object` that scripts may extend with a table. Whatever a script reads from the object that
/// is no bound variable is looked up in the table first, and whatever else it assigns goes there.
/// The table usually refers back to the object, so the object must drop it when it is disposed.
class ScriptExtensible {
public:
    const LuaTable& Extension() const { return m_extension; }
    void SetExtension(LuaTable table) { m_extension = std::move(table); }

protected:
    ~ScriptExtensible() = default;

private:
    LuaTable m_extension;
};

}  // namespace Engine::Script
