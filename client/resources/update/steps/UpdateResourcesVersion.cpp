#include "client/resources/update/steps/UpdateResourcesVersion.h"

#include <fmt/format.h>

#include "client/framework/boot/Debug.h"
#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/resources/update/UpdateManager.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"

namespace Hzn::Framework::Managers {
namespace {

using GameFramework::Tool::LuaHelper::EventTracking;
using Tracking = GameFramework::EventTrackingEnum;

constexpr int kStatusOk = 200;

}  // namespace

Engine::Routine UpdateResourcesVersion::DoFlow() {
    if (m_updateType == UpdateTime::LoginLater && gm->serverJson.resVer == AssetBundleUpdate::LocalResVer()) {
        co_return gm->SetResourceState(ResourceCheckResult::ResourceFull);
    }
    // The comparison is about to delete the files that a background run is writing.
    gm->AbandonBackgroundRuns();

    const auto takePackageList = [this](const std::optional<std::string>& text) {
        if (text && !text->empty()) gm->ResolveDecryptedVersionData(*text, gm->StreamingVersion);
    };
    Engine::Routine read = UpdateManager::LoadStreamingVersion(takePackageList);
    co_await std::move(read);
    co_await LoadCurrentList();
    co_await LoadNextList();

    gm->CheckoutFileFull();
    gm->RefreshResourceState();
    if (m_updateType == UpdateTime::LoginFront) m_listener->ResourceState(gm->ResourceState());
}

Engine::Routine UpdateResourcesVersion::LoadCurrentList() {
    const std::string version = gm->serverJson.resVer;
    const std::string url =
        fmt::format("{0}{1}{2}", gm->bundleUpdate->BaseDownloadingURL(), gm->options.VersionFileName, version);
    const auto cache = CacheFile(gm->options.VersionFileName, version == AssetBundleUpdate::LocalResVer());

    EventTracking(Tracking::StartRequestResourceList, "Start request resource list", "0");
    ServerList list;
    co_await LoadServerVersion(url, cache, &list);
    EventTracking(Tracking::RequestResourceListSucceeded, "Request for resource list succeeded", "0");

    gm->ServerVersion = std::move(list);
    gm->serverVersionChanged = true;
    // This names the cached list. Whether its files are here is found out anew at every start.
    AssetBundleUpdate::SetLocalResVer(version);
}

Engine::Routine UpdateResourcesVersion::LoadNextList() {
    const ServerJson entry = gm->serverJson;
    std::optional<ServerList> list;
    if (!entry.preResVersion.empty() && entry.preResVersion != entry.resVer) {
        const std::string url =
            fmt::format("{0}{1}/{2}{3}", entry.prePatch, Engine::Text::ToLower(gm->options.platform),
                        gm->options.VersionFileName, entry.preResVersion);
        const auto cache =
            CacheFile(gm->options.NextVersionFileName, entry.preResVersion == AssetBundleUpdate::LocalNextResVer());
        co_await LoadServerVersion(url, cache, &list.emplace());
    }
    AssetBundleUpdate::SetLocalNextResVer(entry.preResVersion);
    gm->PreServerVersion = std::move(list);
}

Engine::Routine UpdateResourcesVersion::LoadServerVersion(std::string url, std::filesystem::path savePath,
                                                          ServerList* list) {
    if (const auto cached = Engine::File::ReadText(savePath); cached && ReadList(*cached, *list)) co_return;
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

bool UpdateResourcesVersion::ReadList(const std::string& text, ServerList& list) const {
    return gm->ResolveDecryptedVersionData(text, list) && !list.empty();
}

std::filesystem::path UpdateResourcesVersion::CacheFile(const std::string& name, bool isCurrent) const {
    const auto file = std::filesystem::path(gm->options.LocalVersionFilePath) / name;
    std::error_code ignored;
    if (!isCurrent) std::filesystem::remove(file, ignored);
    return file;
}

}  // namespace Hzn::Framework::Managers
