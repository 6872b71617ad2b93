#include "tools/standins/platform/PlatformSdk.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/base/Encoding.h"
#include "engine/base/WallClock.h"
#include "engine/system/Native.h"
#include "tools/standins/InstalledPackage.h"

namespace StandIns {

using namespace Engine::Native;
using Json = nlohmann::json;

namespace {

std::string Result(int code, const Json& data) {
    return Json{{"code", code}, {"msg", code == 1 ? "success" : "failure"}, {"data", data}}.dump();
}

}  // namespace

void PlatformSdk::Define() {
    const auto ignore = [](const Values&) { return Value(); };
    const auto zero = [](const Values&) { return Value(0); };
    Class::Define("com.vt.engine.VtSDK")
        .StaticMethod("setHostObject",
                      [this](const Values& arguments) {
                          m_hostObject = arguments.at(0).AsString();
                          m_hostMethod = arguments.at(1).AsString();
                          Invoke("platform", "init", "");
                          return Value();
                      })
        .StaticMethod("invoke",
                      [this](const Values& arguments) {
                          Invoke(arguments.at(0).AsString(), arguments.at(1).AsString(), arguments.at(2).AsString());
                          return Value();
                      })
        .StaticMethod("invokeBool",
                      [this](const Values& arguments) {
                          const std::string function = arguments.at(1).AsString();
                          return function == "hasGuest" ? m_isGuest : function.starts_with("has");
                      })
        .StaticMethod(
            "invokeString",
            [this](const Values& arguments) {
                const std::string function = arguments.at(1).AsString();
                return values[function == "getValue" ? Json::parse(arguments.at(2).AsString()).value("key", "")
                                                     : function];
            })
        .StaticMethod("invokeInt", zero)
        .StaticMethod("invokeFloat", zero)
        .StaticMethod("setReceiveCallBack", ignore)
        .StaticMethod("openLog", ignore)
        .StaticMethod("forbidMoudle", ignore);

    Class::Define("android.net.Uri").StaticMethod("parse", [](const Values& arguments) { return arguments.at(0); });
    Class::Define("android.content.Intent").Field("data").Constructor([](Instance& self, const Values& arguments) {
        self.Set("data", arguments.at(1));
    });
    Class::Define(InstalledPackage::kActivityClass).Method("startActivity", [this](Instance&, const Values& arguments) {
        m_journal.push_back({"android/startActivity", Json(arguments.at(0).Get("data").AsString()).dump()});
        return Value();
    });
}

void PlatformSdk::Invoke(const std::string& module, const std::string& function, const std::string& params) {
    const std::string name = module + "/" + function;
    m_journal.push_back({name, params});
    if (const auto scripted = m_scripted.lower_bound(name); scripted != m_scripted.end() && scripted->first == name) {
        return Send(module, function, m_scripted.extract(scripted).mapped());
    }
    const Json data = Serve(name);
    // A web view's only answer is its closing.
    if (!data.is_discarded()) Send(module, module == "h5sdk" ? "H5ViewDidClose" : function, Result(1, data));
}

Json PlatformSdk::Serve(const std::string& name) {
    if (name == "platform/login" && !std::exchange(m_isLoggedIn, true)) {
        const Json ticket = {{"osdk_user_id", account},
                             {"user_id", "1001"},
                             {"time", Engine::WallClock::UnixSeconds()},
                             {"ip", "127.0.0.1"}};
        m_ticket = Engine::Encoding::ToBase64(Engine::AsBytes(ticket.dump()));
        return {{"osdk_ticket", m_ticket}, {"channel", "stand-in"}};
    }
    if (name == "platform/accountInfo") {
        Json flags;
        for (const char* kind : {"qlr", "facebook", "twitter", "gamecenter", "livespace", "yahoo", "apple"})
            flags[kind] = "0";
        flags["google"] = m_isGuest ? "0" : "1";
        return flags.dump();
    }
    if (name == "platform/getProductsInfoJson") return Json::array({{{"productId", "gems_100"}, {"price", "0.99"}}});
    if (name == "platform/autheInfoJson") return {{"data", {{"bind_email", 0}, {"bind_phone", 1}}}};
    if (name == "platform/showAuthennticationView") return 2;
    if (name == "tools/getClientIPInfo") return {{"data", {{"ip", "203.0.113.7"}}}};
    if (name == "risk/riskCheck") return {{"riskLevel", riskLevel}};

    if (name == "platform/logout") m_isLoggedIn = false;
    if (name == "platform/guestUpgrade") m_isGuest = false;
    static const std::set<std::string> kAcknowledged = {
        "platform/init", "platform/logout",      "platform/guestUpgrade", "platform/pay",
        "platform/exit", "mobsharesdk/mobShare", "h5sdk/openH5View",      "social/CafeStartHome"};
    return kAcknowledged.contains(name) || name.starts_with("xsdk/") ? Json::object() : Json(Json::value_t::discarded);
}

void PlatformSdk::AnswerNextWith(const std::string& name, std::string result) {
    m_scripted.emplace(name, std::move(result));
}

void PlatformSdk::FailNext(const std::string& name, int code) {
    AnswerNextWith(name, Result(code, Json::object()));
}

void PlatformSdk::Send(const std::string& module, const std::string& function, const std::string& result) const {
    SendRaw(Json{{"modulename", module}, {"methodname", function}, {"result", result}}.dump());
}

void PlatformSdk::SendRaw(std::string text) const {
    if (!m_hostObject.empty()) SendMessage(m_hostObject, m_hostMethod, std::move(text));
}

std::vector<std::string> PlatformSdk::CallsOf(std::string_view name) const {
    std::vector<std::string> found;
    for (const SdkCall& call : m_journal) {
        if (call.name == name) found.push_back(call.params);
    }
    return found;
}

}  // namespace StandIns
