#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/resources/update/VersionRecords.h"
#include "engine/assets/ContentPath.h"
#include "engine/system/Device.h"

namespace Engine {
class Stream;
}  // namespace Engine

/// Where bundles live, and version files as build tools read and write them.
namespace Hzn::Framework::Managers::AssetBundleUtility {

/// The project's asset folder, which sources are read from outside bundle mode.
inline constexpr std::string_view AssetsRoot = Engine::ContentPath::kBundledFolder;
inline constexpr std::string_view VersionFileName = "version";
inline constexpr std::string_view abExtension = ".ab";
inline constexpr std::string_view mp4Extension = ".mp4";
inline constexpr int versionColumns = 3;

/// The folder of the downloaded bundles.
std::string LocalAssetBundlePath();
/// The folder of the bundles that ship in the package.
std::string StreamingAssetBundlePath();

/// "Android", "iOS", "Windows" or "OSX"; empty in the editor.
std::string GetPlatformName();
std::string GetPlatformForAssetBundles(Engine::DeviceProfile platform);

bool ResolveDecryptedVersionData(std::string_view text, PackageList& infos, std::string& versionId, std::string& error);
/// These two answer none for a file that is missing, or, after an error in the log, broken.
std::optional<std::vector<AssetBundleInfo>> ResolveDecryptedVersionData(const std::filesystem::path& file,
                                                                        std::string& version);
std::optional<std::map<std::string, std::int32_t>> ResolveDecryptedVersionDataMD5(const std::filesystem::path& file);

/// Writes nothing for an empty list.
void GenerateVersionFile(const std::filesystem::path& file, std::string_view version,
                         const std::vector<AssetBundleInfo>& infos);
void PrintAssetBundleInfos(const PackageList& infos);

/// 32 lower-case hexadecimal digits. Both throw `std::runtime_error` when the file can't be read.
std::string GetMD5HashFromFile(const std::filesystem::path& file);
std::string GetMD5HashFromFileStream(Engine::Stream& stream, std::uint64_t position = 0);

}  // namespace Hzn::Framework::Managers::AssetBundleUtility
