#include "client/resources/update/steps/DownloadFlow.h"

#include <algorithm>
#include <utility>

#include <malloc.h>

#include "client/resources/update/UpdateManager.h"
#include "engine/base/Time.h"

namespace Hzn::Framework::Managers {
namespace {

constexpr float kForceGCCoolDown = 1;
constexpr float kSpeedPeriod = 1;
/// A speed of nothing reads as a hang, so a little is always shown.
constexpr std::int64_t kLeastShownSpeed = 10;

}  // namespace

void DownloadFlow::BeginDownloads() {
    m_timer = gm->StartRoutine(MeasureSpeed());
    OnComplete.Add([this] { EndDownloads(); });
}

void DownloadFlow::EndDownloads() {
    m_timer.Stop();
    // A stopped transfer ends at once, without calling back.
    for (const Engine::RoutineHandle& transfer : std::exchange(m_transfers, {})) transfer.Stop();
}

void DownloadFlow::StartTransfer(const ResItemRow& row) {
    ++m_sametimeDownloadCount;
    const auto onFinished = [this, row](const std::string& fileName, std::int64_t size, const std::string& error,
                                        const std::string&) {
        --m_sametimeDownloadCount;
        if (error.empty()) {
            m_downLoadSize += size;
        } else {
            gm->bundleUpdate->DeleteFile(fileName, AssetBundleUpdate::Partial::Keep);
        }
        OnFileDone(row, error);
        ReclaimMemory();
    };
    std::erase_if(m_transfers, [](const Engine::RoutineHandle& transfer) { return transfer.IsDone(); });
    m_transfers.push_back(gm->StartRoutine(gm->bundleUpdate->DownloadRow(*row, FileMode::Create, onFinished)));
}

void DownloadFlow::MeasureProgress() {
    m_currentSize = m_downLoadSize + gm->bundleUpdate->GetDownloadFileSize();
}

std::string DownloadFlow::SpeedText() const {
    return AssetBundleUpdate::GetSizeString(std::max(m_downloadSpeed, kLeastShownSpeed));
}

Engine::Routine DownloadFlow::MeasureSpeed() {
    while (true) {
        const std::int64_t preSize = m_currentSize;
        co_await Engine::UnscaledSeconds(kSpeedPeriod);
        m_downloadSpeed = std::max<std::int64_t>(0, m_currentSize - preSize);
    }
}

void DownloadFlow::ReclaimMemory() {
    if (Engine::Time::Now() - m_lastForceGCTime <= kForceGCCoolDown) return;
    m_lastForceGCTime = Engine::Time::Now();
    malloc_trim(0);
}

}  // namespace Hzn::Framework::Managers
