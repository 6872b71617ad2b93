#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Delegate.h"

namespace Engine {
class ImageTexture;
}

/// Players' own avatars: picking one, uploading it, and keeping copies of everyone's (docs/device.md).
///
/// A file name comes from the scripts. One with a separator or ".." is refused, as each call's ordinary failure.
///
/// Spread over PhonePictureHelper.cpp and PhonePictureHelperPixels.cpp (the pixels).
namespace GameFramework::Tool::PhonePictureHelper {

enum class PICK_TYPE { TAKING_PICTURE = 1, GALLERY = 2 };

using Picture = std::shared_ptr<Engine::ImageTexture>;
using DelegatePickPictureComplete = Engine::Delegate<void(int code, std::string msg, std::string url)>;
using DelegateUploadPictureComplete = Engine::Delegate<void(int code, std::string msg)>;
using DelegateLoadPictureURLComplete = Engine::Delegate<void(std::string url)>;
using DelegateLoadPictureComplete = Engine::Delegate<void(Picture)>;

/// A clip template has a bit for each pixel, the most significant first.
inline constexpr std::uint32_t PHONE_PICTURE_CLIP_BIT_MASK = 0x80000000;
inline constexpr int PHONE_PICTURE_CLIP_DATA_BIT_LENGTH = 32;

void Init();

/// Has the player pick a picture, fits it to the size and saves it. The code is 0, with the file's URL, or -1.
/// The template is only logged.
void PickPhonePicture(std::int64_t playerID, const std::string& picFilename, PICK_TYPE pickType,
                      const std::vector<std::uint32_t>& picClipTemplate, int width, int height,
                      const Engine::Color& fillColor, DelegatePickPictureComplete completeCallback);
/// Sends what was picked under that name. Codes 0 and 200 mean success.
void UploadPhonePicture(const std::string& apiUrl, std::int64_t playerID, const std::string& picFilename,
                        DelegateUploadPictureComplete completeCallback);
/// Answers the URL of the local copy, which is fetched the first time and never again; empty on failure.
void LoadPhonePicture(std::int64_t playerID, const std::string& filename, const std::string& remoteUrl,
                      DelegateLoadPictureURLComplete completeCallback);

/// Both create the file's folder. They throw `std::invalid_argument` for a name that is refused.
std::string GetLocalPictureTempPath(std::int64_t playerID, const std::string& name);
std::string GetLocalPickPictureTempPath(std::int64_t playerID, const std::string& name);

/// Calls back with null at once unless the picker opens.
void PickPhonePictureImplement(PICK_TYPE pickType, int maxSize, DelegateLoadPictureComplete callback);
/// Scales the picture to cover the size, about its middle. False when there was nothing to do.
bool FillPicture(const Picture& picture, int width, int height, const Engine::Color& fillColor);
/// Makes transparent the pixels whose bit is 0. False without a picture.
bool ClipPicture(const Picture& picture, const std::vector<std::uint32_t>& clipTemplate);
/// Whether there is a picture, of another size than this. It changes nothing.
bool AdjustPictureSize(const Picture& picture, int width, int height);

}  // namespace GameFramework::Tool::PhonePictureHelper
