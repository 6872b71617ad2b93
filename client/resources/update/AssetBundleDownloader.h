#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/system/DownloadHandler.h"

namespace Hzn::Framework::Managers {

enum class FileMode {
    Create,  ///< Fetch the whole file, whatever is there.
    Append,  ///< Keep what is there and fetch the rest.
};

/// Writes a response body to a file as it arrives, so that nothing is held in memory and an interrupted transfer leaves
/// a file that can be resumed.
class AssetBundleDownloader final : public Engine::DownloadHandler {
public:
    /// Throws `std::runtime_error` when the file can't be opened. A body that would make the file longer than
    /// `expectedSize` is refused at the first byte too many; a negative size bounds nothing.
    AssetBundleDownloader(std::string bundleName, std::filesystem::path filePath, FileMode fileMode,
                          std::int64_t expectedSize = -1);

    void OnResponse(int status) override;
    void OnContentLength(std::int64_t length) override { m_totalFileSize = length; }
    bool OnData(Engine::ByteSpan data) override;
    void OnComplete() override { Close(); }
    std::optional<float> Progress() const override;

    void Close();
    void Release() { Close(); }

    /// The bytes that an earlier transfer left in the file.
    std::int64_t LocalFileSize() const { return m_localFileSize; }
    /// Whether the body was refused for going on past the expected size.
    bool IsTooLong() const { return m_tooLong; }

private:
    void Open(FileMode fileMode);

    std::string m_bundleName;
    std::filesystem::path m_filePath;
    std::ofstream m_fileStream;
    std::int64_t m_localFileSize = 0;
    std::int64_t m_totalFileSize = 0;  ///< As the response announced it: only the rest, when resuming.
    std::int64_t m_currentSize = 0;
    std::int64_t m_expectedSize = -1;
    bool m_tooLong = false;
};

}  // namespace Hzn::Framework::Managers
