#pragma once

#include "client/resources/update/steps/HotUpdateFlow.h"

namespace Hzn::Framework::Managers {

/// Decides whether this application may run with the version service's entry.
class CheckAppVersion final : public HotUpdateFlow {
public:
    static constexpr HotUpdateAttribute kAttribute{false, UpdateFlow::CheckAppVersion,
                                                   UpdateTime::LoginFront | UpdateTime::LoginLater};

private:
    Engine::Routine DoFlow() override;
    void AskForNewApplication();
};

}  // namespace Hzn::Framework::Managers
