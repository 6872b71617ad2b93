#include "client/platform/orbitkit/Orbitkit.h"

#include "client/platform/orbitkit/OrbitkitCallAndroid.h"
#include "client/platform/orbitkit/OrbitkitConstants.h"

namespace OrbitkitV4 {
namespace {

OrbitkitCallAndroid& Bridge() {
    return OrbitkitCallAndroid::getInstance();
}

std::string ParamsText(const Json& params) {
    return params.is_null() ? "" : WriteJson(params);
}

}  // namespace

void Orbitkit::Init(const std::string& objectName, std::shared_ptr<ICallBackManager> callback) {
    if (!callbackImp) callbackImp = std::move(callback);
    try {
        Bridge().SetHostObject(objectName);
        m_isInitialized = true;
    } catch (const std::exception& error) {
        if (callbackImp) callbackImp->OnException(ErrorCode::INIT_FAILED, error.what());
    }
}

void Orbitkit::InitPayCallBack(std::shared_ptr<ICallBackManager> callback) {
    if (!payCallBackImp) payCallBackImp = std::move(callback);
}

void Orbitkit::Invoke(const std::string& module, const std::string& function, const Json& params) {
    Bridge().Invoke(module, function, ParamsText(params));
}

int Orbitkit::InvokeInt(const std::string& module, const std::string& function, const Json& params) {
    return Bridge().InvokeInt(module, function, ParamsText(params));
}

bool Orbitkit::InvokeBool(const std::string& module, const std::string& function, const Json& params) {
    return Bridge().InvokeBool(module, function, ParamsText(params));
}

float Orbitkit::InvokeFloat(const std::string& module, const std::string& function, const Json& params) {
    return Bridge().InvokeFloat(module, function, ParamsText(params));
}

std::string Orbitkit::InvokeString(const std::string& module, const std::string& function, const Json& params) {
    return Bridge().InvokeString(module, function, ParamsText(params));
}

void Orbitkit::OpenLog(bool show) {
    Bridge().OpenLog(show);
}

void Orbitkit::ForbidMoudle(const std::string& module) {
    Bridge().ForbidMoudle(module);
}

}  // namespace OrbitkitV4
