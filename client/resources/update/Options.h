#pragma once

#include <string>

#include "client/resources/update/AssetBundleUtility.h"
#include "engine/system/Device.h"

namespace Hzn::Framework::Managers {

/// How the updater is to work. The login screen fills in the last four from the application's configuration.
struct Options {
    std::string StreamingAssetBundlePath = AssetBundleUtility::StreamingAssetBundlePath();
    std::string LocalAssetBundlePath = AssetBundleUtility::LocalAssetBundlePath();
    std::string LocalVersionFilePath = Engine::Device::PersistentFolder() + "/Version";
    std::string VersionFileName{AssetBundleUtility::VersionFileName};
    std::string NextVersionFileName = "nextversion";
    int versionColumns = AssetBundleUtility::versionColumns;  ///< A list line with fewer fields is no row.

    bool IsUpdateResource = false;
    bool isAbMode = true;
    std::string Version;   ///< Of the application.
    std::string platform;  ///< As `AssetBundleUtility::GetPlatformName` gives it.
    /// The public key, as base64, that a version list's signature must bear out; empty to take lists unchecked.
    std::string versionListKey;
};

}  // namespace Hzn::Framework::Managers
