#pragma once

#include "client/resources/update/steps/HotUpdateFlow.h"

namespace Hzn::Framework::Managers {

/// Waits for the expansion file, in the edition that has one, and opens the package files for reading.
class CheckOBBFile final : public HotUpdateFlow {
public:
    static constexpr HotUpdateAttribute kAttribute{true, UpdateFlow::CheckOBBFile, UpdateTime::LoginFront};

private:
    Engine::Routine DoFlow() override;
};

}  // namespace Hzn::Framework::Managers
