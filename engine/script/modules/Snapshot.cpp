/*
 * Opens the snapshot module by running its embedded Lua chunk without arguments and leaving the
 * chunk's single result on the stack.
 */
#include "engine/script/modules/Modules.h"
#include "engine/script/runtime/EmbeddedScripts.h"
#include "engine/script/runtime/Libraries.h"
#include "engine/script/runtime/LuaCall.h"

namespace Engine::Script {

int OpenSnapshot(lua_State* lua) {
    return Guarded(lua, [lua] {
        PushChunk(lua, EmbeddedText(EmbeddedScripts(), "modules/Snapshot.lua"), "snapshot");
        lua_call(lua, 0, 1);
        return 1;
    });
}

}  // namespace Engine::Script
