/*
 * Passes each call to a static method of `kHelperClass` and reads the reply as the type the caller
 * expects. Methods are named by strings, so a name that no longer matches the Java side shows only
 * when the call runs.
 */
#include "client/platform/device/AndroidPlugin.h"

#include "engine/system/Native.h"

namespace GameFramework::AndroidPlugin {

using Engine::Native::CallStatic;

bool IsAssetExists(const std::string& path) {
    return CallStatic(kHelperClass, "isAssetExists", {path}).AsBool();
}

std::string GetAssetString(const std::string& path) {
    return CallStatic(kHelperClass, "getAssetString", {path}).AsString();
}

Engine::Bytes GetAssetBytes(const std::string& path) {
    return CallStatic(kHelperClass, "getAssetBytes", {path}).AsBytes();
}

bool CheckSelfPermission(const std::string& permission) {
    return CallStatic(kHelperClass, "CheckSelfPermission", {permission}).AsBool();
}

bool RequestPermissions(const std::string& permission, int requestCode) {
    return CallStatic(kHelperClass, "RequestPermissions", {permission, requestCode}).AsBool();
}

}  // namespace GameFramework::AndroidPlugin
