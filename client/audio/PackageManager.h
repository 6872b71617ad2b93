#pragma once

#include <string>
#include <string_view>

/// Keeps the sound file packages that banks are read from.
namespace Melvane::PackageManager {

/// Where the version list has the sound files.
inline constexpr std::string_view kResourceFolder = "SonorPckBanks/";
/// A bank or package whose name begins so holds one language. Such a package's file is "NAME_LANGUAGE.pck".
inline constexpr std::string_view kVoicePrefix = "Voice";

void LoadPackage(const std::string& packageName);
/// These two leave a package that isn't loaded alone.
void UnloadPackage(const std::string& packageName);
void ReloadPackage(const std::string& packageName);
void ReloadVoicePackages();
void ReloadAllPackages();

/// The name that a file is published under; empty when the version list lacks it, and the path itself when there is
/// nobody to ask.
std::string GetZebFileHashName(const std::string& path);

}  // namespace Melvane::PackageManager
