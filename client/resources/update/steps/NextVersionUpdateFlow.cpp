#include "client/resources/update/steps/NextVersionUpdateFlow.h"

#include <cmath>
#include <filesystem>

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
    for (const Engine::RoutineHandle& renewal : std::exchange(m_renewals, {})) renewal.Stop();
    // Another transfer of the same file, such as a bundle fetched on demand, may still write it or have just given it
    // its name, so only a partial file that nobody holds goes.
    for (const std::string& file : m_downloading) {
        if (!gm->bundleUpdate->IsTransferring(file)) gm->bundleUpdate->DeletePartial(file);
    }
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
    while (m_list && (IsDownloading() || m_renewing > 0)) co_await Engine::EndOfFrame();
    if (std::exchange(m_list, nullptr)) m_listener->DownloadDone();
}

void NextVersionUpdateFlow::OnFileDone(const ResItemRow& row, const std::string& error) {
    if (AssetBundleUpdate::IsMissingOnServer(error)) {
        ++m_renewing;
        m_renewals.push_back(gm->StartRoutine(Renew(row)));
        return;
    }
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

Engine::Routine NextVersionUpdateFlow::Renew(ResItemRow row) {
    if (!std::exchange(m_askedForFresh, true)) {
        co_await gm->RefetchList(gm->preServerVersionSource, [this](std::optional<ServerList> list) {
            m_fresh = std::move(list).value_or(ServerList{});
        });
    }
    // Another file that was missing meanwhile waits for the same answer.
    while (!m_fresh) co_await Engine::NextFrame();
    --m_renewing;
    const ResItemRow renewed = m_fresh->contains(row->resName) ? m_fresh->at(row->resName) : nullptr;
    if (!renewed || renewed->resHash == row->resHash) {
        m_listener->DownloadFail();
        co_return Stop();
    }
    Replace(row, renewed);
    std::error_code missing;
    const auto size =
        std::filesystem::file_size(std::filesystem::path(gm->options.LocalAssetBundlePath) / renewed->resHash, missing);
    // Already here, as a file of the current version: a new transfer would delete it first.
    if (!missing && size == static_cast<std::uintmax_t>(renewed->resSize)) co_return OnFileDone(renewed, {});
    StartTransfer(renewed);
}

void NextVersionUpdateFlow::Replace(const ResItemRow& row, const ResItemRow& renewed) {
    m_downloading.erase(row->resHash);
    m_downloading.insert(renewed->resHash);
    m_list->RemoveDownloadInfo(row);
    m_list->AddDownloadInfo(renewed);
    if (gm->PreServerVersion && gm->PreServerVersion->contains(row->resName) &&
        gm->PreServerVersion->at(row->resName) == row) {
        gm->PreServerVersion->at(row->resName) = renewed;
    }
}

}  // namespace Hzn::Framework::Managers
