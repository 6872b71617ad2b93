#include "engine/script/LuaFunction.h"

#include "engine/script/runtime/LuaCall.h"

namespace Engine::Script {

LuaValues LuaFunction::Call(LuaArguments arguments) const {
    LuaCall call(Owner());
    if (!call) {
        return {};
    }
    Push(call.Lua());
    return call.RunWith(arguments);
}

}  // namespace Engine::Script
