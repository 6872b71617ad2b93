#include "client/platform/orbitkit/OrbitkitCallAndroid.h"

#include "client/framework/boot/Debug.h"
#include "engine/system/Device.h"

namespace OrbitkitV4 {

namespace Native = Engine::Native;

OrbitkitCallAndroid::OrbitkitCallAndroid() {
    if (!Engine::Device::IsAndroid()) return;
    try {
        curActivity = Native::New("com.vt.engine.VtSDK");
    } catch (const Native::Error&) {
        Debug::Log("This package has no platform SDK");
    }
}

Native::Value OrbitkitCallAndroid::Call(const char* method, const Native::Values& arguments, Native::Value withoutSdk) {
    return curActivity.IsNull() ? withoutSdk : curActivity.CallStatic(method, arguments);
}

void OrbitkitCallAndroid::Invoke(const std::string& module, const std::string& function, const std::string& params) {
    Call("invoke", {module, function, params});
}

int OrbitkitCallAndroid::InvokeInt(const std::string& module, const std::string& function, const std::string& params) {
    return Call("invokeInt", {module, function, params}, 0).AsInt();
}

bool OrbitkitCallAndroid::InvokeBool(const std::string& module, const std::string& function,
                                     const std::string& params) {
    return Call("invokeBool", {module, function, params}, false).AsBool();
}

float OrbitkitCallAndroid::InvokeFloat(const std::string& module, const std::string& function,
                                       const std::string& params) {
    return Call("invokeFloat", {module, function, params}, 0).AsFloat();
}

std::string OrbitkitCallAndroid::InvokeString(const std::string& module, const std::string& function,
                                              const std::string& params) {
    return Call("invokeString", {module, function, params}).AsString();
}

}  // namespace OrbitkitV4
