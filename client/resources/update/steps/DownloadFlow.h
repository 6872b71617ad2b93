#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/resources/update/VersionRecords.h"
#include "client/resources/update/steps/HotUpdateFlow.h"

namespace Hzn::Framework::Managers {

/// What the two download steps share: a bounded number of transfers, their byte count and their speed.
class DownloadFlow : public HotUpdateFlow {
protected:
    explicit DownloadFlow(int sametimeDownloadMax) : m_sametimeDownloadMax(sametimeDownloadMax) {}

    /// The end of a row's transfer. A failed file has been deleted and a whole one counted.
    virtual void OnFileDone(const ResItemRow& row, const std::string& error) = 0;

    /// Starts the speed timer, and arranges for `EndDownloads` when the step completes.
    void BeginDownloads();
    /// Stops the timer and drops the transfers that this step started. Others, which share the download engine, run on.
    void EndDownloads();

    bool HasFreeSlot() const { return m_sametimeDownloadCount < m_sametimeDownloadMax; }
    bool IsDownloading() const { return m_sametimeDownloadCount > 0; }
    void StartTransfer(const ResItemRow& row);

    /// Brings `m_currentSize` up to date.
    void MeasureProgress();
    std::string SpeedText() const;

    std::int64_t m_downLoadSize = 0;  ///< Bytes of the finished files.
    std::int64_t m_currentSize = 0;   ///< Those and the bytes of the running transfers, as last measured.

private:
    Engine::Routine MeasureSpeed();
    void ReclaimMemory();

    const int m_sametimeDownloadMax;
    int m_sametimeDownloadCount = 0;
    float m_lastForceGCTime = 0;
    std::int64_t m_downloadSpeed = 0;  ///< Bytes a second.
    Engine::RoutineHandle m_timer;
    std::vector<Engine::RoutineHandle> m_transfers;  ///< This step's own, finished ones included.
};

}  // namespace Hzn::Framework::Managers
