#pragma once

#include <memory>
#include <string>

#include "client/framework/events/Action.h"
#include "client/platform/sdk/SDKAgent.h"
#include "engine/base/Math.h"
#include "engine/scene/Routine.h"

namespace Engine::Gui {
class DisplayObject;
class Loader;
}  // namespace Engine::Gui

/// Pictures of the UI and of the scene, for sharing and for showing in a loader. Sizes are in pixels, cut toward zero.
/// A camera is borrowed only for the one render, so the screen never misses a frame and captures may overlap.
namespace GameFramework::Agent::SDKShareHelper {

/// Each makes its folder. The first names a new file of the album, the second the one file that is handed to the SDK.
std::string GetCaptureScreenFilePath();
std::string GetCaptureScreenFileTempPath();

/// Moves all that is below `root`, but not that itself.
void SetLayer(Engine::Gui::DisplayObject& root, int layer);

/// The whole UI, two frames from now: into a loader, or as a PNG file's bytes. With no stage camera the loader keeps
/// what it shows and the bytes are empty; either way the callback is called.
Engine::Routine ZEBSetFullScreenShotHandle(float width, float height, std::shared_ptr<Engine::Gui::Loader> loader,
                                           Action done);
Engine::Routine ZEBSetFullScreenShotHandle(float width, float height, Engine::Delegate<void(Engine::Bytes)> callback);
/// Shares the middle of the layer "VUI", at the scale that it has on the screen. `failed` in place of `done` when there
/// is no stage camera to take it with.
Engine::Routine ZebMailScreenShotHandle(SharePlatformType platform, float width, float height, Action done,
                                        Action failed);
/// The scene as the main camera would see it from another place, at once. Without a main camera the loader keeps what
/// it shows, and `done` is still called.
void Set3DCarmeaRTLoader(const Engine::Vector3& position, const Engine::Vector3& eulerAngles,
                         Engine::Gui::Loader& loader, const Action& done);

/// The loader's picture as a PNG file. Throws when it shows none.
Engine::Bytes EncodePng(const Engine::Gui::Loader& loader);

}  // namespace GameFramework::Agent::SDKShareHelper
