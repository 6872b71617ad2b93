#pragma once

#include <map>
#include <string>

#include "client/framework/boot/Singleton.h"
#include "engine/system/Native.h"

namespace GameFramework::Agent {

/// Sets up the platform's crash reporter, tells it who is playing, and hands it script errors. Where the package has no
/// reporter, all of it does nothing.
class CrashReporterAgent : public Singleton<CrashReporterAgent> {
public:
    static constexpr const char* kReporterClass = "org.marchland.CrashReporter";

    /// The set-up follows a second later. The service's id is the setting "crashReporter.appId".
    void InitReporter();
    /// After each login.
    void SetReporterConfig();
    /// What goes along with every report.
    static std::map<std::string, std::string> LogCallbackExtrasHandler();
    /// Ignores the placeholders that scripts give for no message.
    void LuaReportException(const std::string& message, const std::string& stack = {});

    bool IsReporterInit = false;

private:
    void SetUp();
    static void Call(const char* method, const Engine::Native::Values& arguments = {});
};

}  // namespace GameFramework::Agent
