#pragma once

#include <string>

#include "client/framework/boot/Singleton.h"
#include "engine/system/Native.h"

namespace OrbitkitV4 {

/// Turns calls into static calls of the SDK's Java class. Where there is none, on every platform but Android and in
/// a build without the SDK, they do nothing and answer 0, false or the empty text.
class OrbitkitCallAndroid : public GameFramework::Singleton<OrbitkitCallAndroid> {
public:
    /// The message in which the SDK sends its answers.
    static constexpr const char* methodName = "CallBack";

    OrbitkitCallAndroid();
    static OrbitkitCallAndroid& getInstance() { return Instance(); }

    void SetHostObject(const std::string& objectName) { Call("setHostObject", {objectName, methodName}); }
    void SetReceiveCallBack() { Call("setReceiveCallBack", {}); }
    void OpenLog(bool show) { Call("openLog", {show}); }
    void ForbidMoudle(const std::string& module) { Call("forbidMoudle", {module}); }

    /// `params` is a JSON object's text, or empty.
    void Invoke(const std::string& module, const std::string& function, const std::string& params);
    int InvokeInt(const std::string& module, const std::string& function, const std::string& params);
    bool InvokeBool(const std::string& module, const std::string& function, const std::string& params);
    float InvokeFloat(const std::string& module, const std::string& function, const std::string& params);
    std::string InvokeString(const std::string& module, const std::string& function, const std::string& params);

private:
    Engine::Native::Value Call(const char* method, const Engine::Native::Values& arguments,
                               Engine::Native::Value withoutSdk = {});

    Engine::Native::Value curActivity;
};

/// The iOS SDK has no operations: there too, calls go to the Android bridge and come to nothing.
class OrbitkitCallIOS : public GameFramework::Singleton<OrbitkitCallIOS> {
public:
    static OrbitkitCallIOS& getInstance() { return Instance(); }
};

}  // namespace OrbitkitV4
