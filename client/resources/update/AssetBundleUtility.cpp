#include "client/resources/update/AssetBundleUtility.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "client/framework/boot/Debug.h"
#include "client/resources/update/VersionText.h"
#include "engine/base/File.h"
#include "engine/base/Md5.h"
#include "engine/base/Stream.h"

namespace Hzn::Framework::Managers::AssetBundleUtility {
namespace {

constexpr std::string_view kPatchesFolder = "/Patches";
constexpr std::string_view kUnknownVersion = "0.0.0.0";
constexpr std::string_view kHashFailure = "GetMD5HashFromFile() fail,error:";
constexpr std::size_t kDigestChunk = 256 * 1024;

/// Every row, repeats included; none, with the reason in `error`, when one is broken.
std::optional<std::vector<AssetBundleInfo>> ReadRows(std::string_view text, std::string& versionId,
                                                     std::string& error) {
    try {
        std::vector<AssetBundleInfo> infos;
        for (const auto& row : VersionText::Rows(text, versionColumns))
            infos.push_back(VersionText::ReadBundleInfo(row));
        versionId = VersionText::VersionId(text);
        error.clear();
        return infos;
    } catch (const std::invalid_argument& failure) {
        versionId = kUnknownVersion;
        error = fmt::format("解析版本信息失败:{0}", failure.what());
        return std::nullopt;
    }
}

}  // namespace

std::string LocalAssetBundlePath() {
    return Engine::Device::PersistentFolder().append(kPatchesFolder);
}

std::string StreamingAssetBundlePath() {
    return Engine::Device::StreamingFolder().append(kPatchesFolder);
}

std::string GetPlatformName() {
    return GetPlatformForAssetBundles(Engine::Device::Profile());
}

std::string GetPlatformForAssetBundles(Engine::DeviceProfile platform) {
    switch (platform) {
        case Engine::DeviceProfile::Android:
            return "Android";
        case Engine::DeviceProfile::Ios:
            return "iOS";
        case Engine::DeviceProfile::Windows:
            return "Windows";
        case Engine::DeviceProfile::Osx:
            return "OSX";
        default:
            return {};
    }
}

bool ResolveDecryptedVersionData(std::string_view text, PackageList& infos, std::string& versionId,
                                 std::string& error) {
    infos.clear();
    const auto rows = ReadRows(text, versionId, error);
    if (!rows) return false;
    for (const AssetBundleInfo& row : *rows) infos.try_emplace(row.AssetBundleName, row);
    return true;
}

std::optional<std::vector<AssetBundleInfo>> ResolveDecryptedVersionData(const std::filesystem::path& file,
                                                                        std::string& version) {
    const auto text = Engine::File::ReadText(file);
    if (!text) return std::nullopt;
    std::string error;
    const auto rows = ReadRows(*text, version, error);
    if (!rows) {
        Debug::LogError(error);
        return std::nullopt;
    }
    std::vector<AssetBundleInfo> distinct;
    for (const AssetBundleInfo& row : *rows) {
        if (std::ranges::find(distinct, row) == distinct.end()) distinct.push_back(row);
    }
    return distinct;
}

std::optional<std::map<std::string, std::int32_t>> ResolveDecryptedVersionDataMD5(const std::filesystem::path& file) {
    std::string version;
    const auto rows = ResolveDecryptedVersionData(file, version);
    if (!rows) return std::nullopt;
    std::map<std::string, std::int32_t> sizes;
    for (const AssetBundleInfo& row : *rows) sizes.emplace(row.MD5, row.Size);
    return sizes;
}

void GenerateVersionFile(const std::filesystem::path& file, std::string_view version,
                         const std::vector<AssetBundleInfo>& infos) {
    if (infos.empty()) return;
    std::string text(version);
    for (const AssetBundleInfo& info : infos)
        text += fmt::format("\n{}\t{}\t{}", info.AssetBundleName, info.MD5, info.Size);
    Engine::File::Write(file, text);
}

void PrintAssetBundleInfos(const PackageList& infos) {
    if (!Debug::Enabled()) return;
    std::string text = "PrintAssetBundleInfos";
    for (const auto& [name, info] : infos)
        text += fmt::format("\nname: {0}, MD5: {1}, size: {2}", name, info.MD5, info.Size);
    Debug::Log(text);
}

std::string GetMD5HashFromFile(const std::filesystem::path& file) {
    const auto stream = Engine::FileStream::Open(file);
    if (!stream) throw std::runtime_error(fmt::format("{}could not open {}", kHashFailure, file.string()));
    return GetMD5HashFromFileStream(*stream);
}

std::string GetMD5HashFromFileStream(Engine::Stream& stream, std::uint64_t position) {
    Engine::Md5 md5;
    Engine::Bytes chunk(kDigestChunk);
    while (position < stream.Length()) {
        const std::size_t count = stream.ReadAt(position, chunk);
        if (count == 0) throw std::runtime_error(fmt::format("{}the file ends early", kHashFailure));
        md5.Add(Engine::ByteSpan(chunk).first(count));
        position += count;
    }
    return md5.FinishHex();
}

}  // namespace Hzn::Framework::Managers::AssetBundleUtility
