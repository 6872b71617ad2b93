#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/OrderedMap.h"

namespace Hzn::Framework::Managers {

/// One row of a server's version list. The updater's list and the resource manager's item share it.
struct RES_ITEM_DATA {
    std::string resName;
    std::string resHash;  ///< The MD5 of the stored file, which is also its name.
    std::int32_t resSize = 0;
    std::string resFullPath;  ///< Filled on first lookup.
    std::int32_t resIndex = 0;
    bool isPackage = true;  ///< Read from the application package and not from the download folder.
    bool classified_subpack = false;
    std::int32_t classified_index = 0;

    const std::string& ToString() const { return resFullPath; }
};

/// One row of the list that ships in the application package.
struct AssetBundleInfo {
    std::string AssetBundleName;
    std::string MD5;
    std::int32_t Size = 0;

    const std::string& ToString() const { return AssetBundleName; }
    bool operator==(const AssetBundleInfo&) const = default;
};

/// One row of a patch list.
struct PatchesInfo {
    std::string From;
    std::string To;
    std::string MD5;
    std::int32_t Size = 0;
};

/// The version service's entry for this application version.
struct ServerJson {
    std::string name;
    std::string download;  ///< Where a new application package can be had.
    std::string appRange;  ///< "LOWEST-HIGHEST", or empty.
    std::string resVer;
    std::string preResVersion;  ///< The next resource version, for downloading ahead.
    std::string appVer;
    std::string resAddress;
    std::string prePatch;

    /// Takes the members of the same names from a JSON object. Throws when the text is none.
    static ServerJson Parse(const std::string& json);
};

using ResItemRow = std::shared_ptr<RES_ITEM_DATA>;
/// Rows by bundle name, in the order of the list.
using ServerList = Engine::OrderedMap<std::string, ResItemRow>;
using PackageList = Engine::OrderedMap<std::string, AssetBundleInfo>;

}  // namespace Hzn::Framework::Managers
