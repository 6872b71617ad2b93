#pragma once

#include "client/platform/photos/PhonePictureHelper.h"

/// Quality, pictures and operators' commands, for the scripts.
namespace GameFramework::Tool::LuaHelper {

/// Applies a level for this run. `SetDeviceQuality` saves one for the next.
void ChangeQuality(int quality);
void ChangeShadowShow(bool showShadow);
int GetDeviceQuality();
void SetDeviceQuality(int nQuality);
int GetDeviceQuality_Battle();

void OnSendGMCommand(const std::string& command);

/// Fills with transparent white.
void PickPhonePicture(std::int64_t playerID, const std::string& picFilename, PhonePictureHelper::PICK_TYPE pickType,
                      const std::vector<std::uint32_t>& picClipTemplate, int width, int height,
                      PhonePictureHelper::DelegatePickPictureComplete completeCallback);
/// The picture that is named by its number, of the present player or of another.
void LoadCustomHeaderIcon(int headerID, const std::string& remoteUrl,
                          PhonePictureHelper::DelegateLoadPictureURLComplete completeCallback);
void LoadCustomHeaderIcon(std::int64_t playerID, int headerID, const std::string& remoteUrl,
                          PhonePictureHelper::DelegateLoadPictureURLComplete completeCallback);

}  // namespace GameFramework::Tool::LuaHelper
