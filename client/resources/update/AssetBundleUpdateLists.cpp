// The patch and version lists of a run, and the downloads that follow from them.
#include <stdexcept>

#include <fmt/format.h>

#include "client/resources/update/AssetBundleUpdate.h"
#include "client/resources/update/VersionText.h"
#include "engine/base/Text.h"
#include "engine/system/Device.h"

namespace Hzn::Framework::Managers {
namespace {

constexpr int kPatchColumns = 4;

}  // namespace

std::string AssetBundleUpdate::GetSizeString(std::int64_t byteLength) {
    const auto bytes = static_cast<float>(byteLength);
    if (byteLength >= MB) return Engine::Device::FixedForPlayer(bytes / MB, 2) + "MB";
    if (byteLength >= KB) return Engine::Device::FixedForPlayer(bytes / KB, 2) + "KB";
    return Engine::Device::FixedForPlayer(bytes, 2) + "B";
}

bool AssetBundleUpdate::ResolvePatchesList(std::string_view text, std::vector<PatchesInfo>& patches,
                                           std::string& error) {
    patches.clear();
    error.clear();
    try {
        for (const VersionText::Fields& row : VersionText::Rows(text, kPatchColumns)) {
            if (row.size() == kPatchColumns) patches.push_back({row[0], row[1], row[2], VersionText::ReadInt(row[3])});
        }
    } catch (const std::invalid_argument& failure) {
        error = fmt::format("解析补丁列表失败:{0}", failure.what());
    }
    return error.empty();
}

bool AssetBundleUpdate::ResolveVersionList(std::string_view text, std::vector<std::string>& versions,
                                           std::string& error) {
    versions.clear();
    error.clear();
    for (const std::string& line : Engine::Text::Split(text, '\n')) {
        if (!line.empty()) versions.emplace_back(Engine::Text::Trim(line));
    }
    return true;
}

std::string AssetBundleUpdate::GetMD5HashFromFile(const std::filesystem::path& file) {
    return AssetBundleUtility::GetMD5HashFromFile(file);
}

void AssetBundleUpdate::SetAssetInfos(std::optional<PackageList> local, std::optional<PackageList> server) {
    m_localAssetInfos = std::move(local);
    m_serverAssetInfos = std::move(server);
}

void AssetBundleUpdate::SetDownloadAssetBundleInfos() {
    m_dowloadAssetInfos = m_serverAssetInfos.value_or(PackageList());
    if (!m_localAssetInfos) return;
    for (const auto& [name, local] : *m_localAssetInfos) {
        const auto server = m_dowloadAssetInfos.find(name);
        if (server != m_dowloadAssetInfos.end() && server->second.MD5 == local.MD5) m_dowloadAssetInfos.erase(name);
    }
    FilterDownloadAssetBundleInfos();
}

void AssetBundleUpdate::FilterDownloadAssetBundleInfos() {
    for (auto entry = m_dowloadAssetInfos.begin(); entry != m_dowloadAssetInfos.end();) {
        const std::string& md5 = entry->second.MD5;
        const bool onDisk = VersionText::IsMd5(md5) && std::filesystem::is_regular_file(FilePath(md5)) &&
                            GetMD5HashFromFile(FilePath(md5)) == md5;
        entry = onDisk ? m_dowloadAssetInfos.erase(entry) : std::next(entry);
    }
}

void AssetBundleUpdate::GetDowloadInfo(const PackageList& infos, int& count, float& size) {
    count = static_cast<int>(infos.size());
    size = 0;
    for (const auto& [name, info] : infos) size += static_cast<float>(info.Size);
}

}  // namespace Hzn::Framework::Managers
