#include "client/platform/orbitkit/AndroidCallOrbitkit.h"

#include "client/platform/orbitkit/Orbitkit.h"
#include "client/platform/orbitkit/OrbitkitCallAndroid.h"
#include "client/platform/orbitkit/OrbitkitConstants.h"

namespace OrbitkitV4::Classes {

void AndroidCallOrbitkit::CallBack(const std::string& answer) {
    try {
        Deliver(answer);
    } catch (const std::exception& error) {
        if (const auto handler = Orbitkit::getInstance().callbackImp)
            handler->OnException(ErrorCode::NOT_INIT, error.what());
    }
}

void AndroidCallOrbitkit::Deliver(const std::string& answer) {
    const Json message = ParseJson(answer);
    const std::string module = AsText(message.at("modulename")), function = AsText(message.at("methodname"));
    const bool isPlatform = module == OrbitkitPlatform::MODULE_NAME;

    const Orbitkit& facade = Orbitkit::getInstance();
    std::shared_ptr<ICallBackManager> handler = facade.callbackImp;
    if (isPlatform && function == OrbitkitPlatform::FUNC_INIT) {
        if (isReceiveCallBack) return OrbitkitCallAndroid::getInstance().SetReceiveCallBack();
        isReceiveCallBack = handler != nullptr;
    } else if (isPlatform && function == OrbitkitPlatform::FUNC_PAY && facade.payCallBackImp) {
        handler = facade.payCallBackImp;
    }
    if (handler) handler->OnCallBack(module, function, AsText(message.at("result")));
}

}  // namespace OrbitkitV4::Classes
