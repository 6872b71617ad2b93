#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/resources/update/AssetBundleDownloader.h"
#include "client/resources/update/Options.h"
#include "client/resources/update/VersionRecords.h"
#include "engine/scene/Routine.h"

namespace Engine {
class WebRequest;
}

namespace Hzn::Framework::Managers {

/// The end of one transfer. `error` is empty when the file is at `filePath`.
using OnDownloadFileFinished = std::function<void(const std::string& fileName, std::int64_t size,
                                                  const std::string& error, const std::string& filePath)>;
using OnGetRemoteFileInfo =
    std::function<void(const std::string& fileName, const std::string& error, std::int64_t fileSize,
                       std::chrono::system_clock::time_point lastModified)>;

/// The download engine: fetches single files from the patch server into the download folder. A file is named by its MD5
/// and gets that name only once its bytes bear it out. Owned by the updater, and by its own running transfers.
///
/// Spread over AssetBundleUpdate.cpp and AssetBundleUpdateLists.cpp (the lists).
class AssetBundleUpdate : public std::enable_shared_from_this<AssetBundleUpdate> {
public:
    static constexpr int MB = 1024 * 1024;
    static constexpr int KB = 1024;
    static constexpr std::string_view LOCAL_RES_VER_KEY = "LOCAL_RES_VER_KEY";
    static constexpr std::string_view LOCAL_RES_NEXT_VER_KEY = "LOCAL_RES_NEXT_VER_KEY";
    static constexpr std::string_view DEFAULT_RES_VER = "0.0.0.0";
    static constexpr std::string_view webRequestTimeoutError = "Request timeout";
    static constexpr int timeoutRetryCountMax = 3;
    static constexpr int HTTP_TIMEOUT_MSEC = 60;  ///< In seconds, despite the name.
    /// Ends the name of a file while it is being downloaded.
    static constexpr std::string_view kPartialSuffix = ".part";
    /// The error of a body that went on past the file's listed size.
    static constexpr std::string_view kTooLongError = "The file is longer than its listed size";

    explicit AssetBundleUpdate(Options options) : m_options(std::move(options)) {}

    /// The files are fetched from the platform's folder below this address.
    void SetSourceAssetBundleURL(std::string_view absolutePath);
    void Init(std::string_view url) { SetSourceAssetBundleURL(url); }
    const std::string& BaseDownloadingURL() const { return m_baseDownloadingURL; }
    void SetTimeout(float seconds) { m_timeout = seconds; }

    const std::string& LocalAppVer() const { return m_localAppVer; }
    void SetLocalAppVer(std::string version) { m_localAppVer = std::move(version); }
    /// The versions of the two cached lists, kept in the preferences.
    static std::string LocalResVer();
    static void SetLocalResVer(std::string_view version);
    static std::string LocalNextResVer();
    static void SetLocalNextResVer(std::string_view version);

    /// One transfer, resumed after each time-out until it has had `timeoutRetryCountMax` retries. It calls back once,
    /// unless it is stopped or cleared first.
    Engine::Routine DownloadFile(std::string bundleName, std::string fileName, OnDownloadFileFinished onFinished,
                                 std::string dir, FileMode fileMode, std::int64_t remoteFileSize,
                                 std::chrono::system_clock::time_point remoteLastModified = {}, int retryTimes = 0);
    /// The same for a row of a version list.
    Engine::Routine DownloadRow(const RES_ITEM_DATA& row, FileMode fileMode, OnDownloadFileFinished onFinished);
    /// Whether a transfer's error says that the server has no such file, rather than that it couldn't be had.
    static bool IsMissingOnServer(std::string_view error);
    enum class Partial { Keep, Delete };
    /// Removes a file from the download folder and, when asked, whatever has arrived of it so far, which a later
    /// transfer of the file would otherwise resume.
    void DeleteFile(const std::string& fileName, Partial partial) const;
    /// Removes only what has arrived of a file so far.
    void DeletePartial(const std::string& fileName) const;

    Engine::Routine GetRemoteFileInfo(std::string fileName, OnGetRemoteFileInfo onGetRemoteFileInfo);

    /// Whether a transfer of the file is running or waiting for its turn, and so holds its partial file.
    bool IsTransferring(std::string_view fileName) const;
    /// The bytes that the running transfers have received.
    std::int64_t GetDownloadFileSize() const;
    /// The mean progress of the running transfers.
    float GetDownloadPorgress() const;
    /// Drops the running transfers, which then never call back, and the three sets.
    void Clear();

    /// "1023.00B", "1.00KB", "1.00MB".
    static std::string GetSizeString(std::int64_t byteLength);
    static bool ResolvePatchesList(std::string_view text, std::vector<PatchesInfo>& patches, std::string& error);
    static bool ResolveVersionList(std::string_view text, std::vector<std::string>& versions, std::string& error);
    static std::string GetMD5HashFromFile(const std::filesystem::path& file);

    /// A comparison by content, for tools: which of the server's bundles are neither in the local set nor on disk.
    void SetAssetInfos(std::optional<PackageList> local, std::optional<PackageList> server);
    void SetDownloadAssetBundleInfos();
    void FilterDownloadAssetBundleInfos();
    const PackageList& DownloadAssetInfos() const { return m_dowloadAssetInfos; }
    static void GetDowloadInfo(const PackageList& infos, int& count, float& size);

private:
    class Transfer;

    /// Whether an earlier transfer of the same file is still running.
    bool MustWaitForTurn(const Transfer& transfer) const;
    enum class Prepared {
        Whole,   ///< The file is there.
        Verify,  ///< The file is there at its size, but not yet found whole in this run.
        Check,   ///< The partial file is as long as the file, and may be it.
        Fetch,   ///< The partial file holds whatever is worth keeping, and the rest is to be asked for.
    };
    /// A file of the final name counts only when this run has found it whole. In append mode one at its size is
    /// digested where it stands; in create mode it is fetched again.
    Prepared PrepareResume(const std::string& fileName, std::int64_t remoteFileSize,
                           std::chrono::system_clock::time_point remoteLastModified, FileMode fileMode) const;
    std::filesystem::path FilePath(const std::string& fileName) const;

    Options m_options;
    std::string m_baseDownloadingURL;
    std::string m_localAppVer{DEFAULT_RES_VER};
    float m_timeout = HTTP_TIMEOUT_MSEC;
    std::list<Transfer*> m_currentRequests;  ///< Each lives in its routine, and leaves this list when that ends.
    std::optional<PackageList> m_localAssetInfos;
    std::optional<PackageList> m_serverAssetInfos;
    PackageList m_dowloadAssetInfos;
};

}  // namespace Hzn::Framework::Managers
