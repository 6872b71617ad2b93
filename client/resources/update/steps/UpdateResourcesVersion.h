#pragma once

#include "client/resources/update/steps/HotUpdateFlow.h"

namespace Hzn::Framework::Managers {

/// Loads the package's list and the server's lists, and works out which bundles are missing.
class UpdateResourcesVersion final : public HotUpdateFlow {
public:
    static constexpr HotUpdateAttribute kAttribute{false, UpdateFlow::UpdateResourcesVersion,
                                                   UpdateTime::LoginFront | UpdateTime::LoginLater};

private:
    Engine::Routine DoFlow() override;
    Engine::Routine LoadNextList();
};

}  // namespace Hzn::Framework::Managers
