// The hot update's lists: the current one, the server's, and the files cached from them.
#include <fmt/format.h>

#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/resources/update/UpdateManager.h"
#include "client/resources/update/steps/HotUpdateFlow.h"
#include "client/resources/update/steps/LoadServerVersion.h"

namespace Hzn::Framework::Managers {
namespace {

using GameFramework::Tool::LuaHelper::EventTracking;
using Tracking = GameFramework::EventTrackingEnum;

}  // namespace

Engine::Routine HotUpdateFlow::LoadCurrentList() {
    const std::string version = gm->serverJson.resVer;
    const std::string url =
        fmt::format("{0}{1}{2}", gm->bundleUpdate->BaseDownloadingURL(), gm->options.VersionFileName, version);
    const auto cache = CacheFile(gm->options.VersionFileName, version == AssetBundleUpdate::LocalResVer());

    EventTracking(Tracking::StartRequestResourceList, "Start request resource list", "0");
    ServerList list;
    bool cached = false;
    LoadServerVersion loader(*gm, m_listener, version, url, cache, [&](ServerList loaded, bool fromCache) {
        list = std::move(loaded);
        cached = fromCache;
    });
    co_await loader.Start();
    EventTracking(Tracking::RequestResourceListSucceeded, "Request for resource list succeeded", "0");

    gm->ServerVersion = std::move(list);
    gm->serverVersionSource = {.version = version, .url = url};
    gm->serverVersionChanged = true;
    gm->serverVersionCached = cached;
    // This names the cached list. Whether its files are here is found out anew at every start.
    AssetBundleUpdate::SetLocalResVer(version);
}

std::filesystem::path HotUpdateFlow::CacheFile(const std::string& name, bool isCurrent) const {
    const auto file = std::filesystem::path(gm->options.LocalVersionFilePath) / name;
    std::error_code ignored;
    if (!isCurrent) std::filesystem::remove(file, ignored);
    return file;
}

}  // namespace Hzn::Framework::Managers
