/*
 * Maps each native module to the name scripts know it by and the function that opens it.
 * FindModule only hands out the pair and opens nothing itself. The modules written in Lua share
 * OpenScript, which runs an embedded chunk and leaves its result for the caller, while the others
 * point straight at C openers.
 */
#include "engine/script/modules/Modules.h"

#include "engine/script/runtime/EmbeddedScripts.h"
#include "engine/script/runtime/Libraries.h"
#include "engine/script/runtime/LuaCall.h"

extern "C" {
// Declared by hand, with C linkage so that the linker finds the unmangled symbols.
int luaopen_cjson(lua_State* lua);
int luaopen_cjson_safe(lua_State* lua);
}

namespace Engine::Script {

namespace {

/// A module written in Lua, which the program carries: its chunk's result is the module.
int OpenScript(lua_State* lua, std::string_view path, std::string_view chunkName) {
    return Guarded(lua, [=] {
        PushChunk(lua, EmbeddedText(EmbeddedScripts(), path), chunkName);
        // Asking for exactly one result keeps the returned count true: a chunk that returns
        // nothing yields nil, and extra results are dropped.
        lua_call(lua, 0, 1);
        return 1;
    });
}

}  // namespace

int OpenProfiler(lua_State* lua) {
    return OpenScript(lua, "modules/Profiler.lua", "profiler");
}

int OpenSnapshot(lua_State* lua) {
    return OpenScript(lua, "modules/Snapshot.lua", "snapshot");
}

int OpenPackageExtension(lua_State* lua) {
    return OpenScript(lua, "modules/PackageExtension.lua", "package_ext");
}

// The names are string literals, so the entry may be kept for as long as the program runs. A value
// without a case reaches the throw after the switch.
ModuleEntry FindModule(NativeModule module) {
    switch (module) {
        case NativeModule::Protobuf:
            return {"protobuf_c", OpenProtobuf};
        case NativeModule::ProtobufExtension:
            return {"protobuf_c_ext", OpenProtobufExtension};
        case NativeModule::Lpeg:
            return {"lpeg", OpenBoundedLpeg};
        case NativeModule::Profiler:
            return {"profiler", OpenProfiler};
        case NativeModule::Snapshot:
            return {"snapshot", OpenSnapshot};
        case NativeModule::PackageExtension:
            return {"package_ext", OpenPackageExtension};
        case NativeModule::Json:
            return {"cjson", luaopen_cjson};
        case NativeModule::SafeJson:
            return {"cjson.safe", luaopen_cjson_safe};
    }
    throw LuaException("no such native module");
}

}  // namespace Engine::Script
