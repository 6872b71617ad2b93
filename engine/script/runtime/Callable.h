#pragma once

#include <cstddef>

#include "engine/script/runtime/Stack.h"

namespace Engine::Script {

/// A host function with its type erased: `invoke` reads the arguments from position 1, calls what `target` holds,
/// pushes the results and returns their count. It throws on failure.
struct Callable {
    using Invoker = int (*)(lua_State*, const Callable&);

    Invoker invoke = nullptr;
    /// The same as a Lua function whose first upvalue is this callable, for a name without overloads.
    lua_CFunction direct = nullptr;
    const Signature* signature = nullptr;
    Strictness strictness = Strictness::Lenient;
    alignas(void*) std::byte target[3 * sizeof(void*)] = {};
};

}  // namespace Engine::Script
