#include "client/platform/sdk/SDKCallBack.h"

#include <nlohmann/json.hpp>

#include "client/framework/boot/Debug.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/platform/orbitkit/OrbitkitConstants.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/ui/login/LoginView.h"
#include "engine/system/Application.h"

namespace GameFramework::Agent {

using namespace OrbitkitV4;
using Tool::LuaHelper::EventTracking;

namespace {

/// Login codes after which the SDK carries on by itself.
constexpr int kSilentLoginCodes[] = {-11609, -10105};
constexpr int kPhoneAuthenticated = 2;
constexpr int kPhoneNotAuthenticated = 0;

/// One answer of the platform module. Each reading throws when its member is missing.
struct Answer {
    int Code() const { return AsInt(json.at("code")); }
    bool Succeeded() const { return Code() == OrbitkitConstants::SUCCESS; }
    std::string Msg() const { return AsText(json.at("msg")); }
    const Json& Data() const { return json.at("data"); }

    const std::string& text;
    const Json& json;
};

/// Data that is no object might be the ticket itself, or hold it in a nested text.
std::string WithoutTicket(Json data) {
    if (data.is_object()) data.erase("osdk_ticket");
    const std::string text = WriteJson(data);
    return Engine::Text::Contains(text, "osdk_ticket") ? "" : text;
}

void OnLogin(const Answer& answer) {
    if (std::ranges::count(kSilentLoginCodes, answer.Code())) return;
    const Json data = answer.json.value("data", Json());
    const auto ticket = answer.Succeeded() ? LoginTicket::Read(data) : std::nullopt;
    if (ticket) {
        EventTracking(EventTrackingEnum::UserLoginSuccessful, "User login successful", "1",
                      "SDK渠道登录成功" + WithoutTicket(data));
        return SDKPlatform::Instance().OnOrbitkitLoginSuccess(*ticket);
    }
    EventTracking(EventTrackingEnum::UserLoginFailed, "User login failed", "0",
                  "SDK渠道登录失败" + WithoutTicket(data));
    SDKPlatform::Instance().OnOrbitkitLoginError();
    LoginView::Instance().OnSetOrbitkitLoginState(true);
}

void OnOrderId(const Answer& answer) {
    if (answer.Succeeded()) return SDKPlatform::Instance().OnOrbitkitOrderIdSuccess(WriteJson(answer.Data()));
    Debug::Log("get orderId failed :" + answer.Msg());
    SDKPlatform::Instance().OnOrbitkitOrderIdError(answer.Msg());
}

void OnPay(const Answer& answer) {
    if (!answer.Succeeded()) return SDKPlatform::Instance().OnOrbitkitPayError();
    SDKPlatform::Instance().OnOrbitkitPaySuccess();
    Util::RaiseLuaEvent(LuaEventConst::PAY_CALLBACK, answer.text);
}

void OnExit(const Answer& answer) {
    if (!answer.Succeeded()) return SDKPlatform::Instance().OnOrbitkitExitError();
    SDKPlatform::Instance().OnOrbitkitExitSuccess();
    Engine::Application::Quit();
}

void OnProducts(const Answer& answer) {
    if (answer.Succeeded()) return SDKAgent::Instance().OnOrbitkitGetProductsInfoSuccess(WriteJson(answer.Data()));
    Debug::Log("get ProductsInfo failed :" + answer.Msg());
    SDKAgent::Instance().OnOrbitkitGetProductsInfoFailure(answer.Msg());
}

void OnAutheInfo(const Answer& answer) {
    if (!answer.Succeeded()) {
        Debug::Log("get autheInfoJson failed :" + answer.Msg());
        return SDKAgent::Instance().OnGetPhoneAutheInfoCallBack(false);
    }
    if (AsInt(answer.Data().at("data").at("bind_phone")) == 1) SDKAgent::Instance().OnGetPhoneAutheInfoCallBack(true);
}

void OnAuthenticationView(const Answer& answer) {
    if (!answer.Succeeded()) {
        Debug::Log("get showAuthennticationView failed :" + answer.Msg());
        return SDKAgent::Instance().OnAuthePhoneInfoCallBack(false);
    }
    const int outcome = AsInt(answer.Data());
    if (outcome == kPhoneAuthenticated || outcome == kPhoneNotAuthenticated) {
        SDKAgent::Instance().OnAuthePhoneInfoCallBack(outcome == kPhoneAuthenticated);
    }
}

void OnPlatform(const std::string& function, const Answer& answer) {
    using namespace OrbitkitPlatform;
    SDKPlatform& platform = SDKPlatform::Instance();
    if (function == FUNC_INIT) {
        return answer.Succeeded() ? platform.OnOrbitkitInitSuccess(answer.Msg())
                                  : platform.OnOrbitkitInitError(answer.Msg());
    }
    if (function == FUNC_LOGIN) return OnLogin(answer);
    if (function == FUNC_LOGOUT) {
        return answer.Succeeded() ? platform.OnOrbitkitLogoutSuccess() : platform.OnOrbitkitLogoutError();
    }
    if (function == FUNC_PAY_ORDER_ID) return OnOrderId(answer);
    if (function == FUNC_PAY) return OnPay(answer);
    if (function == FUNC_EXIT) return OnExit(answer);
    if (function == "getProductsInfoJson") return OnProducts(answer);
    if (function == "autheInfoJson") return OnAutheInfo(answer);
    if (function == "showAuthennticationView") return OnAuthenticationView(answer);
    if (function == FUNC_OTHER_FUNCTION) return Debug::Log("otherFunction");
    if (function == "accountInfo" || function == FUNC_GUEST_UPGRADE) {
        SDKAgent::Instance().OnBindCallBack(MODULE_NAME, function, answer.text);
    }
}

}  // namespace

void SDKCallBack::OnCallBack(const std::string& moduleName, const std::string& funcName, const std::string& result) {
    Debug::LogFormat("SDKCallBack moduleName:{0} funcName:{1}", moduleName, funcName);
    Util::RaiseLuaEvent(LuaEventConst::SDK_FUNCTION_CALLBACK, moduleName, funcName, result);
    const Json json = ParseJson(result);

    SDKAgent& agent = SDKAgent::Instance();
    if (moduleName == OrbitkitPlatform::MODULE_NAME) return OnPlatform(funcName, {result, json});
    if (moduleName == "h5sdk") return agent.OnH5CallBack(moduleName, funcName, result);
    if (moduleName == "mobsharesdk") return agent.OnShareCallBack(moduleName, funcName, result);
    if (moduleName == OrbitkitTools::MODULE_NAME)
        return SDKPlatform::Instance().OnUtilCallBack(moduleName, funcName, result);
    if (moduleName == "mobpushsdk") return agent.OnPushCallBack(moduleName, funcName, result);
    if (moduleName == "social") return agent.OnCafeCallBack(moduleName, funcName, result);
    if (moduleName == "xsdk") return agent.OnXSDKCallBack(moduleName, funcName, result);
    if (moduleName == "risk") return agent.OnRiskCallBack(moduleName, funcName, result);
}

void SDKCallBack::OnException(int code, const std::string& msg) {
    Debug::LogFormat("SDKCallBack OnException code:{0}, msg:{1}", code, msg);
}

}  // namespace GameFramework::Agent
