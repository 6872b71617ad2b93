#pragma once

#include <functional>
#include <string>

#include "client/resources/update/steps/HotUpdateFlow.h"

namespace Hzn::Framework::Managers {

/// Asks the version service until it gives a usable reply, and keeps the entry that the listener chooses.
class GetAppVersion final : public HotUpdateFlow {
public:
    using ErrorType = AppVersionError;

    static constexpr HotUpdateAttribute kAttribute{true, UpdateFlow::GetAppVersion,
                                                   UpdateTime::LoginFront | UpdateTime::LoginLater};

    /// Passes on the raw reply. Nothing is called when the request fails or updating is off.
    void InGameRequestResVersion(std::function<void(const std::string&)> callback);

    Engine::Lifetime::Watcher Watch() const { return m_lifetime.Watch(); }

private:
    Engine::Routine DoFlow() override;
    Engine::Routine SendRequest();
    void OnRequestSuccess(const std::string& text);
    void OnRequestFailed(const std::string& error, ErrorType errorType);

    RequestState m_requestState = RequestState::UNUNITED;
    Engine::Lifetime m_lifetime;
};

}  // namespace Hzn::Framework::Managers
