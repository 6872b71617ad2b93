#pragma once

#include <memory>
#include <optional>
#include <set>
#include <vector>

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
    /// After the server lacked the row's file: takes the row from the list as the server has it now, fetched once for
    /// the step, and fetches its file when that list names another. Otherwise the step fails as on any error.
    Engine::Routine Renew(ResItemRow row);
    /// Puts a row of the fresh list in place of one of the old.
    void Replace(const ResItemRow& row, const ResItemRow& renewed);

    std::shared_ptr<AssetBundleDownloadList> m_list;  ///< Null unless the step is running.
    std::set<std::string> m_downloading;              ///< The files being transferred.
    /// The next version's list as the server had it after a file was missing, once asked for; empty when it couldn't
    /// be had.
    std::optional<ServerList> m_fresh;
    bool m_askedForFresh = false;
    std::vector<Engine::RoutineHandle> m_renewals;  ///< Each counts as a running transfer until it ends.
    int m_renewing = 0;
};

}  // namespace Hzn::Framework::Managers
