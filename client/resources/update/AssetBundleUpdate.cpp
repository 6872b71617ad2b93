#include "client/resources/update/AssetBundleUpdate.h"

#include <algorithm>
#include <array>
#include <ctime>

#include <fmt/format.h>
#include <locale.h>

#include "client/framework/boot/Debug.h"
#include "client/resources/update/FileDigest.h"
#include "client/resources/update/SoundFiles.h"
#include "client/resources/update/VersionText.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"
#include "engine/system/Preferences.h"
#include "engine/system/WebRequest.h"

namespace Hzn::Framework::Managers {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

constexpr int kRangeNotSatisfiable = 416;

fs::path PartialPath(fs::path file) {
    return file += AssetBundleUpdate::kPartialSuffix;
}

/// The size of a file that is no older than the server's; -1 for any other.
std::int64_t UsableSize(const fs::path& file, Clock::time_point remoteLastModified) {
    std::error_code error;
    const auto written = fs::last_write_time(file, error);
    if (error || remoteLastModified > std::chrono::file_clock::to_sys(written)) return -1;
    const auto size = fs::file_size(file, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

std::optional<Clock::time_point> ParseHttpDate(const std::string& text) {
    // The protocol names days and months in English, whatever locale a script has taken for its own dates.
    static const locale_t english = newlocale(LC_ALL_MASK, "C", nullptr);
    std::tm fields{};
    if (!strptime_l(text.c_str(), "%a, %d %b %Y %H:%M:%S", &fields, english)) return std::nullopt;
    return Clock::from_time_t(timegm(&fields));
}

}  // namespace

/// One try at one file. It is listed among the engine's requests for as long as it lives, and its end, however that
/// comes about, stops the request and closes the file.
class AssetBundleUpdate::Transfer {
public:
    Transfer(AssetBundleUpdate& engine, std::string fileName) : m_engine(engine), m_fileName(std::move(fileName)) {
        m_engine.m_currentRequests.push_back(this);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        Drop();
        m_engine.m_currentRequests.remove(this);
    }

    /// Asks for whatever the partial file lacks. Throws when that file can't be written.
    void Send(const std::string& bundleName, const std::string& url, std::int64_t size) {
        m_handler = std::make_shared<AssetBundleDownloader>(bundleName, PartialPath(Target()), FileMode::Append, size);
        m_request = Engine::WebRequest::Get(url);
        if (m_handler->LocalFileSize() > 0) {
            m_request->SetHeader("Range", fmt::format("bytes={0}-", m_handler->LocalFileSize()));
        }
        m_request->SetDownloadHandler(m_handler);
        // A large file on a slow link may take far longer than this; only silence fails it.
        m_request->SetIdleTimeout(m_engine.m_timeout);
        m_request->Send();
    }

    /// Once the request has ended.
    void StartCheck() {
        m_handler->Close();
        if (!m_request->Failed()) StartDigest();
    }
    /// Of whatever the partial file holds.
    void StartDigest() { m_digest.emplace(PartialPath(Target())); }
    /// Of the file under its own name, which stays there meanwhile: whoever was told of it may be reading it.
    void StartVerify() {
        m_verifying = SoundFiles::MarkOf(Target());
        m_digest.emplace(Target());
    }
    bool IsChecking() const { return m_digest && !m_digest->IsDone(); }

    /// Gives the partial file its name when its digest bears that out.
    std::string Commit() {
        try {
            const std::string md5 = m_digest->Result();
            m_digest.reset();
            return Commit(Target(), md5);
        } catch (const std::runtime_error& failure) {
            m_digest.reset();
            return failure.what();
        }
    }

    /// Whether the file verified holds what its name says, and has not changed since. One that doesn't is deleted;
    /// throws when it can't be.
    bool Verified() {
        std::string md5;
        try {
            md5 = m_digest->Result();
        } catch (const std::runtime_error&) {
            // Unreadable counts as damaged.
        }
        m_digest.reset();
        const auto mark = std::exchange(m_verifying, std::nullopt);
        if (!mark || SoundFiles::MarkOf(Target()) != mark) return false;
        if (Engine::Text::EqualsIgnoreCase(md5, m_fileName)) {
            SoundFiles::Remember(Target(), *mark);
            return true;
        }
        Debug::LogWarning("The downloaded file " + m_fileName + " is damaged, and is fetched again");
        fs::remove(Target());
        return false;
    }

    /// Gives the file its name when all went well; otherwise says what didn't.
    std::string Finish() {
        if (m_handler->IsTooLong()) {
            std::error_code ignored;
            fs::remove(PartialPath(Target()), ignored);
            return std::string(kTooLongError);
        }
        if (m_request->ResponseCode() == kRangeNotSatisfiable) {
            // The server's file is no longer than what is here, which is therefore not the start of it.
            std::error_code ignored;
            fs::remove(PartialPath(Target()), ignored);
        }
        if (m_request->Failed()) return m_request->Error();
        return Commit();
    }

    static std::string Commit(const fs::path& target, const std::string& md5) {
        std::error_code error;
        if (!Engine::Text::EqualsIgnoreCase(md5, target.filename().string())) {
            fs::remove(PartialPath(target), error);
            return "MD5 mismatch: received " + md5;
        }
        Engine::File::Commit(PartialPath(target), target, error);
        if (error) return error.message();
        // Just digested, so the comparison that follows need not read it again.
        if (const auto mark = SoundFiles::MarkOf(target)) SoundFiles::Remember(target, *mark);
        return std::string();
    }

    void Drop() {
        m_dropped = true;
        if (m_handler) m_handler->Close();
        if (m_request && !m_request->IsDone()) m_request->Abort();
    }

    bool IsDropped() const { return m_dropped; }
    bool IsRunning() const { return m_request && !m_request->IsDone(); }
    const std::string& FileName() const { return m_fileName; }
    const Engine::WebRequest* Request() const { return m_request.get(); }

private:
    fs::path Target() const { return m_engine.FilePath(m_fileName); }

    AssetBundleUpdate& m_engine;
    std::string m_fileName;
    std::shared_ptr<AssetBundleDownloader> m_handler;
    std::shared_ptr<Engine::WebRequest> m_request;
    std::optional<FileDigest> m_digest;
    std::optional<SoundFiles::Mark> m_verifying;  ///< What the file verified looked like when its digest began.
    bool m_dropped = false;
};

void AssetBundleUpdate::SetSourceAssetBundleURL(std::string_view absolutePath) {
    m_baseDownloadingURL = fmt::format("{}{}/", absolutePath, Engine::Text::ToLower(m_options.platform));
}

std::string AssetBundleUpdate::LocalResVer() {
    return Engine::Preferences::GetString(LOCAL_RES_VER_KEY, DEFAULT_RES_VER);
}

void AssetBundleUpdate::SetLocalResVer(std::string_view version) {
    Engine::Preferences::SetString(LOCAL_RES_VER_KEY, version);
}

std::string AssetBundleUpdate::LocalNextResVer() {
    return Engine::Preferences::GetString(LOCAL_RES_NEXT_VER_KEY, DEFAULT_RES_VER);
}

void AssetBundleUpdate::SetLocalNextResVer(std::string_view version) {
    Engine::Preferences::SetString(LOCAL_RES_NEXT_VER_KEY, version);
}

Engine::Routine AssetBundleUpdate::DownloadFile(std::string bundleName, std::string fileName,
                                                OnDownloadFileFinished onFinished, std::string dir, FileMode fileMode,
                                                std::int64_t remoteFileSize, Clock::time_point remoteLastModified,
                                                int retryTimes) {
    const auto keepAlive = shared_from_this();
    if (!VersionText::IsMd5(fileName)) {
        onFinished(fileName, remoteFileSize, "The file name is not an MD5", {});
        co_return;
    }
    const std::string url = fmt::format("{0}{1}{2}", m_baseDownloadingURL, dir, fileName);
    std::string error;
    for (;; fileMode = FileMode::Append) {
        Transfer transfer(*this, fileName);
        // Two writers would spoil each other's file.
        while (MustWaitForTurn(transfer)) co_await Engine::NextFrame();
        if (transfer.IsDropped()) co_return;
        error.clear();
        Prepared prepared = Prepared::Fetch;
        try {
            prepared = PrepareResume(fileName, remoteFileSize, remoteLastModified, fileMode);
        } catch (const std::exception& failure) {
            error = failure.what();
            break;
        }
        if (prepared == Prepared::Whole) break;
        if (prepared == Prepared::Verify) {
            transfer.StartVerify();
            while (transfer.IsChecking()) co_await Engine::NextFrame();
            if (transfer.IsDropped()) co_return;
            try {
                if (transfer.Verified()) break;
            } catch (const std::exception& failure) {
                error = failure.what();
                break;
            }
            // Gone, or changed meanwhile: what is on disk now decides again.
            continue;
        }
        if (prepared == Prepared::Check) {
            transfer.StartDigest();
            while (transfer.IsChecking()) co_await Engine::NextFrame();
            if (transfer.IsDropped()) co_return;
            // A full partial file that isn't the file goes, and the whole is asked for.
            if (transfer.Commit().empty()) break;
        }
        try {
            transfer.Send(bundleName, url, remoteFileSize);
        } catch (const std::exception& failure) {
            error = failure.what();
            break;
        }
        while (transfer.IsRunning()) co_await Engine::NextFrame();
        if (!transfer.IsDropped()) transfer.StartCheck();
        while (transfer.IsChecking()) co_await Engine::NextFrame();
        if (transfer.IsDropped()) co_return;

        error = transfer.Finish();
        if (error != webRequestTimeoutError || retryTimes >= timeoutRetryCountMax) break;
        Debug::LogWarning(fmt::format("{0}开始第{1}次超时重下尝试...", fileName, ++retryTimes));
    }
    onFinished(fileName, remoteFileSize, error, FilePath(fileName).string());
}

bool AssetBundleUpdate::IsMissingOnServer(std::string_view error) {
    // Object stores that hide which names exist answer a missing one with 403.
    constexpr std::array kMissingStatuses = {403, 404, 410};
    return std::ranges::any_of(kMissingStatuses,
                               [error](int status) { return error == Engine::WebRequest::HttpErrorText(status); });
}

Engine::Routine AssetBundleUpdate::DownloadRow(const RES_ITEM_DATA& row, FileMode fileMode,
                                               OnDownloadFileFinished onFinished) {
    return DownloadFile(row.resName, row.resHash, std::move(onFinished), {}, fileMode, row.resSize);
}

void AssetBundleUpdate::DeleteFile(const std::string& fileName, Partial partial) const {
    if (!VersionText::IsMd5(fileName)) return;
    std::error_code ignored;
    fs::remove(FilePath(fileName), ignored);
    if (partial == Partial::Delete) fs::remove(PartialPath(FilePath(fileName)), ignored);
}

void AssetBundleUpdate::DeletePartial(const std::string& fileName) const {
    if (!VersionText::IsMd5(fileName)) return;
    std::error_code ignored;
    fs::remove(PartialPath(FilePath(fileName)), ignored);
}

Engine::Routine AssetBundleUpdate::GetRemoteFileInfo(std::string fileName, OnGetRemoteFileInfo onGetRemoteFileInfo) {
    const auto request = Engine::WebRequest::Head(m_baseDownloadingURL + fileName);
    request->SetTimeout(m_timeout);
    request->Send();
    co_await request;

    const auto length = Engine::Text::Parse<std::int64_t>(request->ResponseHeader("Content-Length").value_or(""));
    const auto lastModified = ParseHttpDate(request->ResponseHeader("Last-Modified").value_or(""));
    if (request->Failed()) {
        onGetRemoteFileInfo(fileName, fmt::format("获取服务器文件信息失败:{0}", request->Error()), 0, Clock::now());
    } else if (!length) {
        onGetRemoteFileInfo(fileName, "无法获取文件长度", 0, Clock::now());
    } else if (!lastModified) {
        onGetRemoteFileInfo(fileName, "无法获取文件最后修改时间", 0, Clock::now());
    } else {
        onGetRemoteFileInfo(fileName, {}, *length, *lastModified);
    }
}

bool AssetBundleUpdate::IsTransferring(std::string_view fileName) const {
    return std::ranges::any_of(m_currentRequests,
                               [&](const Transfer* transfer) { return transfer->FileName() == fileName; });
}

std::int64_t AssetBundleUpdate::GetDownloadFileSize() const {
    std::int64_t size = 0;
    for (const Transfer* transfer : m_currentRequests) {
        if (transfer->Request()) size += transfer->Request()->DownloadedBytes();
    }
    return size;
}

float AssetBundleUpdate::GetDownloadPorgress() const {
    float sum = 0;
    for (const Transfer* transfer : m_currentRequests) {
        if (transfer->Request()) sum += transfer->Request()->Progress();
    }
    return m_currentRequests.empty() ? 0 : sum / static_cast<float>(m_currentRequests.size());
}

void AssetBundleUpdate::Clear() {
    for (Transfer* transfer : std::exchange(m_currentRequests, {})) transfer->Drop();
    m_localAssetInfos.reset();
    m_serverAssetInfos.reset();
    m_dowloadAssetInfos.clear();
}

bool AssetBundleUpdate::MustWaitForTurn(const Transfer& transfer) const {
    return !transfer.IsDropped() &&
           *std::ranges::find(m_currentRequests, transfer.FileName(), &Transfer::FileName) != &transfer;
}

AssetBundleUpdate::Prepared AssetBundleUpdate::PrepareResume(const std::string& fileName, std::int64_t remoteFileSize,
                                                             Clock::time_point remoteLastModified,
                                                             FileMode fileMode) const {
    const fs::path target = FilePath(fileName);
    const fs::path partial = PartialPath(target);
    const bool fullSize = UsableSize(target, remoteLastModified) == remoteFileSize;
    if (fullSize && SoundFiles::Knows(target)) {
        // Found whole in this run, as when another transfer of the same file has just given it its name: replacing it
        // would take it away from whoever was told that it is there.
        return Prepared::Whole;
    }
    if (fileMode == FileMode::Append) {
        // A disk may zero or garble a file in place between runs, so its size alone doesn't make it whole.
        if (fullSize) return Prepared::Verify;
        if (fs::exists(target)) fs::rename(target, partial);
    } else {
        fs::remove(target);
    }
    // Files are named by their MD5, so what an earlier try left of one, in this run or one that was killed, is the
    // start of the right bytes; the digest still checks the whole.

    const std::int64_t size = UsableSize(partial, remoteLastModified);
    if (size == remoteFileSize) return Prepared::Check;
    if (size < 0 || size > remoteFileSize) fs::remove(partial);
    return Prepared::Fetch;
}

fs::path AssetBundleUpdate::FilePath(const std::string& fileName) const {
    return fs::path(m_options.LocalAssetBundlePath) / fileName;
}

}  // namespace Hzn::Framework::Managers
