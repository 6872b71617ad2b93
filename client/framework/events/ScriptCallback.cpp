/*
 * Finds the Lua state that a host callback should be tied to.
 */
#include "client/framework/events/ScriptCallback.h"

#include "client/framework/lua/LuaManager.h"
#include "engine/script/runtime/Interpreter.h"

namespace GameFramework::Util {

Engine::Lifetime::Watcher CurrentScripts() {
    const Engine::Handle<LuaManager> manager = LuaManager::Instance();
    // Asks for the state rather than `IsRunning`, so callbacks made while `Main` still runs are
    // tied to it too.
    if (!manager || !manager->MainState()) return {};
    return manager->MainState()->Core().Watch();
}

}  // namespace GameFramework::Util
