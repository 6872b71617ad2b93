#include "client/resources/manager/ResVersion.h"

#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/update/UpdateManager.h"

namespace Hzn::Framework::Managers {

void ResVersionABMode::InitPath() {
    STREAMING_ASSET_PATH = ResourceMgr::StreamingAssetBundlePath();
    PERSISTENT_ASSET_PATH = ResourceMgr::LocalAssetBundlePath();
}

std::string ResVersionABMode::ResName2FullPath(const std::string& /*resName*/, const std::string& resHash,
                                               bool isPackage) const {
    return (isPackage ? STREAMING_ASSET_PATH : PERSISTENT_ASSET_PATH) + '/' + resHash;
}

ResItemRow ResVersionABMode::TryGetValue(const std::string& resName) const {
    const ServerList& list = UpdateManager::GetInstance()->ServerVersion;
    const auto found = list.find(resName);
    if (found == list.end()) return nullptr;
    // Not kept from one lookup to the next: one made during an update comes before `isPackage` is settled.
    RES_ITEM_DATA& row = *found->second;
    row.resFullPath = ResName2FullPath(row.resName, row.resHash, row.isPackage);
    return found->second;
}

}  // namespace Hzn::Framework::Managers
