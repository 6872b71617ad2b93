/*
 * Opens the package extension by running its embedded Lua chunk without arguments and leaving the
 * chunk's single result on the stack, nil if it returned nothing.
 */
#include "engine/script/modules/Modules.h"
#include "engine/script/runtime/EmbeddedScripts.h"
#include "engine/script/runtime/Libraries.h"
#include "engine/script/runtime/LuaCall.h"

namespace Engine::Script {

int OpenPackageExtension(lua_State* lua) {
    return Guarded(lua, [lua] {
        PushChunk(lua, EmbeddedText(EmbeddedScripts(), "modules/PackageExtension.lua"), "package_ext");
        lua_call(lua, 0, 1);
        return 1;
    });
}

}  // namespace Engine::Script
