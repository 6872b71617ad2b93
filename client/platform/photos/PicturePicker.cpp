/*
 * Opens the phone's gallery or camera through the native plug-in and turns the chosen file into a
 * picture. Both entry points go through Open, which returns the plug-in's permission answer as
 * text and appends a runnable to the arguments. When the plug-in runs it, the picked path is asked
 * for, and the file is read, decoded and shrunk before the callback gets it.
 */
#include "client/platform/photos/PicturePicker.h"

#include "client/platform/photos/PhonePictureHelper.h"
#include "engine/base/File.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/system/Device.h"
#include "engine/system/Native.h"

namespace GameFramework::PicturePicker {

using namespace Engine;

namespace {

std::shared_ptr<ImageTexture> LoadImageAtPath(const std::string& path, int maxSize) {
    const auto file = path.empty() ? std::nullopt : File::ReadBytes(path);
    const auto picture = file ? ImageTexture::Decode(*file, /*mipmaps=*/true) : nullptr;
    // Stays 0 without a picture, so the shrinking below is skipped and null is returned.
    const int longer = picture ? std::max(picture->Width(), picture->Height()) : 0;
    if (maxSize > 0 && longer > maxSize) {
        // Multiplies before dividing to keep the integer ratio: 4000x3000 with a limit of 1024
        // becomes 1024x768. The floor of 1 keeps a very thin picture from losing a side.
        const auto shrunk = [&](int side) { return std::max(1, side * maxSize / longer); };
        Tool::PhonePictureHelper::FillPicture(picture, shrunk(picture->Width()), shrunk(picture->Height()), Color());
    }
    return picture;
}

/// The plug-in runs its last argument when the player is done, and has the path ready then.
std::string Open(std::string_view method, Native::Values arguments, Callback callback, int maxSize) {
    if (!Device::IsMobile()) return "Denied";
    arguments.emplace_back(Native::Value::Runnable([callback, maxSize] {
        callback(LoadImageAtPath(Native::CallStatic(kPluginClass, "getPickedPath").AsString(), maxSize));
    }));
    try {
        return Native::CallStatic(kPluginClass, method, arguments).AsString();
    } catch (const Native::Error&) {
        // A native failure becomes an ordinary refusal, so callers have only the returned text to
        // check.
        return "Denied";
    }
}

}  // namespace

std::string GetImageFromGallery(Callback callback, int maxSize, const std::string& extension) {
    return Open("pickFromGallery", {"image/" + extension, /*title*/ ""}, std::move(callback), maxSize);
}

std::string GetImageByTakingPicture(Callback callback, int maxSize) {
    return Open("takePicture", {maxSize}, std::move(callback), maxSize);
}

}  // namespace GameFramework::PicturePicker
