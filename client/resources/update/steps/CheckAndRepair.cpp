#include "client/resources/update/steps/CheckAndRepair.h"

#include <functional>

#include "client/framework/boot/Debug.h"
#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/platform/diagnostics/DownloadEventTracking.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/platform/sdk/Session.h"
#include "client/resources/update/UpdateManager.h"
#include "engine/base/Text.h"

namespace Hzn::Framework::Managers {
namespace {

using GameFramework::Tool::LuaHelper::EventTracking;
using Tracking = GameFramework::EventTrackingEnum;
using GameFramework::Tool::LuaHelper::TrackingExtras;

constexpr int kPassesInSeries = 3;
constexpr float kSecondsAfterAFailedPass = 1;

}  // namespace

Engine::Routine CheckAndRepair::DoFlow() {
    EventTracking(Tracking::CheckResources, "Check resources", "1");
    m_listener->CheckAndRepair();
    while (!m_isFinish) co_await RunSeries();
    m_listener->CheckAndRepairFinished();
}

Engine::Routine CheckAndRepair::RunSeries() {
    for (int retryCnt = 0;; ++retryCnt) {
        co_await UpdateManager::CheckFiles(gm->options.LocalAssetBundlePath, gm->UncheckedFiles());
        const std::vector<ResItemRow> missing = gm->CheckoutFileFull();
        if (missing.empty()) {
            EventTracking(Tracking::UpdateSuccessful, "Update successful", "0", Engine::Text::From(gm->RunSeconds()));
            m_isFinish = true;
            co_return;
        }
        if (retryCnt == 0) GameFramework::DownloadEventTracking::Resume();
        if (retryCnt == kPassesInSeries) break;
        m_listener->StartRepair(static_cast<int>(missing.size()));
        co_await Fetch(missing);
        if (m_error.empty()) continue;
        if (gm->serverVersionCached && AssetBundleUpdate::IsMissingOnServer(m_error)) {
            co_await ReloadCachedList();
        } else {
            // Passes that fail at once would run back to back, and the player who asked for a retry would see the
            // same message come back before anything seemed to happen.
            co_await Engine::UnscaledSeconds(kSecondsAfterAFailedPass);
        }
    }
    const Question retry;
    m_listener->RepaireFailure(m_updateType, retry.Ok());
    co_await retry.Answered();
    GameFramework::DownloadEventTracking::Stop();
    EventTracking(Tracking::DownloadRetry, "Download Retry", "0");
}

Engine::Routine CheckAndRepair::Fetch(std::vector<ResItemRow> rows) {
    const OnDownloadFileFinished onFinished = std::bind_front(&CheckAndRepair::OnFileDone, this);
    m_downLoadSize = 0;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        co_await gm->bundleUpdate->DownloadRow(*rows[index], FileMode::Create, onFinished);
        if (!m_error.empty()) co_return;
        m_downLoadSize += rows[index]->resSize;
        GameFramework::DownloadEventTracking::ReportBytes(m_downLoadSize + gm->downloadSize);
        m_listener->Repairing(static_cast<float>(index) / static_cast<float>(rows.size()));
    }
}

Engine::Routine CheckAndRepair::ReloadCachedList() {
    // Retrying would fail the same way for ever: the list was republished under its version, and only the server's
    // copy says what it holds now. The next pass compares with that.
    Debug::LogWarning("The server lacks a file that the cached version list names: asking for the list again");
    CacheFile(gm->options.VersionFileName, false);
    co_await LoadCurrentList();
}

void CheckAndRepair::OnFileDone(const std::string& fileName, std::int64_t size, const std::string& error,
                                const std::string& filePath) {
    m_error = error;
    if (error.empty()) return;
    const std::string& baseUrl = gm->bundleUpdate->BaseDownloadingURL();
    EventTracking(Tracking::UpdateFailed, "Update failed", "0",
                  TrackingExtras{{"error", error},
                                 {"downloadUrl", baseUrl + fileName},
                                 {"fileSize", std::to_string(size)},
                                 {"filePath", filePath}});
    if (GameFramework::Agent::Session::IsSdkMode()) {
        GameFramework::Agent::SDKPlatform::Instance().OrbitkitReportNetworkError(
            baseUrl, "Update file failed:" + fileName, error);
    }
    gm->bundleUpdate->DeleteFile(fileName, AssetBundleUpdate::Partial::Keep);
}

}  // namespace Hzn::Framework::Managers
