/*
 * Gives scripts control of the main camera, its touch rig and the stage camera. Nothing is cached:
 * the main camera is asked of `CameraController` at each use, and the stage camera is searched for
 * by name. Numbers for the pose setters pass through `AreCameraNumbers` before they reach a
 * transform or the rig. `CloseMainCamera` and `OpenMainCamera` belong together, as do the touch
 * and motion blur pairs.
 */
#include "client/framework/scriptapi/LuaHelperCamera.h"

#include <cmath>

#include "client/camera/CameraController.h"
#include "client/camera/ShakeCamera.h"
#include "client/camera/TouchCameraRig.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/ui/shell/UIManager.h"
#include "engine/scene/Scene.h"

namespace GameFramework::Tool::LuaHelper {

using namespace Engine;

namespace {

CameraController& Controller() {
    return CameraController::Instance();
}

Handle<Camera> MainCamera() {
    return Controller().mainCamera();
}

// An object of this name must be in the scene before the stage camera is opened, closed or shaken.
Handle<Camera> StageCamera() {
    return Scene::Find("Stage Camera")->GetComponent<Camera>();
}

// Axis 0 is x and 1 is y. The three local angles are read, one is replaced and they are written
// back: (40, 90, 0) with 55 on axis 0 becomes (55, 90, 0). The number is checked before the camera
// is touched, so a bad one just warns.
void SetLocalAngle(int axis, float angle) {
    if (!AreCameraNumbers("SetCameraControllerX/Y", {angle})) return;
    Vector3 angles = GetCameraControllerElur();
    angles[axis] = angle;
    MainCamera()->GetTransform().SetLocalEulerAngles(angles);
    // Comes after the turn, so that the boundaries are reset with the new angles in place.
    Controller().TouchCamera->ResetCameraBoundaries();
}

}  // namespace

// Stops at the first bad value, so a call with several logs one warning.
bool AreCameraNumbers(std::string_view call, std::initializer_list<float> values) {
    for (const float value : values) {
        if (std::isfinite(value)) continue;
        Debug::LogWarningFormat("LuaHelper.{0}: {1} is no place for the camera; left as it was", call, value);
        return false;
    }
    return true;
}

Vector3 GetCameraPos() {
    return MainCamera() ? MainCamera()->GetTransform().Position() : Vector3(0);
}

Vector3 GetCameraRot() {
    return MainCamera() ? MainCamera()->GetTransform().EulerAngles() : Vector3(0);
}

float GetCameraFov() {
    return MainCamera() ? MainCamera()->FieldOfView() : 35;
}

// One bad coordinate discards all three. The camera is tested first, so without one a bad number
// isn't logged either.
void SetCameraPos(float x, float y, float z) {
    if (MainCamera() && AreCameraNumbers("SetCameraPos", {x, y, z}))
        MainCamera()->GetTransform().SetPosition({x, y, z});
}

void SetCameraRot(float x, float y, float z) {
    if (MainCamera() && AreCameraNumbers("SetCameraRot", {x, y, z}))
        MainCamera()->GetTransform().SetEulerAngles({x, y, z});
}

void SetCameraFov(float fieldOfView) {
    if (!MainCamera() || !AreCameraNumbers("SetCameraFov", {fieldOfView})) return;
    // Through an angle of none, or of a half turn, nothing is seen.
    if (!(fieldOfView > 0 && fieldOfView < 180)) {
        return Debug::LogWarningFormat("LuaHelper.SetCameraFov: {0} is no angle of view; left as it was", fieldOfView);
    }
    MainCamera()->SetFieldOfView(fieldOfView);
}

// A damp of 0 is accepted. The value goes to the touch rig, so no main camera is asked for here.
void SetCameraControllerAutoScrollDamp(float damp) {
    if (!AreCameraNumbers("SetCameraControllerAutoScrollDamp", {damp})) return;
    if (damp < 0) {
        return Debug::LogWarningFormat("LuaHelper.SetCameraControllerAutoScrollDamp: {0} is no brake; left as it was",
                                       damp);
    }
    Controller().TouchCamera->SetAutoScrollDamp(damp);
}

// Only the tilt comes from the rig, or is 40 without a main camera; the 90 and 0 are fixed.
Vector3 GetCameraNearestRot() {
    return {MainCamera() ? Controller().TouchCamera->ZoomTiltAngleMin() : 40, 90, 0};
}

// Copies the camera's viewing direction, so the object looks the same way as the camera and does
// not turn to face it.
void SetObjToCameraFoward(Transform& trans) {
    trans.SetForward(MainCamera() ? MainCamera()->GetTransform().Forward() : Vector3(0));
}

void CityCameraMoveAndRotate(const CamInfo& camInfo) {
    Controller().CityCameraMoveAndRotate(camInfo);
}

Vector3 GetCameraControllerElur() {
    return MainCamera()->GetTransform().LocalEulerAngles();
}

void SetCameraControllerX(float x) {
    SetLocalAngle(0, x);
}

void SetCameraControlleY(float y) {
    SetLocalAngle(1, y);
}

// Without a main camera nothing changes, not even the HUD or the mask.
void CloseMainCamera() {
    if (!MainCamera()) return;
    Controller().TouchCamera->EnableCam(false);
    Controller().SetOpenOverLayLerp(false);
    UIManager::ShowHUDLayer(false);
    Controller().maskCamera()->SetEnabled(true);
}

// The mask goes off last, so it still covers the screen while the HUD and the touch camera come
// back.
void OpenMainCamera() {
    if (!MainCamera()) return;
    UIManager::ShowHUDLayer(true);
    Controller().TouchCamera->EnableCam(true);
    const std::shared_ptr<SceneBase> scene = SceneManager::Instance()->curScene;
    // Closing turns the overlay lerp off in any scene, but it comes back on only in a main city
    // that has already been shown.
    if (scene && scene->sceneType == SceneType::MainCity && scene->BSceneShowed())
        Controller().SetOpenOverLayLerp(true);
    Controller().maskCamera()->SetEnabled(false);
}

void OpenStageCamera() {
    StageCamera()->SetEnabled(true);
}

void CloseStageCamera() {
    StageCamera()->SetEnabled(false);
}

void CloseMainCameraTouch() {
    Controller().SetTouchCameraEnabled(false);
    Controller().SetTouchEnabled(false);
}

// Also turns on again what `SetMainCameraInputTouch(false)` turned off, since both set the same
// touch switch.
void OpenMainCameraTouch() {
    Controller().SetTouchCameraEnabled(true);
    Controller().SetTouchEnabled(true);
}

void SetMainCameraInputTouch(bool touched) {
    Controller().SetTouchEnabled(touched);
}

void CloseMotionBlur() {
    Controller().SetMotionBlurEnabled(false);
}

void OpenMotionBlur() {
    Controller().SetMotionBlurEnabled(true);
}

void OpenBlureEffect(bool openFilter, const Vector2& offsetPos, float area) {
    Controller().OpenBlureEffect(openFilter, offsetPos.x, offsetPos.y, area);
}

// The result doesn't tell whether a click was sent: without a camera or an input controller the
// tap is silently dropped.
bool TapWorldPosition(const Vector3& position) {
    // The controller's camera, which the tap's ray is cast from: a show scene may have lent the tag to its own.
    const Handle<Camera> camera = MainCamera();
    const auto input = Controller().InputController;
    if (camera && input) input->OnInputClickTrigger(camera->WorldToScreenPoint(position), false, false);
    return true;
}

void UIShakeCamera() {
    ShakeCamera::Shake(StageCamera()->Owner());
}

}  // namespace GameFramework::Tool::LuaHelper
