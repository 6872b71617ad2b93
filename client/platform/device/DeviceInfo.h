#pragma once

#include <string>

#include "engine/system/Native.h"

/// What only Android's own side knows of the device. Where that is missing or fails, each has its fallback.
namespace GameFramework::DeviceInfo {

inline constexpr std::string_view kToolClass = "com.ovra.dalvenitools.PhoneInfo";
inline constexpr std::string_view kSdkActivityClass = "com.ovra.orbitkitlib.OrbitkitLibActivity";
inline constexpr int kMegabyte = 1048576;

/// These two throw `Native::Error`.
Engine::Native::Value SdkActivity();
Engine::Native::Value getMemoryInfo();

/// Or "NULL".
std::string GetCPUName();
/// In MB. On Android a failure to read it is thrown.
int systemMemorySize();
/// Or -1.
int GetUseMemory();
/// Or "0".
std::string GetIMEI();

/// The root of the shared storage, without a closing slash; the persistent folder when that doesn't lie in it.
std::string GetAndroidExternalFilesDir();
/// The same, worked out once.
const std::string& AndroidExternalFilesDir();
/// Has a picture file appear in the album, and says whether the system took the request.
bool UpdatePhotoAlbum(const std::string& path);

/// In pixels, or 0.
int GetNotchHeight();
/// Lets the game draw into the display's cut-out, on the systems that can.
void SetNotchOption();

}  // namespace GameFramework::DeviceInfo
