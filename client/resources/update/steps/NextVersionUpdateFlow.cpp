#include "client/resources/update/steps/NextVersionUpdateFlow.h"

#include <cmath>

#include "client/resources/update/UpdateManager.h"

namespace Hzn::Framework::Managers {

void NextVersionUpdateFlow::Stop() {
    // Only this step's own: the download engine also serves bundles that are fetched on demand meanwhile.
    Abandon();
}

void NextVersionUpdateFlow::Abandon() {
    if (!m_list) return;
    m_list = nullptr;
    m_isError = true;
    OnComplete.Clear();
    EndDownloads();
    for (const std::string& file : m_downloading)
        gm->bundleUpdate->DeleteFile(file, AssetBundleUpdate::Partial::Delete);
}

Engine::Routine NextVersionUpdateFlow::DoFlow() {
    const std::vector<ResItemRow> rows = gm->GetNextVersionDownloadList()->NeedDownloadList();
    if (rows.empty()) co_return;
    m_list = gm->GetNextVersionDownloadList();
    BeginDownloads();

    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        while (m_list && !HasFreeSlot()) co_await Engine::EndOfFrame();
        if (!m_list) co_return;
        m_downloading.insert((*row)->resHash);
        StartTransfer(*row);
    }
    while (m_list && IsDownloading()) co_await Engine::EndOfFrame();
    if (std::exchange(m_list, nullptr)) m_listener->DownloadDone();
}

void NextVersionUpdateFlow::OnFileDone(const ResItemRow& row, const std::string& error) {
    if (!error.empty()) {
        m_listener->DownloadFail();
        return Stop();
    }
    m_downloading.erase(row->resHash);
    m_list->RemoveDownloadInfo(row);
    MeasureProgress();

    const std::int64_t all = m_list->GetAllResourceSize();
    const std::int64_t here = all - m_list->GetNeedDownloadSize() + gm->bundleUpdate->GetDownloadFileSize();
    const float fraction = all > 0 ? static_cast<float>(here) / static_cast<float>(all) : 1;
    m_listener->OnDownloadFileFinidhedUpdate(m_updateType, {}, std::nearbyint(fraction * 100) / 100,
                                             AssetBundleUpdate::GetSizeString(here),
                                             AssetBundleUpdate::GetSizeString(all), SpeedText());
}

}  // namespace Hzn::Framework::Managers
