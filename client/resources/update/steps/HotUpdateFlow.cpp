/*
 * Ties a step to its run, then runs its body and signals completion after it.
 */
#include "client/resources/update/steps/HotUpdateFlow.h"

namespace Hzn::Framework::Managers {

void HotUpdateFlow::SetFlowState(UpdateManager& manager, UpdateTime updateTime,
                                 std::shared_ptr<IUpdateListener> listener) {
    gm = &manager;
    m_updateType = updateTime;
    m_listener = std::move(listener);
}

Engine::Routine HotUpdateFlow::OnFlow() {
    co_await DoFlow();
    // Also reached when DoFlow returns early, as when a step finds nothing to do.
    OnComplete.Raise();
}

Engine::Routine HotUpdateFlow::Question::Answered() const {
    while (!*m_answered) co_await Engine::NextFrame();
}

}  // namespace Hzn::Framework::Managers
