#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/resources/update/VersionRecords.h"
#include "client/resources/update/steps/HotUpdateFlow.h"

namespace Hzn::Framework::Managers {

/// Compares again after the download and fetches what is still missing, one file at a time, until nothing is.
class CheckAndRepair final : public HotUpdateFlow {
public:
    static constexpr HotUpdateAttribute kAttribute{false, UpdateFlow::CheckAndRepair,
                                                   UpdateTime::LoginFront | UpdateTime::LoginLater, false,
                                                   ResourceCheckResult::ResourceUpdate};

private:
    Engine::Routine DoFlow() override;
    /// A few passes, ending when nothing is missing or the player has asked for more.
    Engine::Routine RunSeries();
    /// One pass, which ends at the first failure.
    Engine::Routine Fetch(std::vector<ResItemRow> rows);
    /// Replaces a cached list with the server's, once the server has said that it lacks a file that the list names.
    Engine::Routine ReloadCachedList();
    void OnFileDone(const std::string& fileName, std::int64_t size, const std::string& error,
                    const std::string& filePath);

    std::int64_t m_downLoadSize = 0;  ///< Bytes fetched in this pass.
    std::string m_error;              ///< Of the latest transfer.
    bool m_isFinish = false;
};

}  // namespace Hzn::Framework::Managers
