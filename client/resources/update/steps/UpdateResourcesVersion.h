#pragma once

#include "client/resources/update/UpdateManager.h"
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

    // What has been loaded; each is false only while its load runs.
    bool isLoadStreamingVersion = true;
    bool isLoadPersistentFiles = true;
    bool isLoadServerVersion = true;
    bool isLoadServerNextVersion = true;
    /// The downloaded files, as they were before the lists were loaded.
    Managers::PersistentFiles PersistentFiles;
};

}  // namespace Hzn::Framework::Managers
