#pragma once

#include "client/resources/update/steps/HotUpdateFlow.h"

namespace Hzn::Framework::Managers {

/// Decides whether this application may run with the version service's entry.
class CheckAppVersion final : public HotUpdateFlow {
public:
    static constexpr HotUpdateAttribute kAttribute{false, UpdateFlow::CheckAppVersion,
                                                   UpdateTime::LoginFront | UpdateTime::LoginLater};
    /// A player's answer. Kept for scripts and tools that name it; the step's own questions have one answer.
    enum class SelectResult { None = 0, Ok = 1, Cancel = 2 };

    /// Whether the entry admitted this application, once the step has run.
    bool IsMatch() const { return isMatch; }

private:
    Engine::Routine DoFlow() override;
    void AskForNewApplication();

    std::string appRange;  ///< Takes no part: the entry's own range decides.
    bool isMatch = false;
    bool hasError = false;  ///< Takes no part.
    SelectResult m_TmpSelectResult = SelectResult::None;
};

}  // namespace Hzn::Framework::Managers
