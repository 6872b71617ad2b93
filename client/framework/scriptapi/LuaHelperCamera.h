#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/base/Math.h"

namespace Engine {
class Transform;
}

namespace GameFramework {
struct CamInfo;
}

namespace GameFramework::Tool::LuaHelper {

/// True when every value is a finite number. Otherwise warns, naming the call, and is false: a camera placed at NaN or
/// infinity stays lost, since each later step reckons from where it stands.
bool AreCameraNumbers(std::string_view call, std::initializer_list<float> values);

// The main camera's pose. Without a main camera the getters give fixed values and the setters do nothing.
Engine::Vector3 GetCameraPos();
Engine::Vector3 GetCameraRot();
float GetCameraFov();
void SetCameraPos(float x, float y, float z);
void SetCameraRot(float x, float y, float z);
void SetCameraFov(float fieldOfView);
/// How hard the touch camera brakes a glide. A brake below 0 would speed every glide past its limit until it met the
/// edge of the map: it is refused, with a warning.
void SetCameraControllerAutoScrollDamp(float damp);
/// The city camera's angles when zoomed fully in.
Engine::Vector3 GetCameraNearestRot();
void SetObjToCameraFoward(Engine::Transform& trans);
void CityCameraMoveAndRotate(const CamInfo& camInfo);

// Its local angles. These throw without a main camera.
Engine::Vector3 GetCameraControllerElur();
void SetCameraControllerX(float x);
void SetCameraControlleY(float y);

/// Hides the 3D view and the HUD behind black, for as long as a window covers the screen.
void CloseMainCamera();
void OpenMainCamera();
void OpenStageCamera();
void CloseStageCamera();
void CloseMainCameraTouch();
void OpenMainCameraTouch();
/// Switches the gestures alone; the camera keeps its momentum and springs.
void SetMainCameraInputTouch(bool touched);
void CloseMotionBlur();
void OpenMotionBlur();
void OpenBlureEffect(bool openFilter, const Engine::Vector2& offsetPos, float area);

/// Clicks where a point of the world shows on the screen. Always true.
bool TapWorldPosition(const Engine::Vector3& position);
void UIShakeCamera();

}  // namespace GameFramework::Tool::LuaHelper
