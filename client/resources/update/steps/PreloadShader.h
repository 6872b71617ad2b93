#pragma once

#include "client/resources/update/steps/HotUpdateFlow.h"

namespace Hzn::Framework::Managers {

/// Lets the listener take in the files, unless a login finds them as the run before it left them.
class PreloadShader final : public HotUpdateFlow {
public:
    static constexpr HotUpdateAttribute kAttribute{true, UpdateFlow::PreloadShader,
                                                   UpdateTime::LoginFront | UpdateTime::LoginLater};

private:
    Engine::Routine DoFlow() override;
};

}  // namespace Hzn::Framework::Managers
