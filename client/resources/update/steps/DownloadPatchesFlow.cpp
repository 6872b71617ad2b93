/*
 * Asks the player to agree to the missing bundles' download, then runs it and keeps the listener
 * informed. DoFlow takes the rows and their total size from the login download list, waits for the
 * answer in ShowDownloadTip, and hands the rows to the base class's transfers. The transfers come
 * back through OnFileDone, while a timed loop in DoFlow reports between them. Both paths go
 * through ReportProgress, which divides the measured bytes by the size noted at the start.
 */
#include "client/resources/update/steps/DownloadPatchesFlow.h"

#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/platform/diagnostics/DownloadEventTracking.h"
#include "client/resources/update/UpdateManager.h"
#include "engine/system/Application.h"

namespace Hzn::Framework::Managers {
namespace {

using GameFramework::Tool::LuaHelper::EventTracking;
using Tracking = GameFramework::EventTrackingEnum;
using GameFramework::Tool::LuaHelper::TrackingExtras;

constexpr float kSecondsBetweenReports = 0.5f;

void AbandonDownload() {
    EventTracking(Tracking::PlayersChoosesToAbandonDownload, "Players chooses to abandon (cancel) download", "0");
    Engine::Application::Quit();
}

}  // namespace

Engine::Routine DownloadPatchesFlow::DoFlow() {
    // The coroutine holds its own vector, so the loop's iterators stay valid over the many frames
    // that it is suspended.
    const std::vector<ResItemRow> rows = gm->GetLoginDownloadList()->NeedDownloadList();
    // Nothing is asked or tracked in this case, but OnFlow still raises OnComplete.
    if (rows.empty()) co_return;
    m_needSize = gm->GetLoginDownloadList()->GetNeedDownloadSize();
    gm->downloadSize = 0;

    // Without room there is no way on: the listener's message quits the application.
    const bool hasRoom = m_listener->CheckAvailableSpace(m_needSize);
    while (!hasRoom) co_await Engine::NextFrame();

    EventTracking(Tracking::UpdateNeeded, "Update needed", "0");
    co_await ShowDownloadTip();

    // No matching EndDownloads is needed below, as this arranges it for the step's completion;
    // Stop covers a run that is cut short.
    BeginDownloads();
    m_listener->StartDownload();
    GameFramework::DownloadEventTracking::Start();
    // With sametimeDownloadMax at 4, a fifth row waits here, checking at each frame's end, until
    // HasFreeSlot holds again.
    for (const ResItemRow& row : rows) {
        while (!HasFreeSlot()) co_await Engine::EndOfFrame();
        StartTransfer(row);
    }
    // Until all rows are started, reports come from OnFileDone alone; from here on they also come
    // by the clock. DownloadDone can follow the last transfer by up to the wait of 0.5 seconds.
    while (IsDownloading()) {
        ReportProgress();
        co_await Engine::Seconds(kSecondsBetweenReports);
    }
    GameFramework::DownloadEventTracking::Stop();
    m_listener->DownloadDone();
}

Engine::Routine DownloadPatchesFlow::ShowDownloadTip() {
    const std::string sizeText = AssetBundleUpdate::GetSizeString(m_needSize);
    const std::string version = gm->serverJson.resVer;
    GameFramework::DownloadEventTracking::SetDownloadTotal(GameFramework::DownloadEventTracking::Megabytes(m_needSize));
    EventTracking(Tracking::TipsForResourceDownlaod, "Tips for resource download", "0",
                  TrackingExtras{{"downloadSize", sizeText}, {"newResVersion", version}});

    const Question confirmation;
    IUpdateListener::Action cancel;
    // For any other update time the listener gets an empty action, so it must not count on a
    // cancel that can be called.
    if (m_updateType == UpdateTime::LoginFront) cancel = &AbandonDownload;
    m_listener->ShowDownloadTip(version, sizeText, confirmation.Ok(), cancel);
    co_await confirmation.Answered();
    EventTracking(Tracking::PlayersChooseToDownload, "Players choose to download", "0");
}

void DownloadPatchesFlow::OnFileDone(const ResItemRow& /*row*/, const std::string& error) {
    // A failure reaches the listener as an error with zero progress and empty texts. The other
    // transfers go on, and the updater's downloadSize keeps its value.
    if (!error.empty()) return m_listener->OnDownloadFileFinidhedUpdate(m_updateType, error, 0, {}, {}, {});
    gm->downloadSize = m_downLoadSize;
    ReportProgress();
}

void DownloadPatchesFlow::ReportProgress() {
    // The bar trails the size text by one report.
    const float progress = m_needSize > 0 ? static_cast<float>(m_currentSize) / static_cast<float>(m_needSize) : 1;
    // For example, with 200 bytes needed, 50 at the last measurement and 80 now, the listener gets
    // a progress of 0.25 beside the text for 80.
    MeasureProgress();
    GameFramework::DownloadEventTracking::ReportBytes(m_currentSize);
    m_listener->OnDownloadFileFinidhedUpdate(m_updateType, {}, progress,
                                             AssetBundleUpdate::GetSizeString(m_currentSize),
                                             AssetBundleUpdate::GetSizeString(m_needSize), SpeedText());
}

}  // namespace Hzn::Framework::Managers
