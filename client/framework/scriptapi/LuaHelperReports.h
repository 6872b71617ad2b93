#pragma once

#include <string>

/// Reports to the publisher that scripts start.
namespace GameFramework::Tool::LuaHelper {

void TriggerQuilloraAdvertEvent(const std::string& eventName);
/// `type` is a `RoleReportingType`. Nothing in development mode.
void RoleReporting(int type);
void OpenQuestionnaire();
/// To the crash reporter and the error log.
void RreportError(const std::string& errLog);

}  // namespace GameFramework::Tool::LuaHelper
