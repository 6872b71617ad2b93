/*
 * Gives scripts control of the cameras and of the touch camera's settings, and lets them create
 * CamInfo objects. Two routes lead out: the functions go through a theme callback onto the scope
 * it is given, while CamInfo is a class wrap of its own that LuaBinder places in its module tree.
 * Get and Set turn a member pointer of the rig into a plain function that can be declared like the
 * rest.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/camera/CamInfo.h"
#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/framework/scriptapi/LuaHelperCamera.h"
#include "engine/scene/Transform.h"

using namespace GameFramework;
using namespace GameFramework::Tool;
using Rig = Pannix::TouchCameraRig;

namespace {

// The touch camera's settings as free functions; without a touch camera they raise a script error.
template <float (Rig::*Getter)() const>
float Get() {
    // Dereferencing binds tighter than `.*`, so the getter is called on the rig itself. The rig is
    // looked up anew on each call, so none is held between calls.
    return (*CameraController::Instance().TouchCamera.*Getter)();
}

template <void (Rig::*Setter)(float)>
void Set(float value) {
    // A refused number ends the call before the touch camera is reached, so the rig keeps its
    // value and a missing rig raises nothing. The label is shared by all instances, so it does not
    // tell which setter was called.
    if (!LuaHelper::AreCameraNumbers("SetCameraController...", {value})) return;
    (*CameraController::Instance().TouchCamera.*Setter)(value);
}

const LuaHelperTheme kTheme([](ScopeBinder helper) {
    // The auto scroll damp is read through Get like the other settings but written through a
    // function of LuaHelper, so a change to Set does not reach it.
    helper.Function("GetCameraPos", &LuaHelper::GetCameraPos)
        .Function("GetCameraRot", &LuaHelper::GetCameraRot)
        .Function("GetCameraFov", &LuaHelper::GetCameraFov)
        .Function("SetCameraPos", &LuaHelper::SetCameraPos)
        .Function("SetCameraRot", &LuaHelper::SetCameraRot)
        .Function("SetCameraFov", &LuaHelper::SetCameraFov)
        .Function("GetCameraNearestRot", &LuaHelper::GetCameraNearestRot)
        .Function("GetCameraControllerElur", &LuaHelper::GetCameraControllerElur)
        .Function("SetCameraControllerX", &LuaHelper::SetCameraControllerX)
        .Function("SetCameraControlleY", &LuaHelper::SetCameraControlleY)
        .Function("SetObjToCameraFoward", &LuaHelper::SetObjToCameraFoward)
        .Function("CityCameraMoveAndRotate", &LuaHelper::CityCameraMoveAndRotate)
        .Function("GetCameraControllerMax", &Get<&Rig::CamZoomMax>)
        .Function("SetCameraControllerMax", &Set<&Rig::SetCamZoomMax>)
        .Function("GetCameraControllerMin", &Get<&Rig::CamZoomMin>)
        .Function("SetCameraControllerMin", &Set<&Rig::SetCamZoomMin>)
        .Function("GetCameraControllerCur", &Get<&Rig::CamZoom>)
        .Function("SetCameraControllerCur", &Set<&Rig::SetCamZoom>)
        .Function("GetCameraControllerFollowFactor", &Get<&Rig::CamFollowFactor>)
        .Function("SetCameraControllerFollowFactor", &Set<&Rig::SetCamFollowFactor>)
        .Function("GetCameraControllerOverdragMargin", &Get<&Rig::CamOverdragMargin>)
        .Function("SetCameraControllerOverdragMargin", &Set<&Rig::SetCamOverdragMargin>)
        .Function("GetCameraControllerOverzoomMargin", &Get<&Rig::CamOverzoomMargin>)
        .Function("SetCameraControllerOverzoomMargin", &Set<&Rig::SetCamOverzoomMargin>)
        .Function("GetCameraControllerAutoScrollDamp", &Get<&Rig::AutoScrollDamp>)
        .Function("SetCameraControllerAutoScrollDamp", &LuaHelper::SetCameraControllerAutoScrollDamp)
        .Function("CloseMainCamera", &LuaHelper::CloseMainCamera)
        .Function("OpenMainCamera", &LuaHelper::OpenMainCamera)
        .Function("OpenStageCamera", &LuaHelper::OpenStageCamera)
        .Function("CloseStageCamera", &LuaHelper::CloseStageCamera)
        .Function("CloseMainCameraTouch", &LuaHelper::CloseMainCameraTouch)
        .Function("OpenMainCameraTouch", &LuaHelper::OpenMainCameraTouch)
        .Function("SetMainCameraInputTouch", &LuaHelper::SetMainCameraInputTouch)
        .Function("CloseMotionBlur", &LuaHelper::CloseMotionBlur)
        .Function("OpenMotionBlur", &LuaHelper::OpenMotionBlur)
        .Function("OpenBlureEffect", &LuaHelper::OpenBlureEffect)
        // A world point comes as a vector or as its three coordinates.
        .Function("TapWorldPosition", &LuaHelper::TapWorldPosition,
                  [](float x, float y, float z) {
                      // The braces build the vector that the first form takes, so 1, 2, 3 from a
                      // script becomes the point (1, 2, 3) and both forms share one implementation
                      // and result.
                      return LuaHelper::TapWorldPosition({x, y, z});
                  })
        .Function("UIShakeCamera", &LuaHelper::UIShakeCamera);
});

}  // namespace

namespace GameFramework_CamInfoWrap {

void Register(Binder& lua) {
    lua.Class<CamInfo>("CamInfo")
        .New(Construct<CamInfo>)
        .Variable("isInBuild", &CamInfo::isInBuild)
        .Variable("camPos", &CamInfo::camPos)
        .Variable("camRot", &CamInfo::camRot)
        .Variable("isSoon", &CamInfo::isSoon)
        .Variable("duration", &CamInfo::duration)
        .Variable("callback", &CamInfo::callback)
        .Variable("errCallBack", &CamInfo::errCallBack)
        .Variable("camFov", &CamInfo::camFov);
}

// Module and name must match the entry in LuaBinder's tree, where CamInfo stands second under
// GameFramework, after DataManager. An unlisted name would be sorted behind the listed ones, and a
// second wrap of the same name in that module makes Arrange throw.
const Wrap kWrap("GameFramework", "CamInfo", &Register);

}  // namespace GameFramework_CamInfoWrap
