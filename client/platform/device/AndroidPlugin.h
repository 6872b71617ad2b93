#pragma once

#include <string>

#include "engine/base/Bytes.h"

/// The Java helper for the package's assets and for permissions. Where it is missing these throw `Native::Error`.
namespace GameFramework::AndroidPlugin {

inline constexpr std::string_view kHelperClass = "com.ovra.dalvenitools.AndroidHelper";

bool IsAssetExists(const std::string& path);
std::string GetAssetString(const std::string& path);
Engine::Bytes GetAssetBytes(const std::string& path);

bool CheckSelfPermission(const std::string& permission);
/// True when it is granted already; otherwise the player is asked, and the answer comes as a native message.
bool RequestPermissions(const std::string& permission, int requestCode);

}  // namespace GameFramework::AndroidPlugin
