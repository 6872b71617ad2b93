#pragma once

#include <memory>
#include <string>

#include "engine/base/Delegate.h"

namespace Engine {
class ImageTexture;
}

/// The phone's gallery and camera. Each call answers the permission's state, "Granted", "Denied" or "ShouldAsk", and
/// only after "Granted" calls back: later, and with null when the player cancels or the file is no picture.
/// A `maxSize` above 0 limits the picture's longer side. A device without the plug-in denies.
namespace GameFramework::PicturePicker {

using Callback = Engine::Delegate<void(std::shared_ptr<Engine::ImageTexture>)>;

inline constexpr std::string_view kPluginClass = "org.marchland.PicturePicker";
inline constexpr std::string_view kGranted = "Granted";

std::string GetImageFromGallery(Callback callback, int maxSize, const std::string& extension);
std::string GetImageByTakingPicture(Callback callback, int maxSize);

}  // namespace GameFramework::PicturePicker
