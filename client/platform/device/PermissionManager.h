#pragma once

#include <string>

#include "engine/base/Delegate.h"

/// Asks Android for run-time permissions. One caller waits at a time: a new request replaces the last one's callback.
/// Other platforms have no such permissions, and grant none.
namespace GameFramework::PermissionManager {

using Callback = Engine::Delegate<void(int requestCode, bool granted)>;

inline constexpr std::string_view WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";
inline constexpr int WRITE_EXTERNAL_STORAGE_REQUEST_CODE = 1;

/// True when it was granted already, and the callback has been called. An unknown code is refused at once.
bool RequestPermissions(int requestCode, Callback callback);
bool CheckSelfPermission(int requestCode);
/// How often this installation has asked.
int GetRequestsNumber(int requestCode);
/// Empty, after an error in the log, for an unknown code.
std::string GetPermissionName(int requestCode);

/// Waits for iOS to report on a picture that is being saved to the album.
void IosUpdatePhoto(const std::string& path, Callback callback);

/// The platform's answers: {"requestCode": "1", "state": "true"}. They throw at anything else.
void OnRequestPermissionsResult(const std::string& json);
void OnIosUpdatePhotoResult(const std::string& json);

}  // namespace GameFramework::PermissionManager
