#include "engine/script/modules/Modules.h"

extern "C" {
int luaopen_cjson(lua_State* lua);
int luaopen_cjson_safe(lua_State* lua);
}

namespace Engine::Script {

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
