/*
 * Turns a running megabyte count into one tracking event per size passed, with all state in the
 * one `Progress` singleton. `Start` rewinds it, `UpdateDownloadProgress` walks the size table from
 * the current index, and `MeasureSpeed` refreshes the extras that `Report` attaches. `Stop` and
 * `Resume` touch the clock alone, so the index and the last reported size survive a pause.
 */
#include "client/platform/diagnostics/DownloadEventTracking.h"

#include <array>
#include <cmath>

#include "client/framework/boot/Singleton.h"
#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "engine/base/Text.h"
#include "engine/base/WallClock.h"

namespace GameFramework::DownloadEventTracking {

using namespace Engine;

namespace {

struct Threshold {
    EventTrackingEnum event;
    int megabytes;
};

using enum EventTrackingEnum;
// Has to ascend, since the walk halts at the first size that isn't reached yet.
constexpr std::array<Threshold, 11> kDownloadSize = {{
    {ResourceUpdateDownload_1M, 1},
    {ResourceUpdateDownload_5M, 5},
    {ResourceUpdateDownload_10M, 10},
    {ResourceUpdateDownload_50M, 50},
    {ResourceUpdateDownload_100M, 100},
    {ResourceUpdateDownload_250M, 250},
    {ResourceUpdateDownload_400M, 400},
    {ResourceUpdateDownload_550M, 550},
    {ResourceUpdateDownload_700M, 700},
    {ResourceUpdateDownload_850M, 850},
    {ResourceUpdateDownload_1000M, 1000},
}};

struct Progress : Singleton<Progress> {
    /// True while thresholds remain, whatever the name suggests.
    bool isFinish = true;
    size_t m_currentEnum = 0;
    float m_downloadTotalSize = 0;
    float m_lastReportedSize = 0;
    std::int64_t m_startTime = 0;
    std::int64_t m_stopTime = 0;
    std::optional<Tool::LuaHelper::TrackingExtras> extra;
};

// A division by zero gives infinity or NaN, which bypasses the fixed format.
std::string ThreeDecimals(float value) {
    return std::isfinite(value) ? fmt::format("{:.3f}", value) : Text::From(value);
}

/// Reports on the stretch since the last report.
void MeasureSpeed(Progress& progress, float downloaded) {
    const std::int64_t now = WallClock::UnixMilliseconds();
    const float seconds = static_cast<float>(now - progress.m_startTime) / 1000;
    // From 1 MB to 5 MB in 2000 ms is 4 MB in 2 s, so the speed is "2.000mb/s"; with a total of 50
    // MB the progress is "10.000 %".
    progress.extra = Tool::LuaHelper::TrackingExtras{
        {"stage", Text::Format("{0}mb-{1}mb", progress.m_lastReportedSize, downloaded)},
        {"speed", ThreeDecimals((downloaded - progress.m_lastReportedSize) / seconds) + "mb/s"},
        {"time", Text::From(seconds) + " s"},
        {"remainingDownload", Text::From(progress.m_downloadTotalSize - downloaded) + " mb"},
        {"progress", ThreeDecimals(downloaded / progress.m_downloadTotalSize * 100) + " %"}};
    progress.m_lastReportedSize = downloaded;
    progress.m_startTime = now;
}

void Report(const Progress& progress, const Threshold& threshold) {
    const std::string step = fmt::format("Resource update download  {}m", threshold.megabytes);
    if (progress.extra) return Tool::LuaHelper::EventTracking(threshold.event, step, "0", *progress.extra);
    Tool::LuaHelper::EventTracking(threshold.event, step, "0");
}

}  // namespace

void Start() {
    Progress& progress = Progress::Instance();
    progress.isFinish = true;
    progress.m_currentEnum = 0;
    progress.m_lastReportedSize = 0;
    progress.m_startTime = WallClock::UnixMilliseconds();
}

void Stop() {
    Progress::Instance().m_stopTime = WallClock::UnixMilliseconds();
}

void Resume() {
    Progress& progress = Progress::Instance();
    // Moves the start by the length of the pause. Started at 1000, stopped at 4000 and resumed at
    // 9000, it becomes 6000, so the 3 seconds before the pause still count.
    progress.m_startTime += WallClock::UnixMilliseconds() - progress.m_stopTime;
}

void SetDownloadTotal(float megabytes) {
    Progress::Instance().m_downloadTotalSize = megabytes;
}

void UpdateDownloadProgress(bool calculateSpeed, float downloaded) {
    Progress& progress = Progress::Instance();
    while (progress.isFinish && downloaded >= static_cast<float>(kDownloadSize[progress.m_currentEnum].megabytes)) {
        // The exchange clears the flag, so a call measures once at most. A jump from 0 to 12 MB
        // reports the sizes 1, 5 and 10 with the same extras; measuring again would find a stretch
        // of 0 MB.
        if (std::exchange(calculateSpeed, false)) MeasureSpeed(progress, downloaded);
        Report(progress, kDownloadSize[progress.m_currentEnum]);
        // After the last entry the index wraps to 0, which clears `isFinish` and silences further
        // calls until `Start`.
        progress.m_currentEnum = (progress.m_currentEnum + 1) % kDownloadSize.size();
        progress.isFinish = progress.m_currentEnum != 0;
    }
}

}  // namespace GameFramework::DownloadEventTracking
