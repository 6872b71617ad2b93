#pragma once

#include <memory>
#include <set>

#include "client/resources/update/AssetBundleDownloadList.h"
#include "client/resources/update/steps/DownloadFlow.h"

namespace Hzn::Framework::Managers {

/// Downloads the next version's bundles during play. The first failure ends it.
class NextVersionUpdateFlow final : public DownloadFlow {
public:
    static constexpr HotUpdateAttribute kAttribute{false, UpdateFlow::NextVersionUpdateFlow,
                                                   UpdateTime::UpdateNextVersionRes};
    static constexpr int sametimeDownloadMax = 2;

    NextVersionUpdateFlow() : DownloadFlow(sametimeDownloadMax) {}

    /// Ends this step, its transfers and its run.
    void Stop() override;
    /// Ends this step and its run without a word to the listener. Does nothing once the step is over.
    void Abandon();

private:
    Engine::Routine DoFlow() override;
    void OnFileDone(const ResItemRow& row, const std::string& error) override;

    std::shared_ptr<AssetBundleDownloadList> m_list;  ///< Null unless the step is running.
    std::set<std::string> m_downloading;              ///< The files being transferred.
};

}  // namespace Hzn::Framework::Managers
