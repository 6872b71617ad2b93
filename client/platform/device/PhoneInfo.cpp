#include "client/platform/device/PhoneInfo.h"

#include "client/framework/boot/Debug.h"
#include "client/platform/device/DeviceInfo.h"
#include "client/platform/sdk/Session.h"
#include "engine/system/Device.h"

namespace GameFramework::PhoneInfo {

using namespace Engine;
using Agent::Session::IsSdkMode;

namespace {

struct Question {
    std::string_view method;
    std::string_view label = {};  ///< Under which the answer is logged, if it is.
    std::string_view fallback = "null";
    bool takesActivity = true;
};

std::string Ask(const Question& question) {
    if (!IsSdkMode()) return {};
    // Only Android has the class; to miss it elsewhere is no failure.
    if (!Device::IsAndroid()) return std::string(question.fallback);
    try {
        const Native::Value tool = Native::CallStatic(DeviceInfo::kToolClass, "getInstance");
        if (tool.IsNull()) return std::string(question.fallback);
        Native::Values arguments;
        if (question.takesActivity) arguments.push_back(DeviceInfo::SdkActivity());
        std::string answer = tool.Call(question.method, arguments).AsString();
        if (!question.label.empty()) Debug::Log(std::string(question.label) + answer);
        return answer;
    } catch (const Native::Error& error) {
        if (Debug::Enabled()) Debug::LogException(error);
        return std::string(question.fallback);
    }
}

}  // namespace

std::string GetIDFA() {
    return {};
}

std::string GetSimNetworkState() {
    if (IsSdkMode() && Device::NetworkReachability() != Reachability::CarrierData) return "WIFI";
    return Ask({.method = "GetSimNetworkState", .fallback = "WIFI"});
}

std::string GetSimOperator() {
    return Ask({.method = "GetSimOperator", .fallback = "0000000"});
}

std::string GetCountryZipCode() {
    return Ask({"getCountryZipCode", "国家编码:"});
}

std::string GetLanguage() {
    return Ask({"getLanguage", "设备语言:"});
}

std::string GetTimeZone() {
    return Ask({.method = "getTimeZone", .label = "设备默认时区:", .takesActivity = false});
}

std::string GetDisplayCountry() {
    return Ask({"getDisplayCountry", "国家显示中文:"});
}

std::string GetDisplayLanguage() {
    return Ask({"getDisplayLanguage", "设备语言中文:"});
}

}  // namespace GameFramework::PhoneInfo
