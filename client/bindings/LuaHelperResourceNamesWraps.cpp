/*
 * Gives scripts the lookups from a resource to its full path, name and bundle name, along with the
 * bundle mode query and the setting of unload speeds for the interface.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/framework/scriptapi/LuaHelperResourceNames.h"

namespace {

using namespace GameFramework::Tool;

const LuaHelperTheme kTheme([](ScopeBinder helper) {
    helper.Function("GetResourceFullPath", &LuaHelper::GetResourceFullPath)
        .Function("GetResourceName", &LuaHelper::GetResourceName)
        .Function("GetResourceBundleName", &LuaHelper::GetResourceBundleName)
        .Function("is_AbMode", &LuaHelper::is_AbMode)
        .Function("UIRegisterUnloadSpeed", &LuaHelper::UIRegisterUnloadSpeed);
});

}  // namespace
