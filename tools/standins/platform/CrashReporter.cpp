#include "tools/standins/platform/CrashReporter.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/system/Device.h"
#include "engine/system/Native.h"

namespace StandIns::CrashReporter {

using namespace Engine::Native;

void Define() {
    struct State {
        nlohmann::json report;
        Value::Runnable giveExtras;
    };
    const auto state = std::make_shared<State>();
    Class& reporter = Class::Define("org.marchland.CrashReporter");
    const auto define = [&](const char* name, void (*method)(State&, const Values&)) {
        reporter.StaticMethod(name, [state, method](const Values& arguments) {
            method(*state, arguments);
            return Value();
        });
    };

    for (const char* name : {"configDefault", "initWithAppId", "configDebugMode", "printLog",
                             "configAutoReportLogLevel", "configAutoQuitApplication", "enableExceptionHandler"}) {
        define(name, [](State&, const Values&) {});
    }
    define("setUserId", [](State& self, const Values& given) { self.report["user"] = given.at(0).AsString(); });
    define("setExtrasHandler", [](State& self, const Values& given) { self.giveExtras = given.at(0).AsRunnable(); });
    define("putExtra", [](State& self, const Values& given) {
        self.report["extras"][given.at(0).AsString()] = given.at(1).AsString();
    });
    define("reportException", [](State& self, const Values& given) {
        if (self.giveExtras) self.giveExtras();
        self.report["name"] = given.at(0).AsString();
        self.report["message"] = given.at(1).AsString();
        self.report["stack"] = given.at(2).AsString();
        std::ofstream(Engine::Device::PersistentFolder() + "/" + kFileName, std::ios::app)
            << self.report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    });
}

}  // namespace StandIns::CrashReporter
