/*
 * Shares one target among the delegates made from the same function and table. The registry refers
 * to targets weakly, so it keeps none alive: `Obtain` returns the live one or makes it anew, and
 * `Sweep` drops entries whose targets have gone.
 */
#include "engine/script/runtime/ScriptTarget.h"

#include <fmt/format.h>

#include "engine/script/LuaException.h"
#include "engine/script/runtime/ClassRegistry.h"
#include "engine/script/runtime/Interpreter.h"

namespace Engine::Script {

std::shared_ptr<const ScriptTarget> ScriptTargetRegistry::Obtain(lua_State* lua, int functionIndex, int selfIndex,
                                                                 const Signature& signature) {
    const bool withSelf = selfIndex != 0;
    // The flag is part of the key because no table and a nil table both give a null address.
    auto& entry =
        m_targets[{lua_topointer(lua, functionIndex), withSelf ? lua_topointer(lua, selfIndex) : nullptr, withSelf}];
    auto target = entry.lock();
    if (!target) {
        entry = target = std::make_shared<const ScriptTarget>(
            ScriptTarget{LuaFunction({lua, functionIndex}), withSelf ? LuaTable({lua, selfIndex}) : LuaTable(),
                         withSelf, &signature});
    } else if (!LookAlike(*target->signature, signature)) {
        const ClassRegistry& classes = Interpreter::Of(lua).Classes();
        throw LuaException(fmt::format("the function already serves as a {} and cannot also be a {}",
                                       classes.NameOf(*target->signature), classes.NameOf(signature)));
    }
    return target;
}

void ScriptTargetRegistry::Sweep() {
    // With 100 entries left by the last sweep, the next pass waits for 201.
    if (m_targets.size() > 2 * m_sizeAfterSweep) {
        std::erase_if(m_targets, [](const auto& entry) { return entry.second.expired(); });
        m_sizeAfterSweep = m_targets.size();
    }
}

}  // namespace Engine::Script
