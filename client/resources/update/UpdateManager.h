#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/resources/update/AssetBundleDownloadList.h"
#include "client/resources/update/AssetBundleUpdate.h"
#include "client/resources/update/IUpdateListener.h"
#include "client/resources/update/Options.h"
#include "client/resources/update/UpdateTypes.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ScriptComponent.h"

namespace Hzn::Framework::Managers {

class HotUpdateFlow;

/// The length of each downloaded file, by its name.
using PersistentFiles = std::map<std::string, std::int64_t>;

/// Where one of the server's version lists was had from, so that it can be asked for again.
struct ListSource {
    std::string version;  ///< Empty before the list is loaded.
    std::string url;
    bool isNext = false;  ///< The next version's list, rather than the current one.
};

/// Brings the downloaded bundles up to date, in runs made of steps (docs/updating.md), and keeps what the runs find
/// out: the resource manager looks every bundle up in `ServerVersion`. One instance, from first use to shutdown.
///
/// Spread over UpdateManager.cpp and UpdateManagerLists.cpp (the version lists).
class UpdateManager : public Engine::ScriptComponent {
public:
    using IListener = IUpdateListener;
    using TextCallback = std::function<void(const std::string& text)>;
    using ErrorCallback = std::function<void(const std::string& error, int responseCode)>;
    using ListCallback = std::function<void(const std::optional<std::string>& text)>;

    static constexpr int HTTP_TIMEOUT_MSEC = 10;           ///< In seconds, despite the name.
    static constexpr std::size_t kMaxTextSize = 64 << 20;  ///< Of a text that `OnConnectHttps` fetches.

    static Engine::Handle<UpdateManager> GetInstance();

    UpdateManager& Init(Options newOptions);
    /// The listener of the login runs, and of background runs too until those have their own.
    void AddListener(std::shared_ptr<IListener> listener) { m_listener = std::move(listener); }
    void AddBackgroundListener(std::shared_ptr<IListener> listener) { m_backgroundListener = std::move(listener); }
    void Dispose();
    void OnDestroy() override { StopAllRoutines(); }

    /// Starts a run, whether or not another is in progress.
    static void CheckAndUpdate(UpdateTime updateTime);
    /// Ends the newest run without completing it.
    void StopUpdate();
    /// Ends any background run in silence, and leaves the other runs alone.
    void AbandonBackgroundRuns();

    bool CheckAvailableSpace(std::int64_t size);

    std::string serverAppVersion() const { return serverJson.appVer; }
    static std::string localAppVer();
    static std::string localResVer();

    /// Asks the version service again, once for each run that has asked it, and passes on every reply that comes.
    static void InGameRequestResVersion(const TextCallback& callback);
    /// Makes one bundle of `ServerVersion` available; at once when it ships in the package or isn't in the list (which
    /// is an error).
    void DownloadABByResName(const std::string& resName, OnDownloadFileFinished onFinished);
    /// After the server answered that it lacks a file that one of its lists names, as when a release is rebuilt under
    /// the same version: asks for that list once more, with no question to the player, and keeps it as the cache file.
    /// The callback gets the new list, or none when it can't be had or its cache now belongs to another version.
    Engine::Routine RefetchList(ListSource source, std::function<void(std::optional<ServerList> list)> onList);
    /// A GET of a text. Either callback may be empty.
    static Engine::Routine OnConnectHttps(std::string url, std::string userData, TextCallback onSuccess,
                                          ErrorCallback onError);

    // The version lists.

    /// Replace the list's rows. False at the first broken row, with the rows before it kept.
    bool ResolveDecryptedVersionData(std::string_view text, ServerList& list) const;
    bool ResolveDecryptedVersionData(std::string_view text, ServerList& list, std::string& versionId,
                                     std::string& error) const;
    bool ResolveDecryptedVersionData(std::string_view text, PackageList& list) const;
    /// Reads the package's own list; the callback gets none when that fails.
    static Engine::Routine LoadStreamingVersion(ListCallback callback);
    static Engine::Routine AndroidLoadStreamingVersion(ListCallback callback);
    static bool CheckStreamingAssetPatchesExits();
    /// Whether the application package itself holds a path below its assets folder.
    static bool IsAssetExists(const std::string& assetPath);
    static std::string SplitVersion(std::string_view version, int count);

    // What is missing.

