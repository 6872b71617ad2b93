#pragma once

#include <string>

#include "client/resources/update/VersionRecords.h"

namespace Hzn::Framework::Managers {

/// The resource manager's view of the version data: which bundles exist, and in which files.
class ResVersionBase {
public:
    virtual ~ResVersionBase() = default;

    virtual void InitPath() = 0;
    virtual std::string ResName2FullPath(const std::string& resName, const std::string& resHash,
                                         bool isPackage) const = 0;
    /// Whether the data could be had.
    virtual bool ReadSync() = 0;
    /// The bundle's row with its `resFullPath` filled in, or null.
    virtual ResItemRow TryGetValue(const std::string& resName) const = 0;

protected:
    std::string STREAMING_ASSET_PATH;
};

/// Looks bundles up in the updater's current list.
class ResVersionABMode final : public ResVersionBase {
public:
    void InitPath() override;
    std::string ResName2FullPath(const std::string& resName, const std::string& resHash, bool isPackage) const override;
    bool ReadSync() override { return true; }
    ResItemRow TryGetValue(const std::string& resName) const override;

private:
    std::string PERSISTENT_ASSET_PATH;
};

}  // namespace Hzn::Framework::Managers
