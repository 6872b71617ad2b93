/*
 * Scales the screen by quality level and keeps cameras within the design's shape.
 * InitResolutionMode records the device's size and subscribes to quality changes and stage
 * resizes. Every scale is then worked out from that recorded size, turned to the present
 * orientation. Camera fitting is separate: a static list remembers the fitted cameras, so that a
 * resize can fit them all again.
 */
#include "client/platform/quality/ResolutionSetMode.h"

#include <algorithm>
#include <vector>

#include "client/camera/CameraController.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/AfterEffectControl.h"
#include "client/ui/shell/UIManager.h"
#include "engine/base/Math.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/display/Stage.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Screen.h"

namespace GameFramework {

using namespace Engine;

namespace {

constexpr float kDesignHeightPerWidth = UIManager::kDesignHeight / UIManager::kDesignWidth;

/// The cameras fitted to the screen, each once; those that have gone are dropped at the next fitting.
std::vector<Handle<Camera>>& FittedCameras() {
    static std::vector<Handle<Camera>> cameras;
    return cameras;
}

void Fit(Camera& camera) {
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    // The band is cut from the whole screen, so a camera banded while the screen was tall gets all of it back.
    if (height / width <= kDesignHeightPerWidth) return camera.SetViewport({0, 0, 1, 1});
    // The share of the height left to the two bars. If the design's ratio were 0.5, a 1000x800
    // screen would give (800 - 500) / 800 = 0.375, so the camera would start at 0.1875 and take
    // 0.625 of the height.
    const float bars = (height - width * kDesignHeightPerWidth) / height;
    camera.SetViewport({0, bars / 2, 1, 1 - bars});
}

bool StandsUpright() {
    using enum ScreenOrientation;
    const ScreenOrientation now = Screen::Orientation();
    return now == Portrait || now == PortraitUpsideDown;
}

void SetPostEffectScale(float scale) {
    const Handle<Camera> camera = CameraController::Instance().mainCamera();
    if (const auto after = camera ? camera->GetComponent<AfterEffectControl>() : nullptr) after->SetScale(scale);
}

}  // namespace

void ResolutionSetMode::InitResolutionMode() {
    // Must run before the first SetScreenScale, which changes the screen's resolution; a size read
    // after that would no longer be the device's own.
    nOriginalWidth = Screen::Width();
    nOriginalHeight = Screen::Height();
    m_takenUpright = StandsUpright();
    DeviceQuality::Instance().RegisterAction({this, &ResolutionSetMode::OnQualityChange});
    // A band kept from the screen before a turn would show the scene as a strip, or out of the design's shape.
    if (Gui::Stage::Exists()) Gui::Stage::Instance().OnResized().Add(this, [] { FollowScreen(); });
}

Vector2Int ResolutionSetMode::DeviceSize() const {
    // Taken upright as 1080x2400 and since turned on its side, the device counts as 2400x1080.
    if (StandsUpright() == m_takenUpright) return {nOriginalWidth, nOriginalHeight};
    return {nOriginalHeight, nOriginalWidth};
}

void ResolutionSetMode::SetResolution(QualityEnum quality) {
    if (quality == QualityEnum::Middle) {
        const int width = DeviceSize().x;
        // The scene's scale is relative to the screen after its own cap. A 2400 wide device gets a
        // 1920 screen and 1280 / 1920, about 0.67, for the scene; a 1600 wide one keeps its screen
        // and gets 0.8. Below 1280 the scale stops at 1.
        zoomRate = std::min(1.0f, SCR_720P_WIDTH / static_cast<float>(std::min(width, SCR_1080P_WIDTH)));
        SetScreenScale(ScaleTo(SCR_1080P_WIDTH));
        return SetPostEffectScale(zoomRate);
    }

    // A value that is no level keeps this 1, and so the device's full size.
    zoomRate = 1;
    if (quality == QualityEnum::Low) zoomRate = ScaleTo(SCR_720P_WIDTH);
    if (quality == QualityEnum::High) zoomRate = ScaleTo(SCR_1080P_WIDTH);
    if (quality == QualityEnum::Perfect) zoomRate = ScaleTo(SCR_2K_WIDTH);
    // Undoes the smaller scene that Middle may have left behind.
    SetPostEffectScale(1);
    SetScreenScale(zoomRate);
}

float ResolutionSetMode::ScaleTo(int cap) const {
    const int width = DeviceSize().x;
    // Only ever shrinks: a width of 2400 under a cap of 1920 gives 0.8, and one within the cap
    // gives 1.
    return width > cap ? static_cast<float>(cap) / static_cast<float>(width) : 1;
}

void ResolutionSetMode::SetScreenScale(float scale) const {
    // Starts from the device's size rather than the screen's present one, so repeated changes do
    // not multiply their scales.
    const Vector2Int size = DeviceSize();
    Screen::SetResolution(Math::RoundToInt(static_cast<float>(size.x) * scale),
                          Math::RoundToInt(static_cast<float>(size.y) * scale), /*fullScreen=*/true);
}

void ResolutionSetMode::SetCameraViewPortRect(Handle<Camera> camera) {
    if (!camera) return;
    Fit(*camera);
    std::vector<Handle<Camera>>& fitted = FittedCameras();
    std::erase_if(fitted, [](const Handle<Camera>& each) { return !each; });
    // A camera may be passed in again; it is fitted anew but listed once.
    if (std::ranges::find(fitted, camera) == fitted.end()) fitted.push_back(camera);
}

void ResolutionSetMode::FollowScreen() {
    for (const Handle<Camera>& camera : FittedCameras()) {
        if (camera) Fit(*camera);
    }
}

}  // namespace GameFramework
