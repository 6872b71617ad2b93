#include "client/resources/manager/ResLoadQueue.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "client/resources/manager/ResourceMgr.h"
#include "engine/base/Log.h"

namespace Hzn::Framework::Managers {

void ResLoadQueue::AddJob(std::shared_ptr<ResourceItem> item) {
    if (!m_isLoading) m_jobs.push_back(std::move(item));
}

void ResLoadQueue::AddJobs(const ResourceItemList& items) {
    for (const auto& item : items) AddJob(item);
}

void ResLoadQueue::SetFinishedCallBack(FinishedCallback callback) {
    if (!m_isLoading) m_onQueueFinished.push_back(std::move(callback));
}

void ResLoadQueue::SetIsAutoRegisterLifeObj(bool autoRegister) {
    if (!m_isLoading) m_autoRegisterLifeObj = autoRegister;
}

void ResLoadQueue::Run() {
    if (!std::exchange(m_isLoading, true)) StartJobs();
}

void ResLoadQueue::RunSync() {
    if (!std::exchange(m_isLoading, true)) LoadNextSync();
}

void ResLoadQueue::StartJobs() {
    // A job that is already loaded ends inside the loop below, which then carries on by itself.
    if (std::exchange(m_isStartingJobs, true)) return;
    const auto onLoaded = [self = shared_from_this()](ResourceItem&) {
        ++self->m_currentFreeParalle;
        ++self->m_loadedIndex;
        self->StartJobs();
    };
    for (LimitParallelCnt(); m_loadingIndex < m_jobs.size() && m_currentFreeParalle > 0; LimitParallelCnt()) {
        --m_currentFreeParalle;
        ResourceMgr::Instance()->StartRoutine(TakeNextJob()->Load(onLoaded));
    }
    m_isStartingJobs = false;
    if (m_loadedIndex == m_jobs.size()) Finish();
}

void ResLoadQueue::LoadNextSync() {
    if (m_loadingIndex == m_jobs.size()) return Finish();
    TakeNextJob()->LoadSync([self = shared_from_this()](ResourceItem&) { self->LoadNextSync(); });
}

std::shared_ptr<ResourceItem> ResLoadQueue::TakeNextJob() {
    // Every job, the requested bundle too: one that is loaded already, or comes before those it needs, would stand
    // unheld until the read begins, and a memory warning meanwhile would take it from under the read.
    if (m_autoRegisterLifeObj) m_jobs[m_loadingIndex]->AddLifeRef(shared_from_this());
    return m_jobs[m_loadingIndex++];
}

void ResLoadQueue::Finish() {
    m_isLoading = false;
    if (m_autoRegisterLifeObj) {
        for (const auto& job : m_jobs) job->RemoveLifeRef(shared_from_this());
    }
    // Each is called whatever those before it do. The first failure then goes on to whoever finished the queue, as
    // that of a callback alone does (to the caller of a read that answers at once, whose scripts see their error); a
    // later one is told of.
    std::exception_ptr failure;
    for (const FinishedCallback& callback : std::exchange(m_onQueueFinished, {})) {
        try {
            callback(*this);
        } catch (...) {
            if (failure) Engine::Log::CurrentException();
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void ResLoadQueue::Clear() {
    m_jobs.clear();
    m_onQueueFinished.clear();
    m_loadingIndex = m_loadedIndex = 0;
    m_currentFreeParalle = MaxParallelCnt;
    m_isLoading = m_autoRegisterLifeObj = false;
}

void ResLoadQueue::LimitParallelCnt() {
    m_currentFreeParalle = std::clamp(m_currentFreeParalle, 0, MaxParallelCnt);
}

void ResLoadQueue::AddLifeRef(const LifeRef& lifeRef) {
    for (const auto& job : m_jobs) {
        if (job->IsLoaded()) job->AddLifeRef(lifeRef);
    }
}

std::string ResLoadQueue::MainResName() const {
    return m_jobs.empty() ? std::string() : m_jobs.back()->MainResName();
}

void ResLoadQueue::ChangeState_EditorOnly(ResourceItem::RES_ITEM_STATE state) {
    for (const auto& job : m_jobs) job->ChangeState_EditorOnly(state);
}

}  // namespace Hzn::Framework::Managers
