#pragma once

#include <string_view>

#include "client/framework/events/LuaEventConst.h"
#include "client/framework/events/LuaNotification.h"
#include "engine/base/Log.h"
#include "engine/script/LuaValue.h"

/// Calls into the scripts. They may be made at any time: while no Lua state is ready they do nothing. A script error
/// is thrown, and the script may call back into anything, so don't hold an iterator across one.
namespace GameFramework::Util {

Engine::Script::LuaValues CallMethodWith(std::string_view function, Engine::Script::LuaArguments arguments);

/// Calls a global function by its dotted name. There are no results without a state, or when the name is missing,
/// which is logged.
template <class... Args>
Engine::Script::LuaValues CallMethod(std::string_view function, const Args&... args) {
    return CallMethodWith(function, {Engine::Script::LuaValue(args)...});
}

/// Calls "GameEvent.OnEvent". `event` is a `LuaEventConst`, or for a few events a name.
template <class Id, class... Args>
void RaiseLuaEvent(const Id& event, const Args&... args) {
    CallMethod(LuaNotification::luaEventDispatcher, event, args...);
}

/// Raises the event on behalf of a step that must go on whatever the scripts do: what a handler throws is logged and
/// goes no further. False when it threw.
template <class Id, class... Args>
bool TellScripts(const Id& event, const Args&... args) {
    return Engine::Log::Guard([&] { RaiseLuaEvent(event, args...); });
}

}  // namespace GameFramework::Util
