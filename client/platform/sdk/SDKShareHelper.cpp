/*
 * Renders cameras into off-screen textures and turns the results into loader pictures or PNG
 * bytes. For the stage, a routine queues a Shot and waits; a hook in the frame's Render phase
 * takes the queued shots, and the routine then goes on with the picture or with the failure. The
 * scene's camera needs no queue and is rendered within the call. In both cases the camera's
 * settings are changed for one render and put back straight after it, so a new setting needs its
 * own save and restore.
 */
#include "client/platform/sdk/SDKShareHelper.h"

#include <filesystem>

#include "client/framework/boot/Debug.h"
#include "client/platform/device/DeviceInfo.h"
#include "client/render/posteffects/CameraFilterBase.h"
#include "engine/base/WallClock.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/gui/display/Picture.h"
#include "engine/gui/display/StageCamera.h"
#include "engine/gui/widgets/Loader.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Device.h"
#include "engine/system/Image.h"
#include "engine/system/Screen.h"

namespace GameFramework::Agent::SDKShareHelper {

using namespace Engine;

namespace {

constexpr int kDepthBits = 24;

// Folders that already exist are left alone; create_directories throws when it cannot make one.
std::string InMadeFolder(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
}

// Cuts to whole pixels and keeps within what a texture can be: 719.9 gives 719, 0.4 gives 1, and
// anything above LargestSide gives LargestSide. NaN fails the comparison and gives 1 too.
int WholePixels(float size) {
    return size >= 1 ? static_cast<int>(std::min<float>(size, RenderTexture::LargestSide())) : 1;
}

// The old target is put back before returning, so the camera's later renders go where they went
// before.
std::shared_ptr<RenderTexture> RenderOnce(Camera& camera, int width, int height) {
    const auto texture = RenderTexture::Create({.width = width, .height = height, .depthBits = kDepthBits});
    const std::shared_ptr<RenderTexture> oldTarget = camera.TargetTexture();
    camera.SetTargetTexture(texture);
    camera.Render();
    camera.SetTargetTexture(oldTarget);
    return texture;
}

// Pixels are four bytes with alpha last, so two pixels have theirs at indexes 3 and 7. Setting it
// to 255 keeps see-through parts of the render from showing up in the PNG.
Image ReadOpaque(RenderTexture& texture) {
    Image image = texture.ReadPixels();
    for (size_t alpha = 3; alpha < image.pixels.size(); alpha += 4) image.pixels[alpha] = 255;
    return image;
}

/// A picture of the stage that a routine waits for. With no stage to take it of, it is done without a picture.
struct Shot {
    // Without `failed`, a routine would wait forever for a picture that cannot be taken.
    bool IsDone() const { return picture.has_value() || failed; }

