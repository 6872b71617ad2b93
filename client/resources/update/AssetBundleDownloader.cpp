#include "client/resources/update/AssetBundleDownloader.h"

#include <stdexcept>

#include "engine/base/Log.h"

namespace Hzn::Framework::Managers {
namespace {

constexpr int kPartialContent = 206;

}  // namespace

AssetBundleDownloader::AssetBundleDownloader(std::string bundleName, std::filesystem::path filePath, FileMode fileMode,
                                             std::int64_t expectedSize)
    : m_bundleName(std::move(bundleName)), m_filePath(std::move(filePath)), m_expectedSize(expectedSize) {
    Open(fileMode);
}

void AssetBundleDownloader::OnResponse(int status) {
    // A server that doesn't do ranges sends the whole file instead of the rest.
    if (m_localFileSize > 0 && status != kPartialContent && status / 100 == 2) Open(FileMode::Create);
}

bool AssetBundleDownloader::OnData(Engine::ByteSpan data) {
    if (data.empty()) {
        Engine::Log::Info("AssetBundleDownloader :: ReceiveData - received a null/empty buffer");
        return false;
    }
    // A server that sends more than the file's size, or never stops, would otherwise fill the disk before the digest
    // could refuse what it sent.
    if (m_expectedSize >= 0 && m_localFileSize + m_currentSize + std::ssize(data) > m_expectedSize) {
        m_tooLong = true;
        return false;
    }
    if (!m_fileStream.write(Engine::AsText(data).data(), std::ssize(data)).flush()) return false;
    m_currentSize += std::ssize(data);
    return true;
}

std::optional<float> AssetBundleDownloader::Progress() const {
    if (m_totalFileSize == 0) return 0.0f;
    return static_cast<float>(m_currentSize + m_localFileSize) / static_cast<float>(m_totalFileSize + m_localFileSize);
}

void AssetBundleDownloader::Close() {
    if (m_fileStream.is_open()) m_fileStream.close();
}

void AssetBundleDownloader::Open(FileMode fileMode) {
    Close();
    const bool resumes = fileMode == FileMode::Append && std::filesystem::exists(m_filePath);
    m_localFileSize = resumes ? static_cast<std::int64_t>(std::filesystem::file_size(m_filePath)) : 0;
    m_fileStream.open(m_filePath, std::ios::binary | (m_localFileSize > 0 ? std::ios::app : std::ios::trunc));
    if (!m_fileStream) throw std::runtime_error("Could not write " + m_bundleName + " to " + m_filePath.string());
}

}  // namespace Hzn::Framework::Managers
