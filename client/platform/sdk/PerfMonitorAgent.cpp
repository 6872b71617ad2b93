/*
 * Sends tracking events about scene changes and quality settings, and repeats the login adverts
 * when the day turns. A scene load is timed between MarkLoadSceneStart and MarkLoadSceneCompleted,
 * and the scene last completed decides which change is reported. The quality name kept by
 * SetQuality or SetAutoQuality goes along with later scene reports.
 */
#include "client/platform/sdk/PerfMonitorAgent.h"

#include <nlohmann/json.hpp>

#include "client/platform/device/DeviceInfo.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/platform/sdk/Session.h"
#include "engine/base/WallClock.h"
#include "engine/system/Device.h"

namespace GameFramework::Agent {

using OrbitkitV4::Json;
namespace WallClock = Engine::WallClock;

namespace {

constexpr float kFirstDayCheck = 30;
constexpr float kDayCheckInterval = 60;

struct SceneChange {
    std::string_view from, to;
    const char* id;
    const char* step;
};

// No pair of scenes occurs twice, so a load sends at most one event. Several pairs may share an
// id, as both ways into Character do with 610.
constexpr SceneChange kReportedChanges[] = {
    {"MainCity", "OuterCity", "606", "Inner City to World"},
    {"OuterCity", "MainCity", "607", "World to Inner City"},
    {"MainCity", "TheTenLuck", "608", "To Conclave"},
    {"TheTenLuck", "MainCity", "609", "Away from Conclave"},
    {"MainCity", "Character", "610", "To Commanderhall"},
    {"OuterCity", "Character", "610", "To Commanderhall"},
    {"Character", "MainCity", "611", "Away from Commanderhall"},
    {"Character", "OuterCity", "611", "Away from Commanderhall"},
    {"Login", "MainCity", "612", "Inner Login to City"},
    {"MainCity", "Login", "613", "Return to Login"},
    {"OuterCity", "Login", "613", "Return to Login"},
};

void Report(const char* id, const char* step, const Json& extra) {
    SDKAgent::Instance().EventTracking(id, step, "0", OrbitkitV4::WriteJson(extra));
}

std::string CastleLevel() {
    return std::to_string(Session::PlayerOrBlank()->MainCastleLevel);
}

// Takes the event's own fields by value and returns them with the hardware added; the numbers are
// sent as text.
Json WithHardware(Json extra) {
    extra["graphicsName"] = Engine::Device::GpuName();
    extra["coreCount"] = std::to_string(Engine::Device::ProcessorCount());
    extra["frequency"] = std::to_string(Engine::Device::ProcessorMegahertz());
    extra["memorySize"] = std::to_string(DeviceInfo::systemMemorySize());
    return extra;
}

}  // namespace

bool PerfMonitorAgent::CheckResult() {
    return SDKPlatform::Instance().OrbitkitIsInit();
}

void PerfMonitorAgent::OnStart() {
    // Gives the first check an hour to compare with; left at 0, the first midnight after a start
    // could not be told from an hour that merely stayed the same.
    m_lastHour = WallClock::LocalNow().hour;
    CallRepeating("CrossTheDay", kFirstDayCheck, kDayCheckInterval, [this] { CrossTheDay(); });
}

void PerfMonitorAgent::OpenQuestionnaire() {
    if (CheckResult()) Report("601", "Open Questionnaire", {{"castleLevel", CastleLevel()}, {"quality", m_quality}});
}

void PerfMonitorAgent::MarkLoadSceneStart(std::string_view sceneName) {
    if (CheckResult() && !sceneName.empty()) m_lastMillisecond = WallClock::UtcTicks();
}

void PerfMonitorAgent::MarkLoadSceneCompleted(std::string_view sceneName) {
    if (!CheckResult() || sceneName.empty()) return;
    // Measured from the latest marked start, so the start has to be marked before each load. The
    // division turns ticks into milliseconds.
    const std::int64_t elapsed = (WallClock::UtcTicks() - m_lastMillisecond) / WallClock::kTicksPerMillisecond;
    for (const auto& [from, to, id, step] : kReportedChanges) {
        if (from != m_lastSceneName || to != sceneName) continue;
        Report(id, step,
               {{"castleLevel", CastleLevel()}, {"quality", m_quality}, {"milliSecond", std::to_string(elapsed)}});
    }
    // Updated after the loop, which still needs the scene being left, and also for changes that
    // are not in the table; otherwise the next load would be matched against the wrong origin.
    m_lastSceneName = sceneName;
}

void PerfMonitorAgent::SetQuality(const std::string& oldName, const std::string& newName) {
    if (!CheckResult() || oldName == newName) return;
    m_quality = newName;
    Report("602", "On Qualitysettings Change", WithHardware({{"oldQuality", oldName}, {"newQuality", newName}}));
}

void PerfMonitorAgent::SetAutoQuality() {
    if (!CheckResult()) return;
    // The level is read from DeviceQuality, so it must have been chosen there before this call.
    m_quality = ToString(DeviceQuality::Instance().GetCurrentQuality());
    Report("603", "Initial Qualitysetting", WithHardware({{"quality", m_quality}}));
}

void PerfMonitorAgent::SetTargetFrameRate(int rate) {
    if (CheckResult()) m_frameRate = rate;
}

void PerfMonitorAgent::CrossTheDay() {
    if (!CheckResult()) return;
    const int hour = WallClock::LocalNow().hour;
    // The hour drops only when the clock wraps: from 23 to 0 the test fails and the events go out,
    // while 10 after 10 or 11 after 10 returns. The exchange stores the new hour in either case,
    // so one midnight triggers once.
    if (hour >= std::exchange(m_lastHour, hour)) return;
    SDKAgent::Instance().TriggerLoginAdvertEvent();
    SDKAgent::Instance().TriggerQuilloraAdvertEvent("login");
}

}  // namespace GameFramework::Agent
