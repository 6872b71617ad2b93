#pragma once

#include <filesystem>
#include <string>

#include "client/resources/update/VersionRecords.h"
#include "client/resources/update/steps/HotUpdateFlow.h"

namespace Hzn::Framework::Managers {

/// Loads the package's list and the server's lists, and works out which bundles are missing.
class UpdateResourcesVersion final : public HotUpdateFlow {
public:
    static constexpr HotUpdateAttribute kAttribute{false, UpdateFlow::UpdateResourcesVersion,
                                                   UpdateTime::LoginFront | UpdateTime::LoginLater};

private:
    Engine::Routine DoFlow() override;
    Engine::Routine LoadCurrentList();
    Engine::Routine LoadNextList();

    /// Fills `list` from the cache file, or else from the server, asking the player after each failure.
    Engine::Routine LoadServerVersion(std::string url, std::filesystem::path savePath, ServerList* list);
    /// An empty or broken list is refused, or the files that it lacks would be deleted.
    bool ReadList(const std::string& text, ServerList& list) const;
    /// The path of a cache file, which is removed unless it is of the wanted version.
    std::filesystem::path CacheFile(const std::string& name, bool isCurrent) const;
};

}  // namespace Hzn::Framework::Managers