    static PersistentFiles GetPersistentFiles();
    /// Of the scripts, only those compiled for this process's word size are wanted.
    static bool CheckDownloadLua(std::string_view bundleName);
    /// Compares the server's lists with the package and the downloaded files: marks the rows that the package lacks,
    /// rebuilds both download lists, drops from `next` what doesn't change, and deletes the files that nothing claims.
    /// Gives the rows to download now.
    std::vector<ResItemRow> CheckoutFileFull(const PackageList& package, ServerList& server, ServerList* next,
                                             const PersistentFiles& files);
    /// The same for the updater's own lists and the download folder as it is now.
    std::vector<ResItemRow> CheckoutFileFull();
    /// The downloaded files that the comparison would keep but that this run has not yet found whole, by name.
    std::vector<std::string> UncheckedFiles(const PackageList& package, const ServerList& server,
                                            const ServerList* next, const PersistentFiles& files) const;
    /// The same for the updater's own lists and the download folder as it is now.
    std::vector<std::string> UncheckedFiles() const;
    /// Digests those files a few at a time off the main thread, and deletes each whose bytes belie its name, so that
    /// the comparison fetches it again. The frame goes on meanwhile; ending the routine waits for no digest.
    static Engine::Routine CheckFiles(std::filesystem::path folder, std::vector<std::string> names);
    /// Whether the package can give the bundle of a row that its list names: an entry it can't read in place, such as
    /// a compressed one, or one found damaged, counts as not there, and is downloaded.
    bool PackageHolds(const RES_ITEM_DATA& row) const;
    /// After the entry scripts failed to load: from now on the package's copies of the script bundles count as not
    /// there, downloaded copies are deleted, and the next run compares the lists afresh rather than ending early, so
    /// that it fetches them. False when nothing can be fetched, as with updating off.
    bool RepairScripts();
    /// The same for the named bundles, found unreadable.
    bool RepairBundles(const std::vector<std::string>& names);
    void RefreshResourceState();
    ResourceCheckResult ResourceState() const { return m_resourceState; }
    void SetResourceState(ResourceCheckResult state) { m_resourceState = state; }

    /// The lists of the latest comparison, and empty before the first. The current one is that of the latest run.
    std::shared_ptr<AssetBundleDownloadList> GetCurrentDownloadList() const;
    std::shared_ptr<AssetBundleDownloadList> GetLoginDownloadList() const { return m_loginDownloadList; }
    std::shared_ptr<AssetBundleDownloadList> GetNextVersionDownloadList() const { return m_nextVersionDownloadList; }
    std::vector<ResItemRow> PatchesList() const { return GetCurrentDownloadList()->NeedDownloadList(); }

    /// The update time of the latest run.
    UpdateTime UpdateTimeOfRun() const { return m_updateTime; }
    /// Real seconds since the latest run began.
    float RunSeconds() const;

    // What the steps pass on to one another and to later runs.

    Options options;
    std::shared_ptr<AssetBundleUpdate> bundleUpdate = std::make_shared<AssetBundleUpdate>(options);
    ServerJson serverJson;
    PackageList StreamingVersion;
    ServerList ServerVersion;  ///< The package's own list, when updating is off.
    std::optional<ServerList> PreServerVersion;
    bool serverVersionChanged = false;  ///< `ServerVersion` was replaced since the resource manager last took it in.
    /// `ServerVersion` was read from the cache file, which names the version but can't show that the server still has
    /// that list: a list republished under the same version leaves it naming files that the server no longer has.
    bool serverVersionCached = false;
    std::int64_t downloadSize = 0;      ///< Bytes completed by the latest patch download.
    ListSource serverVersionSource;     ///< Of `ServerVersion`, when it came from the server or its cache.
    ListSource preServerVersionSource;  ///< Of `PreServerVersion`.

private:
    Engine::Routine Run(UpdateTime updateTime);
    /// The transfer of `DownloadABByResName`, which takes the row from a fresh list once should the server lack it.
    Engine::Routine FetchOnDemand(std::string key, ResItemRow row, std::string resName,
                                  OnDownloadFileFinished onFinished);
    std::shared_ptr<IListener> ListenerOf(UpdateTime updateTime) const;

    /// Where the package's files found unusable are noted, so that later runs keep reading the downloaded copies.
    std::filesystem::path UnusablePackageFilesPath() const;
    void LoadUnusablePackageFiles();

    static constexpr const char* kUnusablePackageFiles = "unusable";
    std::set<std::string> m_unusablePackageFiles;  ///< The package's files, by name.
    std::shared_ptr<IListener> m_listener = std::make_shared<IListener>();
    std::shared_ptr<IListener> m_backgroundListener;
    ResourceCheckResult m_resourceState = ResourceCheckResult::ResourceFull;
    UpdateTime m_updateTime = UpdateTime::LoginFront;
    std::shared_ptr<AssetBundleDownloadList> m_loginDownloadList = std::make_shared<AssetBundleDownloadList>();
    std::shared_ptr<AssetBundleDownloadList> m_nextVersionDownloadList = std::make_shared<AssetBundleDownloadList>();
    double m_updaetStartTime = 0;
    Engine::RoutineHandle m_updateCoutine;
    std::shared_ptr<HotUpdateFlow> m_currentFlow;
    /// Every step of every run. They live as long as this component, and so outlive the routines that run on it.
    std::vector<std::shared_ptr<HotUpdateFlow>> m_flowsList;
};

}  // namespace Hzn::Framework::Managers