    float width = 0;
    float height = 0;
    /// Only the layer "VUI", a pixel to the screen's pixel.
    bool isOneView = false;
    std::optional<Image> picture{};
    bool failed = false;
};

// Shots waiting for the next Render phase. The waiting routine owns its shot; if the routine is
// gone by then, the pointer is dead and no render is spent on it.
std::vector<std::weak_ptr<Shot>> g_shots;

std::shared_ptr<Shot> AskForShot(float width, float height, bool isOneView) {
    const auto shot = std::make_shared<Shot>(width, height, isOneView);
    g_shots.push_back(shot);
    return shot;
}

void Take(Shot& shot) {
    const Handle<Camera> stage = Gui::StageCamera::Main();
    if (!stage) {
        Debug::LogWarning("Nothing to capture: the interface has no stage camera");
        shot.failed = true;
        return;
    }
    Camera& camera = *stage;
    const uint32_t oldMask = camera.CullingMask();
    const float oldSize = camera.OrthographicSize();
    if (shot.isOneView) {
        camera.SetCullingMask(Layers::Mask({"VUI"}));
        // The orthographic size is half the height of the view, so scaling it with the picture
        // keeps the screen's scale. With a size of 5 on a screen 1080 high, a picture 540 high
        // gets 2.5. The camera does not move, hence the picture shows the middle.
        camera.SetOrthographicSize(shot.height / static_cast<float>(Screen::Height()) * oldSize);
    }
    shot.picture = ReadOpaque(*RenderOnce(camera, WholePixels(shot.width), WholePixels(shot.height)));
    camera.SetOrthographicSize(oldSize);
    camera.SetCullingMask(oldMask);
}

// The queue is emptied before the first render, so a shot asked for meanwhile goes into a fresh
// list and waits for the next run instead of disturbing this loop.
void TakeShots() {
    for (const std::weak_ptr<Shot>& wanted : std::exchange(g_shots, {})) {
        if (const auto shot = wanted.lock()) Take(*shot);
    }
}

// The stage's meshes are queued for one frame's cameras, so they can be drawn only just ahead of those.
const FrameHook kTakeShots(FramePhase::Render, &TakeShots, -1);

void Show(Gui::Loader& loader, std::shared_ptr<Texture> texture) {
    loader.SetPicture(std::make_shared<Gui::Picture>(std::move(texture)));
}

}  // namespace

// The name is the local time to the second: 5 March 2031, 07:08:09 gives 20310305070809.png.
std::string GetCaptureScreenFilePath() {
    const DateTime now = WallClock::LocalNow();
    const std::string& folder = DeviceInfo::AndroidExternalFilesDir();
    return InMadeFolder(fmt::format("{}/Pictures/Screenshots/{:04}{:02}{:02}{:02}{:02}{:02}.png", folder, now.year,
                                    now.month, now.day, now.hour, now.minute, now.second));
}

std::string GetCaptureScreenFileTempPath() {
    return InMadeFolder(Device::PersistentFolder() + "/DCIM/Camera/temp.png");
}

// SetLayer on the root reaches its own scene object as well, so that one is set back to the layer
// read beforehand.
void SetLayer(Gui::DisplayObject& root, int layer) {
    const int own = root.Layer();
    root.SetLayer(layer);
    root.GetSceneObject()->SetLayer(own);
}

// The loader may be destroyed during the waits even though the pointer keeps its memory, hence the
// check just before showing. `done` is called in every case.
Routine ZEBSetFullScreenShotHandle(float width, float height, std::shared_ptr<Gui::Loader> loader, Action done) {
    co_await NextFrame();
    const auto shot = AskForShot(width, height, false);
    co_await shot;
    if (shot->picture && loader && !loader->IsDestroyed()) Show(*loader, ImageTexture::FromImage(*shot->picture));
    done();
}

Routine ZEBSetFullScreenShotHandle(float width, float height, Delegate<void(Bytes)> callback) {
    co_await NextFrame();
    const auto shot = AskForShot(width, height, false);
    co_await shot;
    callback(shot->picture ? shot->picture->EncodePng() : Bytes{});
}

// Unlike the full-screen shots, this one is queued without first waiting a frame. `done` means
// that the PNG was handed to ZEBPhotoShare, not that the player shared it.
Routine ZebMailScreenShotHandle(SharePlatformType platform, float width, float height, Action done, Action failed) {
    const auto shot = AskForShot(width, height, true);
    co_await shot;
    if (!shot->picture) {
        failed();
        co_return;
    }
    SDKAgent::Instance().ZEBPhotoShare(platform, shot->picture->EncodePng(), nullptr);
    done();
}

// An object named "MainCamera" wins over one with the main tag; the tag is not tried when the
// named object has no camera. Everything from the search to `done` happens before the call
// returns.
void Set3DCarmeaRTLoader(const Vector3& position, const Vector3& eulerAngles, Gui::Loader& loader, const Action& done) {
    const Handle<SceneObject> named = Scene::Find("MainCamera");
    const Handle<SceneObject> holder = named ? named : Scene::FindWithTag(Camera::kMainTag);
    const Handle<Camera> found = holder ? holder->GetComponent<Camera>() : Handle<Camera>();
    if (!found) {
        Debug::LogWarning("Nothing to capture: the scene has no main camera");
        return done();
    }
    Camera& camera = *found;
    // The shared picture is sharp all over.
    const Handle<TiltShift> filter = camera.GetComponent<TiltShift>();
    // Remembered so that a filter that was already off is not switched on at the end.
    const bool filtered = filter && filter->Enabled();
    if (filtered) filter->SetEnabled(false);
    // A camera that the scene keeps switched off still gives its view for the picture.
    const bool wasOn = camera.Enabled();
    camera.SetEnabled(true);
    Transform& transform = camera.GetTransform();
    const Vector3 oldPosition = transform.Position();
    const Quaternion oldRotation = transform.Rotation();
    transform.SetPosition(position);
    transform.SetEulerAngles(eulerAngles);
    // The loader gets the render texture itself, with no copy through an Image; EncodePng reads
    // its pixels back later.
    Show(loader, RenderOnce(camera, Screen::Width(), Screen::Height()));
    transform.SetPosition(oldPosition);
    transform.SetRotation(oldRotation);
    if (filtered && filter) filter->SetEnabled(true);
    camera.SetEnabled(wasOn);
    done();
}

// Handles both kinds of picture made here: image textures from the stage shots and render textures
// from Set3DCarmeaRTLoader. Only the latter still need their alpha filled. Any other kind of
// texture ends in the throw, just like no picture.
Bytes EncodePng(const Gui::Loader& loader) {
    const std::shared_ptr<Texture> texture = loader.GetPicture() ? loader.GetPicture()->NativeTexture() : nullptr;
    if (const auto image = std::dynamic_pointer_cast<ImageTexture>(texture)) return image->EncodePng();
    if (const auto rendered = std::dynamic_pointer_cast<RenderTexture>(texture))
        return ReadOpaque(*rendered).EncodePng();
    throw std::invalid_argument("the loader shows no picture");
}

}  // namespace GameFramework::Agent::SDKShareHelper
