#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/resources/update/IUpdateListener.h"
#include "client/resources/update/VersionRecords.h"
#include "engine/base/Event.h"
#include "engine/scene/Routine.h"

namespace Hzn::Framework::Managers {

class UpdateManager;

/// One step of one run. Each kind of step has a static `kAttribute`, which says what runs it takes part in.
/// The updater owns its steps and runs their routines, so a routine may use its step and the updater freely.
///
/// Spread over HotUpdateFlow.cpp and HotUpdateFlowLists.cpp (the lists).
class HotUpdateFlow {
public:
    virtual ~HotUpdateFlow() = default;

    virtual void SetFlowState(UpdateManager& manager, UpdateTime updateTime, std::shared_ptr<IUpdateListener> listener);
    /// The step's body, then `OnComplete`.
    virtual Engine::Routine OnFlow();
    virtual void Stop() {}

    /// The run ends here, without completing.
    bool IsError() const { return m_isError; }
    /// The run ends here, as complete.
    bool IsComplete() const { return m_isComplete; }

    Engine::Event<> OnComplete;

protected:
    /// A question to the player: hand `Ok` to the listener, then wait for it. An answer after the run is harmless.
    class Question {
    public:
        IUpdateListener::Action Ok() const {
            return [answered = m_answered] { *answered = true; };
        }
        Engine::Routine Answered() const;

    private:
        std::shared_ptr<bool> m_answered = std::make_shared<bool>(false);
    };

    virtual Engine::Routine DoFlow() = 0;

    // The server's version lists, which more than one step loads.

    /// Makes the current version's list the updater's `ServerVersion`, from the cache file when that is of the version.
    Engine::Routine LoadCurrentList();
    /// The path of a cache file, which is removed unless it is of the wanted version.
    std::filesystem::path CacheFile(const std::string& name, bool isCurrent) const;

    UpdateManager* gm = nullptr;
    /// The one that the run began with.
    std::shared_ptr<IUpdateListener> m_listener;
    UpdateTime m_updateType = UpdateTime::LoginFront;
    bool m_isError = false;
    bool m_isComplete = false;
};

}  // namespace Hzn::Framework::Managers
