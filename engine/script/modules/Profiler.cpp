/*
 * Opens the profiler by running its embedded Lua chunk without arguments and leaving the chunk's
 * single result on the stack as the module.
 */
#include "engine/script/modules/Modules.h"
#include "engine/script/runtime/EmbeddedScripts.h"
#include "engine/script/runtime/Libraries.h"
#include "engine/script/runtime/LuaCall.h"

namespace Engine::Script {

int OpenProfiler(lua_State* lua) {
    return Guarded(lua, [lua] {
        PushChunk(lua, EmbeddedText(EmbeddedScripts(), "modules/Profiler.lua"), "profiler");
        lua_call(lua, 0, 1);
        return 1;
    });
}

}  // namespace Engine::Script
