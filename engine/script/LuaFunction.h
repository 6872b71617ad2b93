#pragma once

#include <utility>

#include "engine/script/LuaValue.h"

namespace Engine::Script {

/// A Lua function held by the host. Safe to keep in a timer or a tween: once the state is closed, calls do nothing.
class LuaFunction : public LuaReference {
public:
    LuaFunction() = default;
    explicit LuaFunction(LuaReference function) : LuaReference(std::move(function)) {}

    /// Runs the function on the main Lua thread and returns all its results. A script error throws `LuaException`.
    LuaValues Call(LuaArguments arguments = {}) const;

    template <class... Arguments>
    LuaValues operator()(const Arguments&... arguments) const {
        return Call({LuaValue(arguments)...});
    }
};

}  // namespace Engine::Script
