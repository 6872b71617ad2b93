// The hot update's lists: the current one, the server's, and the files cached from them.
#include <fmt/format.h>

#include "client/framework/boot/Debug.h"
#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/resources/update/UpdateManager.h"
#include "client/resources/update/steps/HotUpdateFlow.h"
#include "engine/base/File.h"

namespace Hzn::Framework::Managers {
namespace {

using GameFramework::Tool::LuaHelper::EventTracking;
using Tracking = GameFramework::EventTrackingEnum;

constexpr int kStatusOk = 200;

}  // namespace

Engine::Routine HotUpdateFlow::LoadCurrentList() {
    const std::string version = gm->serverJson.resVer;
    const std::string url =
        fmt::format("{0}{1}{2}", gm->bundleUpdate->BaseDownloadingURL(), gm->options.VersionFileName, version);
    const auto cache = CacheFile(gm->options.VersionFileName, version == AssetBundleUpdate::LocalResVer());

    EventTracking(Tracking::StartRequestResourceList, "Start request resource list", "0");
    ServerList list;
    bool cached = false;
    co_await LoadServerVersion(url, cache, &list, &cached);
    EventTracking(Tracking::RequestResourceListSucceeded, "Request for resource list succeeded", "0");

    gm->ServerVersion = std::move(list);
    gm->serverVersionChanged = true;
    gm->serverVersionCached = cached;
    // This names the cached list. Whether its files are here is found out anew at every start.
    AssetBundleUpdate::SetLocalResVer(version);
}

Engine::Routine HotUpdateFlow::LoadServerVersion(std::string url, std::filesystem::path savePath, ServerList* list,
                                                 bool* cached) {
    if (const auto text = Engine::File::ReadText(savePath); text && ReadList(*text, *list)) {
        if (cached) *cached = true;
        co_return;
    }
    if (cached) *cached = false;
    std::error_code ignored;
    std::filesystem::remove(savePath, ignored);

    std::string text;
    int status = 0;
    const auto onText = [&](const std::string& body) {
        text = body;
        status = kStatusOk;
    };
    const auto onError = [&](const std::string&, int responseCode) {
        text.clear();
        status = responseCode;
    };
    while (true) {
        Engine::Routine request = UpdateManager::OnConnectHttps(url, {}, onText, onError);
        co_await std::move(request);
        if (ReadList(text, *list)) break;
        const Question retry;
        m_listener->LoadServerVersionFailure(m_updateType, status, retry.Ok());
        co_await retry.Answered();
    }
    try {
        Engine::File::Write(savePath, text);
    } catch (const std::exception& error) {
        // A full disk is for the space check to report. The next start fetches the list again.
        Debug::LogWarning(error.what());
    }
}

bool HotUpdateFlow::ReadList(const std::string& text, ServerList& list) const {
    return gm->ResolveDecryptedVersionData(text, list) && !list.empty();
}

std::filesystem::path HotUpdateFlow::CacheFile(const std::string& name, bool isCurrent) const {
    const auto file = std::filesystem::path(gm->options.LocalVersionFilePath) / name;
    std::error_code ignored;
    if (!isCurrent) std::filesystem::remove(file, ignored);
    return file;
}

}  // namespace Hzn::Framework::Managers
