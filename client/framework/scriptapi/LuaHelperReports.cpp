/*
 * Passes script calls on to the SDK, monitoring and crash agents, with small checks in front. Role
 * reports go out only in SDK or launcher mode and the monitor may be absent, whereas an error text
 * goes unconditionally to both the crash reporter and the log.
 */
#include "client/framework/scriptapi/LuaHelperReports.h"

#include "client/framework/boot/Debug.h"
#include "client/platform/sdk/CrashReporterAgent.h"
#include "client/platform/sdk/PerfMonitorAgent.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/sdk/Session.h"

namespace GameFramework::Tool::LuaHelper {

using namespace Agent;

void TriggerQuilloraAdvertEvent(const std::string& eventName) {
    if (!eventName.empty()) SDKAgent::Instance().TriggerQuilloraAdvertEvent(eventName);
}

void RoleReporting(int type) {
    if (!Session::IsSdkMode() && !Session::IsLauncherMode()) return;
    using enum RoleReportingType;
    // RRT_ALL matches each of the three tests below, so it sends all three reports in that order;
    // another value sends its own one, or none if nothing matches.
    const auto asks = [asked = static_cast<RoleReportingType>(type)](RoleReportingType report) {
        return asked == report || asked == RRT_ALL;
    };
    SDKAgent& agent = SDKAgent::Instance();
    if (asks(RRT_RoleInformationReporting)) agent.RoleInformationReporting();
    if (asks(RRT_SingleServerRoleInformationReporting)) agent.SingleServerRoleInformationReporting();
    if (asks(RRT_PlayerServerInformationReporting)) agent.PlayerServerInformationReporting();
}

void OpenQuestionnaire() {
    if (const auto monitor = PerfMonitorAgent::Instance()) monitor->OpenQuestionnaire();
}

void RreportError(const std::string& errLog) {
    CrashReporterAgent::Instance().LuaReportException(errLog);
    Debug::LogError(errLog);
}

}  // namespace GameFramework::Tool::LuaHelper
