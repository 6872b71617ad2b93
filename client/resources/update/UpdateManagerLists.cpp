// The version lists: reading, decrypting and comparing them, and the files they name.
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/lua/LuaResLoader.h"
#include "client/platform/device/PermissionManager.h"
#include "client/resources/package/BundleSystem.h"
#include "client/resources/update/AssetBundleUtility.h"
#include "client/resources/update/FileDigest.h"
#include "client/resources/update/SoundFiles.h"
#include "client/resources/update/UpdateManager.h"
#include "client/resources/update/VersionText.h"
#include "client/resources/update/steps/LoadServerVersion.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"
#include "engine/system/Native.h"

namespace Hzn::Framework::Managers {
namespace {

constexpr const char* kPackageListPath = "Patches/version";
constexpr std::string_view kAndroidHelperClass = "com.ovra.dalvenitools.AndroidHelper";

std::optional<std::string> ReadPackageList() {
    try {
        const auto stream = Core::BundleSystem::Open(Engine::Device::StreamingFolder() + "/" + kPackageListPath, false);
        return std::string(Engine::AsText(stream->ReadAll()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace Permissions = GameFramework::PermissionManager;
constexpr int kStorage = Permissions::WRITE_EXTERNAL_STORAGE_REQUEST_CODE;

/// Some phones keep the expansion file from an application that lacks this permission. The player is asked only once.
bool ShouldAskForStorage() {
    return GameFramework::AppConfigManager::Instance().IsOBBVersion() && !Permissions::CheckSelfPermission(kStorage) &&
           Permissions::GetRequestsNumber(kStorage) == 0;
}

/// Gives the place where the answer will be.
std::shared_ptr<std::optional<bool>> AskForStorage() {
    auto answer = std::make_shared<std::optional<bool>>();
    Permissions::RequestPermissions(kStorage, [answer](int, bool granted) { *answer = granted; });
    return answer;
}

/// Digests at once, each of files one after another: a few keep a disk busy and leave the frame its cores. A digest
/// takes files until it has this many, or this many bytes, so that a folder of small files is seen done in a frame or
/// two and not in one frame for every few files.
constexpr std::size_t kDigestsAtOnce = 4;
constexpr std::size_t kFilesPerDigest = 64;
constexpr std::uintmax_t kBytesPerDigest = 4 << 20;

/// Files digested together, each with its mark at the moment the digest started.
struct Digesting {
    std::vector<std::filesystem::path> files;
    std::vector<SoundFiles::Mark> marks;
    std::unique_ptr<FileDigest> digest;
};

/// Remembers a file whose digest bears out its name, and deletes one whose digest belies it. A file that changed
/// meanwhile, as one that a transfer has just renamed into place, is left for the next look.
void Settle(const std::filesystem::path& file, const SoundFiles::Mark& mark, const FileDigest& digest,
            std::size_t index) {
    if (SoundFiles::MarkOf(file) != mark) return;
    std::string md5;
    try {
        md5 = digest.Result(index);
    } catch (const std::runtime_error&) {
    }
    const std::string name = file.filename().string();
    if (Engine::Text::EqualsIgnoreCase(md5, name)) return SoundFiles::Remember(file, mark);
    Debug::LogWarning("The downloaded file " + name + " is damaged, and is fetched again");
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

/// One comparison of version lists with the package and the download folder.
class Comparison {
public:
    Comparison(const UpdateManager& manager, const PackageList& package, const PersistentFiles& files)
        : m_manager(manager), m_package(package), m_files(files), m_engine(*manager.bundleUpdate) {}

    /// Whether the row's file is on disk at its size, and so would be kept once found whole.
    bool OnDisk(const RES_ITEM_DATA& row) const {
        const auto file = m_files.find(row.resHash);
        return file != m_files.end() && file->second == row.resSize;
    }

    bool InPackage(const RES_ITEM_DATA& row) const {
        const auto shipped = m_package.find(row.resName);
        return shipped != m_package.end() && shipped->second.Size == row.resSize &&
               shipped->second.MD5 == row.resHash && m_manager.PackageHolds(row);
    }

    /// Keeps the row's file when it is on disk, and else puts it on the list. Rows may share a file, which is then
    /// kept for all of them and fetched once.
    void KeepOrFetch(const ResItemRow& row, AssetBundleDownloadList& list) {
        if (OnDisk(*row) && SoundFiles::Knows(Folder() / row->resHash)) {
            m_kept.insert(row->resHash);
        } else if (UpdateManager::CheckDownloadLua(row->resName) && m_wanted.insert(row->resHash).second) {
            list.AddDownloadInfo(row);
        }
    }

    void DeleteUnclaimed(const std::filesystem::path& folder) const {
        std::error_code ignored;
        for (const auto& [name, length] : m_files) {
            if (!m_kept.contains(name) && !IsWantedPartial(name) && !IsHeld(name)) {
                std::filesystem::remove(folder / name, ignored);
            }
        }
    }

private:
    std::filesystem::path Folder() const { return m_manager.options.LocalAssetBundlePath; }

    /// What an earlier transfer left of a file that is still to come, which the next one resumes.
    bool IsWantedPartial(std::string_view name) const {
        constexpr std::string_view suffix = AssetBundleUpdate::kPartialSuffix;
        return name.ends_with(suffix) && m_wanted.contains(std::string(name.substr(0, name.size() - suffix.size())));
    }

    /// A transfer that is running, such as a bundle fetched on demand, writes to the file and gives it its name.
    bool IsHeld(std::string_view name) const {
        constexpr std::string_view suffix = AssetBundleUpdate::kPartialSuffix;
        if (name.ends_with(suffix)) name.remove_suffix(suffix.size());
        return m_engine.IsTransferring(name);
    }

    const UpdateManager& m_manager;
    const PackageList& m_package;
    const PersistentFiles& m_files;
    const AssetBundleUpdate& m_engine;
    std::unordered_set<std::string> m_kept;
    std::unordered_set<std::string> m_wanted;
};

}  // namespace

bool UpdateManager::ResolveDecryptedVersionData(std::string_view text, ServerList& list) const {
    std::string versionId, error;
    return ResolveDecryptedVersionData(text, list, versionId, error);
}

bool UpdateManager::ResolveDecryptedVersionData(std::string_view text, ServerList& list, std::string& versionId,
                                                std::string& error) const {
    list.clear();
    error.clear();
    versionId = VersionText::VersionId(text);
    try {
        VersionText::ReadServerList(text, options.versionColumns, list);
        return true;
    } catch (const std::invalid_argument& fault) {
        error = fault.what();
        return false;
    }
}

bool UpdateManager::ResolveDecryptedVersionData(std::string_view text, PackageList& list) const {
    list.clear();
    const int damaged = VersionText::ReadPackageList(text, options.versionColumns, list);
    if (damaged > 0) {
        // Their bundles count as not in the package, and are downloaded.
        Debug::LogWarning(
            fmt::format("The package's version list has {} damaged rows, which are passed over", damaged));
    }
    return damaged == 0;
}

Engine::Routine UpdateManager::RefetchList(ListSource source,
                                           std::function<void(std::optional<ServerList> list)> onList) {
    const std::string cached = source.isNext ? AssetBundleUpdate::LocalNextResVer() : AssetBundleUpdate::LocalResVer();
    if (source.version.empty() || source.version != cached) co_return onList(std::nullopt);
    Debug::LogWarning(
        fmt::format("The server lacks a file that version list {} names: asking for the list again", source.version));
    const auto cache = std::filesystem::path(options.LocalVersionFilePath) /
                       (source.isNext ? options.NextVersionFileName : options.VersionFileName);
    std::optional<ServerList> fresh;
    LoadServerVersion loader(*this, ListenerOf(m_updateTime), source.version, source.url, cache,
                             [&fresh](ServerList list, bool) { fresh = std::move(list); });
    co_await loader.FetchOnce();
    onList(std::move(fresh));
}

Engine::Routine UpdateManager::LoadStreamingVersion(ListCallback callback) {
    return AndroidLoadStreamingVersion(std::move(callback));
}

Engine::Routine UpdateManager::AndroidLoadStreamingVersion(ListCallback callback) {
    co_await Engine::NextFrame();
    std::optional<std::string> text = ReadPackageList();
    if (!text && ShouldAskForStorage()) {
        const auto granted = AskForStorage();
        while (!granted->has_value()) co_await Engine::NextFrame();
        if (**granted) {
            Core::BundleSystem::Initialize();
            text = ReadPackageList();
        }
    }
    callback(text);
}

bool UpdateManager::CheckStreamingAssetPatchesExits() {
    return IsAssetExists(kPackageListPath);
}

bool UpdateManager::IsAssetExists(const std::string& assetPath) {
    if (!Engine::Device::IsAndroid())
        return Core::BundleSystem::Exists(Engine::Device::StreamingFolder() + "/" + assetPath);
    try {
        return Engine::Native::CallStatic(kAndroidHelperClass, "isAssetExists", {assetPath}).AsBool();
    } catch (const Engine::Native::Error& error) {
        Debug::LogWarning(error.what());
        return false;
    }
}

std::string UpdateManager::SplitVersion(std::string_view version, int count) {
    return VersionText::Cut(version, count);
}

PersistentFiles UpdateManager::GetPersistentFiles() {
    PersistentFiles files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(GetInstance()->options.LocalAssetBundlePath, error)) {
        const auto length = entry.file_size(error);
        if (!error) files[entry.path().filename().string()] = static_cast<std::int64_t>(length);
    }
    return files;
}

bool UpdateManager::CheckDownloadLua(std::string_view bundleName) {
    return !bundleName.starts_with("lua") ||
           bundleName.starts_with("lua64") == GameFramework::LuaResLoader::kReadsLua64;
}

std::vector<ResItemRow> UpdateManager::CheckoutFileFull(const PackageList& package, ServerList& server,
                                                        ServerList* next, const PersistentFiles& files) {
    m_loginDownloadList = std::make_shared<AssetBundleDownloadList>();
    m_nextVersionDownloadList = std::make_shared<AssetBundleDownloadList>();
    Comparison comparison(*this, package, files);

    for (const auto& [name, row] : server) {
        if (!comparison.InPackage(*row)) {
            comparison.KeepOrFetch(row, *m_loginDownloadList);
            row->isPackage = false;
        }
        if (next && next->contains(name) && next->at(name)->resHash == row->resHash) next->erase(name);
    }
    if (next) {
        for (const auto& [name, row] : *next) {
            m_nextVersionDownloadList->AddResourceInfo(row);
            if (!comparison.InPackage(*row)) comparison.KeepOrFetch(row, *m_nextVersionDownloadList);
        }
    }
    comparison.DeleteUnclaimed(options.LocalAssetBundlePath);
    return m_loginDownloadList->NeedDownloadList();
}

std::vector<std::string> UpdateManager::UncheckedFiles(const PackageList& package, const ServerList& server,
                                                       const ServerList* next, const PersistentFiles& files) const {
    const Comparison comparison(*this, package, files);
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    const auto consider = [&](const RES_ITEM_DATA& row) {
        if (comparison.InPackage(row) || !comparison.OnDisk(row) || !seen.insert(row.resHash).second) return;
        if (!SoundFiles::Knows(std::filesystem::path(options.LocalAssetBundlePath) / row.resHash))
            names.push_back(row.resHash);
    };
    for (const auto& [name, row] : server) consider(*row);
    if (next) {
        for (const auto& [name, row] : *next) consider(*row);
    }
    return names;
}

std::vector<std::string> UpdateManager::UncheckedFiles() const {
    return UncheckedFiles(StreamingVersion, ServerVersion, PreServerVersion ? &*PreServerVersion : nullptr,
                          GetPersistentFiles());
}

Engine::Routine UpdateManager::CheckFiles(std::filesystem::path folder, std::vector<std::string> names) {
    // Ending early destroys the digests, which stop at their next piece without being waited for.
    std::vector<Digesting> running;
    for (std::size_t next = 0; next < names.size() || !running.empty();) {
        while (next < names.size() && running.size() < kDigestsAtOnce) {
            Digesting batch;
            std::uintmax_t bytes = 0;
            for (; next < names.size() && batch.files.size() < kFilesPerDigest && bytes < kBytesPerDigest; ++next) {
                const std::filesystem::path file = folder / names[next];
                const auto mark = SoundFiles::MarkOf(file);
                if (!mark) continue;
                batch.files.push_back(file);
                batch.marks.push_back(*mark);
                bytes += mark->size;
            }
            if (batch.files.empty()) continue;
            batch.digest = std::make_unique<FileDigest>(batch.files);
            running.push_back(std::move(batch));
        }
        if (running.empty()) continue;
        co_await Engine::NextFrame();
        std::erase_if(running, [](const Digesting& batch) {
            if (!batch.digest->IsDone()) return false;
            for (std::size_t i = 0; i < batch.files.size(); ++i)
                Settle(batch.files[i], batch.marks[i], *batch.digest, i);
            return true;
        });
    }
}

std::vector<ResItemRow> UpdateManager::CheckoutFileFull() {
    return CheckoutFileFull(StreamingVersion, ServerVersion, PreServerVersion ? &*PreServerVersion : nullptr,
                            GetPersistentFiles());
}

bool UpdateManager::PackageHolds(const RES_ITEM_DATA& row) const {
    return !m_unusablePackageFiles.contains(row.resHash) &&
           // Where the resource manager will look for it.
           Core::BundleSystem::Exists(AssetBundleUtility::StreamingAssetBundlePath() + "/" + row.resHash);
}

bool UpdateManager::RepairScripts() {
    std::vector<std::string> scripts;
    for (const auto& [name, row] : ServerVersion) {
        if (name.starts_with("lua")) scripts.push_back(name);
    }
    return RepairBundles(scripts);
}

bool UpdateManager::RepairBundles(const std::vector<std::string>& names) {
    LoadUnusablePackageFiles();
    bool found = false;
    for (const std::string& name : names) {
        const auto row = ServerVersion.find(name);
        if (row == ServerVersion.end()) continue;
        if (row->second->isPackage) {
            found |= m_unusablePackageFiles.insert(row->second->resHash).second;
        } else {
            bundleUpdate->DeleteFile(row->second->resHash, AssetBundleUpdate::Partial::Delete);
        }
    }
    if (found) {
        std::string text;
        for (const std::string& file : m_unusablePackageFiles) text += file + "\n";
        try {
            Engine::File::Write(UnusablePackageFilesPath(), text);
        } catch (const std::system_error& error) {
            Debug::LogWarning(std::string("The package's unusable files can't be noted: ") + error.what());
        }
    }
    AssetBundleUpdate::SetLocalResVer(AssetBundleUpdate::DEFAULT_RES_VER);
    return options.IsUpdateResource;
}

std::filesystem::path UpdateManager::UnusablePackageFilesPath() const {
    return std::filesystem::path(options.LocalVersionFilePath) / kUnusablePackageFiles;
}

void UpdateManager::LoadUnusablePackageFiles() {
    const auto text = Engine::File::ReadText(UnusablePackageFilesPath());
    if (!text) return;
    for (const std::string& line : Engine::Text::Split(*text, '\n')) {
        // Package files are named by their MD5; anything else is no note of ours.
        if (VersionText::IsMd5(line)) m_unusablePackageFiles.insert(line);
    }
}

void UpdateManager::RefreshResourceState() {
    const bool complete = GetCurrentDownloadList()->NeedDownloadList().empty();
    m_resourceState = complete ? ResourceCheckResult::ResourceFull : ResourceCheckResult::ResourceUpdate;
}

std::shared_ptr<AssetBundleDownloadList> UpdateManager::GetCurrentDownloadList() const {
    return m_updateTime == UpdateTime::UpdateNextVersionRes ? m_nextVersionDownloadList : m_loginDownloadList;
}

}  // namespace Hzn::Framework::Managers
