#pragma once

#include <filesystem>
#include <string_view>

/// What Android tells an application about its own package, behind the native bridge. A client on that profile can't
/// open its bundles without it. The definitions last until `Native::Reset`.
namespace StandIns::InstalledPackage {

/// The class of `Native::CurrentActivity`. Other stand-ins add their members to it with `Native::Class::Define`.
inline constexpr std::string_view kActivityClass = "android.app.Activity";

/// Defines the activity, its package manager and the helper's "isAssetExists", all for the device's package.
void Define();

/// Defines the expansion-file plug-in. Asked to fetch, it copies `inStore` to `mainFile`, or throws when that is
/// missing.
void DefineExpansionDownloader(std::filesystem::path mainFile, std::filesystem::path inStore);

}  // namespace StandIns::InstalledPackage
