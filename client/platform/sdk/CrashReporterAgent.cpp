/*
 * Drives the platform's crash reporter through static calls made by name. InitReporter waits a
 * moment and then runs SetUp, SetReporterConfig adds the player once known, and LuaReportException
 * forwards script errors; Call is the one gate they share.
 */
#include "client/platform/sdk/CrashReporterAgent.h"

#include "client/framework/boot/GameStart.h"
#include "client/framework/tools/TimeTool.h"
#include "client/platform/sdk/Session.h"
#include "engine/system/Settings.h"

namespace GameFramework::Agent {

namespace Native = Engine::Native;

namespace {

constexpr float kSetUpDelay = 1;

}  // namespace

void CrashReporterAgent::Call(const char* method, const Native::Values& arguments) {
    // Only the lookup is guarded: a package without the class makes the call a no-op, while an
    // error from the method itself still reaches the caller.
    std::shared_ptr<Native::Class> reporter;
    try {
        reporter = Native::Class::Find(kReporterClass);
    } catch (const Native::Error&) {
        return;
    }
    reporter->CallStatic(method, arguments);
}

void CrashReporterAgent::InitReporter() {
    Timer::TimeTool::Instance()->Delay(kSetUpDelay, {this, &CrashReporterAgent::SetUp});
}

void CrashReporterAgent::SetUp() {
    // Tells that the set-up has run, not that a reporter was found, since Call returns silently
    // without one.
    IsReporterInit = true;
    Call("configDefault", {GameStart::OpId(), Session::Version(), Session::PlayerIdText(), 0});
    Call("initWithAppId", {Engine::Settings::Text("crashReporter.appId")});
    Call("configDebugMode", {false});
    Call("printLog", {false});
    Call("configAutoReportLogLevel", {"error"});
    Call("configAutoQuitApplication", {false});
    Call("enableExceptionHandler");
}

void CrashReporterAgent::SetReporterConfig() {
    // The reporter runs this as it builds each report.
    const Native::Value::Runnable giveExtras = [] {
        // The values are gathered anew for each report, so a changed player shows up without
        // setting the handler again.
        for (const auto& [key, value] : LogCallbackExtrasHandler()) Call("putExtra", {key, value});
    };
    Call("setExtrasHandler", {giveExtras});
    Call("setUserId", {Session::PlayerIdText()});
}

std::map<std::string, std::string> CrashReporterAgent::LogCallbackExtrasHandler() {
    return {{"OpId", GameStart::OpId()},
            {"OpGameId", GameStart::OpGameId()},
            {"PlayerID", Session::PlayerIdText()},
            {"Version", Session::Version()}};
}

void CrashReporterAgent::LuaReportException(const std::string& message, const std::string& stack) {
    // Scripts may pass these words in place of a message; the stack is dropped with them.
    if (message.empty() || message == "Empty" || message == "null") return;
    Call("reportException", {"Lua", message, stack});
}

}  // namespace GameFramework::Agent
