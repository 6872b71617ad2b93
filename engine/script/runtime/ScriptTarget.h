#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "engine/script/LuaTable.h"
#include "engine/script/runtime/TypeDescriptor.h"

namespace Engine::Script {

/// A Lua function, and perhaps the table it gets first, behind one or more delegates.
/// Its references are released at the collect step after the last of those delegates has gone.
struct ScriptTarget {
    LuaFunction function;
    LuaTable self;
    bool withSelf;               ///< with no table, the function then gets nil first
    const Signature* signature;  ///< of the delegate it was first made for
};

/// The live targets of a state, so that a function converted again and again is referenced once.
class ScriptTargetRegistry {
public:
    /// The target of the function at a stack position and, unless `selfIndex` is 0, the table or nil at another.
    /// Throws when that target is already serving a delegate of another signature.
    std::shared_ptr<const ScriptTarget> Obtain(lua_State* lua, int functionIndex, int selfIndex,
                                               const Signature& signature);

    /// Forgets targets that have gone. Cheap to call often: it waits until the registry has doubled.
    void Sweep();

private:
    using Key = std::tuple<const void*, const void*, bool>;

    std::map<Key, std::weak_ptr<const ScriptTarget>> m_targets;
    size_t m_sizeAfterSweep = 0;
};

}  // namespace Engine::Script
