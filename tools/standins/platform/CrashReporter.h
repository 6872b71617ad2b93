#pragma once

/// The platform's crash reporter, behind the native bridge. Its service is a file in the persistent folder, to which it
/// adds a line of JSON for each report.
namespace StandIns::CrashReporter {

inline constexpr const char* kFileName = "crash-reports.jsonl";

/// Until `Native::Reset`.
void Define();

}  // namespace StandIns::CrashReporter
