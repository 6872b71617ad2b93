#pragma once

#include "client/resources/update/steps/DownloadFlow.h"

namespace Hzn::Framework::Managers {

/// Downloads the missing bundles once the player has agreed. A file that fails is left to the repair step.
class DownloadPatchesFlow final : public DownloadFlow {
public:
    static constexpr HotUpdateAttribute kAttribute{false, UpdateFlow::DownloadPatches,
                                                   UpdateTime::LoginFront | UpdateTime::LoginLater, false,
                                                   ResourceCheckResult::ResourceUpdate};
    static constexpr int sametimeDownloadMax = 4;

    DownloadPatchesFlow() : DownloadFlow(sametimeDownloadMax) {}

    void Stop() override { EndDownloads(); }

private:
    Engine::Routine DoFlow() override;
    Engine::Routine ShowDownloadTip();
    void OnFileDone(const ResItemRow& row, const std::string& error) override;
    void ReportProgress();

    std::int64_t m_needSize = 0;
};

}  // namespace Hzn::Framework::Managers
