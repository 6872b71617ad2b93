#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/resources/manager/ResourceItem.h"

namespace Hzn::Framework::Managers {

/// Loads the bundles of one request in order, a few at a time, and calls back once when all are there.
/// While it runs it is held by the loads that it waits for, and its jobs and settings can't be changed.
class ResLoadQueue final : public IAddLifeRef, public std::enable_shared_from_this<ResLoadQueue> {
public:
    using FinishedCallback = std::function<void(ResLoadQueue&)>;

    static constexpr int kDefaultParallelCnt = 5;
    /// How many loads one queue may have in flight. Follows the device's quality.
    static inline int MaxParallelCnt = kDefaultParallelCnt;

    ResLoadQueue() { m_jobs.reserve(kExpectedJobs); }

    void AddJob(std::shared_ptr<ResourceItem> item);
    void AddJobs(const ResourceItemList& items);
    void SetFinishedCallBack(FinishedCallback callback);
    /// Has the queue itself keep its jobs loaded while it runs.
    void SetIsAutoRegisterLifeObj(bool autoRegister);

    /// Both finish before they return when nothing has to be waited for.
    void Run();
    void RunSync();

    void Clear();
    void LimitParallelCnt();

    /// To the jobs that are loaded.
    void AddLifeRef(const LifeRef& lifeRef) override;
    /// The requested bundle, which is the last job.
    std::string MainResName() const override;
    void ChangeState_EditorOnly(ResourceItem::RES_ITEM_STATE state);

private:
    static constexpr std::size_t kExpectedJobs = 8;

    void StartJobs();
    void LoadNextSync();
    std::shared_ptr<ResourceItem> TakeNextJob();
    void Finish();

    ResourceItemList m_jobs;
    std::vector<FinishedCallback> m_onQueueFinished;
    std::size_t m_loadingIndex = 0;  ///< The next job to start.
    std::size_t m_loadedIndex = 0;   ///< How many have ended.
    int m_currentFreeParalle = MaxParallelCnt;
    bool m_isLoading = false;
    bool m_isStartingJobs = false;
    bool m_autoRegisterLifeObj = false;
};

}  // namespace Hzn::Framework::Managers
