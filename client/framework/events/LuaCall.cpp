/*
 * Passes calls on to the Lua manager.
 */
#include "client/framework/events/LuaCall.h"

#include "client/framework/lua/LuaManager.h"

namespace GameFramework::Util {

Engine::Script::LuaValues CallMethodWith(std::string_view function, Engine::Script::LuaArguments arguments) {
    // Still false while `Main` runs, since `InitStart` sets the flag last, so calls made from
    // there return nothing.
    if (!LuaManager::IsRunning()) return {};
    return LuaManager::Instance()->CallFunction(function, arguments);
}

}  // namespace GameFramework::Util
