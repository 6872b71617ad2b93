#include "client/resources/update/AssetBundleUpdate.h"

#include <algorithm>
#include <ctime>
#include <future>

#include <fmt/format.h>

#include "client/framework/boot/Debug.h"
#include "client/resources/update/VersionText.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"
#include "engine/system/Preferences.h"
#include "engine/system/WebRequest.h"

namespace Hzn::Framework::Managers {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

fs::path PartialPath(fs::path file) {
    return file += ".part";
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
    std::tm fields{};
    if (!strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S", &fields)) return std::nullopt;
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
    void Send(const std::string& bundleName, const std::string& url, FileMode fileMode) {
        m_handler = std::make_shared<AssetBundleDownloader>(bundleName, PartialPath(Target()), fileMode);
        m_request = Engine::WebRequest::Get(url);
        if (m_handler->LocalFileSize() > 0) {
            m_request->SetHeader("Range", fmt::format("bytes={0}-", m_handler->LocalFileSize()));
        }
        m_request->SetDownloadHandler(m_handler);
        m_request->SetTimeout(m_engine.m_timeout);
        m_request->Send();
    }

    /// Once the request has ended. The file is digested on a thread of its own, since a large one would cost frames.
    void StartCheck() {
        m_handler->Close();
        if (m_request->Failed()) return;
        m_md5 = std::async(std::launch::async, &AssetBundleUtility::GetMD5HashFromFile, PartialPath(Target()));
    }

    bool IsChecking() const {
        return m_md5.valid() && m_md5.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    }

    /// Gives the file its name when all went well; otherwise says what didn't.
    std::string Finish() {
        if (m_request->Failed()) return m_request->Error();
        try {
            return Commit(Target(), m_md5.get());
        } catch (const std::runtime_error& failure) {
            return failure.what();
        }
    }

    static std::string Commit(const fs::path& target, const std::string& md5) {
        std::error_code error;
        if (!Engine::Text::EqualsIgnoreCase(md5, target.filename().string())) {
            fs::remove(PartialPath(target), error);
            return "MD5 mismatch: received " + md5;
        }
        Engine::File::Commit(PartialPath(target), target, error);
        return error ? error.message() : std::string();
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
    std::future<std::string> m_md5;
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
        try {
            error.clear();
            if (fileMode == FileMode::Append && PrepareResume(fileName, remoteFileSize, remoteLastModified)) break;
            transfer.Send(bundleName, url, fileMode);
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
    constexpr int kNotFound = 404;
    constexpr int kGone = 410;
    return error == Engine::WebRequest::HttpErrorText(kNotFound) || error == Engine::WebRequest::HttpErrorText(kGone);
}

Engine::Routine AssetBundleUpdate::DownloadRow(const RES_ITEM_DATA& row, FileMode fileMode,
                                               OnDownloadFileFinished onFinished) {
    return DownloadFile(row.resName, row.resHash, std::move(onFinished), {}, fileMode, row.resSize);
}

void AssetBundleUpdate::DeleteFile(const std::string& fileName) const {
    if (!VersionText::IsMd5(fileName)) return;
    std::error_code ignored;
    fs::remove(FilePath(fileName), ignored);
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

bool AssetBundleUpdate::PrepareResume(const std::string& fileName, std::int64_t remoteFileSize,
                                      Clock::time_point remoteLastModified) const {
    const fs::path target = FilePath(fileName);
    const fs::path partial = PartialPath(target);
    if (UsableSize(target, remoteLastModified) == remoteFileSize) return true;
    if (fs::exists(target)) fs::rename(target, partial);

    const std::int64_t size = UsableSize(partial, remoteLastModified);
    if (size == remoteFileSize) return Transfer::Commit(target, GetMD5HashFromFile(partial)).empty();
    if (size < 0 || size > remoteFileSize) fs::remove(partial);
    return false;
}

fs::path AssetBundleUpdate::FilePath(const std::string& fileName) const {
    return fs::path(m_options.LocalAssetBundlePath) / fileName;
}

}  // namespace Hzn::Framework::Managers
