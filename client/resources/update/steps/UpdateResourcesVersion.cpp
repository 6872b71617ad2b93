/*
 * Gathers the package's list, the downloaded files and the server's current and next lists, then
 * has the manager work out what is missing. DoFlow loads them one after another, because the file
 * check and CheckoutFileFull take them all, and refreshes the resource state last. LoadNextList
 * leaves its result in gm->PreServerVersion, which is empty when no separate next version is
 * named.
 */
#include "client/resources/update/steps/UpdateResourcesVersion.h"

#include <fmt/format.h>

#include "client/resources/update/UpdateManager.h"
#include "client/resources/update/steps/LoadServerVersion.h"
#include "engine/base/Text.h"

namespace Hzn::Framework::Managers {

Engine::Routine UpdateResourcesVersion::DoFlow() {
    // A later login whose server version equals the local one skips all loading and leaves
    // background runs going.
    if (m_updateType == UpdateTime::LoginLater && gm->serverJson.resVer == AssetBundleUpdate::LocalResVer()) {
        co_return gm->SetResourceState(ResourceCheckResult::ResourceFull);
    }
    // The comparison is about to delete the files that a background run is writing.
    gm->AbandonBackgroundRuns();

    isLoadStreamingVersion = false;
    const auto takePackageList = [this](const std::optional<std::string>& text) {
        // Missing or empty text leaves StreamingVersion as it was, yet the load still counts as
        // done.
        if (text && !text->empty()) gm->ResolveDecryptedVersionData(*text, gm->StreamingVersion);
        isLoadStreamingVersion = true;
    };
    Engine::Routine read = UpdateManager::LoadStreamingVersion(takePackageList);
    co_await std::move(read);
    isLoadPersistentFiles = false;
    PersistentFiles = UpdateManager::GetPersistentFiles();
    isLoadPersistentFiles = true;
    isLoadServerVersion = false;
    co_await LoadCurrentList();
    isLoadServerVersion = true;
    isLoadServerNextVersion = false;
    co_await LoadNextList();
    isLoadServerNextVersion = true;

    const ServerList* next = gm->PreServerVersion ? &*gm->PreServerVersion : nullptr;
    co_await UpdateManager::CheckFiles(
        gm->options.LocalAssetBundlePath,
        gm->UncheckedFiles(gm->StreamingVersion, gm->ServerVersion, next, PersistentFiles));
    // The next list is looked up again, since the pointer taken before the wait would dangle if
    // PreServerVersion were emptied meanwhile.
    gm->CheckoutFileFull(gm->StreamingVersion, gm->ServerVersion,
                         gm->PreServerVersion ? &*gm->PreServerVersion : nullptr, PersistentFiles);
    gm->RefreshResourceState();
    if (m_updateType == UpdateTime::LoginFront) m_listener->ResourceState(gm->ResourceState());
}

Engine::Routine UpdateResourcesVersion::LoadNextList() {
    const ServerJson entry = gm->serverJson;
    std::optional<ServerList> list;
    gm->preServerVersionSource = {};
    if (!entry.preResVersion.empty() && entry.preResVersion != entry.resVer) {
        // For example, prePatch "p/", platform "Android", file name "v_" and version "12" give
        // "p/android/v_12".
        const std::string url =
            fmt::format("{0}{1}/{2}{3}", entry.prePatch, Engine::Text::ToLower(gm->options.platform),
                        gm->options.VersionFileName, entry.preResVersion);
        const auto cache =
            CacheFile(gm->options.NextVersionFileName, entry.preResVersion == AssetBundleUpdate::LocalNextResVer());
        LoadServerVersion loader(*gm, m_listener, entry.preResVersion, url, cache,
                                 [&](ServerList loaded, bool) { list = std::move(loaded); });
        co_await loader.Start();
        gm->preServerVersionSource = {.version = entry.preResVersion, .url = url, .isNext = true};
    }
    // Stored only after the load, because the cache flag above compares with the version stored
    // before; an empty version is stored too.
    AssetBundleUpdate::SetLocalNextResVer(entry.preResVersion);
    gm->PreServerVersion = std::move(list);
}

}  // namespace Hzn::Framework::Managers
