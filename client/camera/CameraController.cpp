#include "client/camera/CameraController.h"

#include <cmath>

#include "client/camera/CamInfo.h"
#include "client/camera/TouchCameraRig.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/events/LuaEventConst.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/tools/TimeTool.h"
#include "client/maincity/MainCityMgr.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/CameraFilterBase.h"
#include "client/render/posteffects/MotionBlur.h"
#include "client/world/WorldTool.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/graphics/Shader.h"
#include "engine/motion/Tween.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Screen.h"

namespace GameFramework {

using namespace Engine;
using Pannix::TouchCameraRig;

namespace {

constexpr int kDraggingFrameRate = 60;
constexpr int kRestingFrameRate = 30;

void SetLens(Camera& camera, float nearClip, float farClip, std::initializer_list<std::string_view> layers) {
    camera.SetNearClip(nearClip);
    camera.SetFarClip(farClip);
    camera.SetFieldOfView(35);
    camera.SetCullingMask(static_cast<int>(Layers::Mask(layers)));
}

}  // namespace

int CameraController::WIDTH() {
    return Screen::Width();
}

int CameraController::HEIGHT() {
    return Screen::Height();
}

void CameraController::InitController() {
    m_mainCamera = Camera::Main();
    if (m_mainCamera) {
        TouchCamera = m_mainCamera->Owner().AddComponent<TouchCameraRig>();
        InputController = m_mainCamera->GetComponent<Pannix::TouchInputController>();
        m_MotionBlur = m_mainCamera->Owner().AddComponent<MotionBlur>();
        m_MotionBlur->SetEnabled(false);
        TouchCamera->SetCameraAxes(Pannix::CameraPlaneAxes::XZ_TOP_DOWN);
        TouchCamera->SetPerspectiveZoomMode(Pannix::PerspectiveZoomMode::TRANSLATION);

        InputController->OnInputClick.Add(this, &CameraController::OnInputClick);
        InputController->OnDragStart.Add(this, &CameraController::OnDragStart);
        InputController->OnDragStop.Add(this, &CameraController::OnDragStop);
        InputController->OnPinchStart.Add(this, &CameraController::OnPinchStart);
        InputController->OnPinchStop.Add(this, &CameraController::OnPinchStop);
        TouchCamera->OnIdleZoomChange.Add(this, &CameraController::OnIdleZoomChange);
        TouchCamera->OnCamMoved.Add(this, &CameraController::OnCamMoved);
        TouchCamera->OnRefreshDragStateHandler.Add(this, &CameraController::OnIsDragHandler);
    }
    sceneCameraRTMode = std::make_unique<SceneCameraRTMode>();
    resolutionSetMode = std::make_unique<ResolutionSetMode>();
    resolutionSetMode->InitResolutionMode();
    EventDispatch::Instance().RemoveEvent(EventConst::RETURN_LOGIN, this, &CameraController::OnReturnLogin);
    EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, this, &CameraController::OnReturnLogin);
}

void CameraController::OnReturnLogin() {
    // The game that asked for the move has ended: its callbacks are not called, and touch stays as the login has it.
    const auto move = Tweens::Find(std::exchange(m_moveTween, 0));
    if (move) move->OnKill({}).Stop();
}

void CameraController::RemoveController() {
    if (!InputController || !TouchCamera) return;
    InputController->OnInputClick.Remove(this, &CameraController::OnInputClick);
    InputController->OnDragStart.Remove(this, &CameraController::OnDragStart);
    InputController->OnDragStop.Remove(this, &CameraController::OnDragStop);
    InputController->OnPinchStart.Remove(this, &CameraController::OnPinchStart);
    InputController->OnPinchStop.Remove(this, &CameraController::OnPinchStop);
    TouchCamera->OnIdleZoomChange.Remove(this, &CameraController::OnIdleZoomChange);
    TouchCamera->OnCamMoved.Remove(this, &CameraController::OnCamMoved);
    TouchCamera->OnRefreshDragStateHandler.Remove(this, &CameraController::OnIsDragHandler);
}

Handle<Camera> CameraController::maskCamera() {
    if (m_maskCamera || !m_mainCamera) return m_maskCamera;
    m_maskCamera = SceneObject::Create("maskCamera", m_mainCamera->GetTransform())->AddComponent<Camera>();
    m_maskCamera->SetCullingMask(0);
    m_maskCamera->SetDepth(-2);
    m_maskCamera->SetClearMode(ClearMode::Color);
    m_maskCamera->SetBackgroundColor(Color::Black());
    m_maskCamera->SetEnabled(false);
    return m_maskCamera;
}

void CameraController::ApplyCityPreset(TouchCameraRig& rig) {
    rig.SetCamZoomMin(40);
    rig.SetCamZoomMax(196);
    rig.zoomInterval = (rig.CamZoomMax() - rig.CamZoomMin()) / 3;
    rig.zoomIntervalTime = 0.3f;
    rig.SetInMainCity(true);
    rig.SetEnableZoomTilt(true);
    rig.SetHasPeak(true);
    rig.SetZoomTiltAngleMin(43);
    rig.SetZoomTiltAngleMax(13);
    rig.GetTransform().SetPosition({51.47f, 42.83f, 63.9f});
    rig.GetTransform().SetLocalEulerAngles({37, 90, 0});
    rig.SetTiltAngleMin(0);
    rig.SetIsSmoothingEnabled(true);
    rig.SetBoundaryMin({-56.56f, -44});
    rig.SetBoundaryMax({10000, 175});
    rig.SetCamOverdragMargin(1);
    rig.SetCamOverzoomMargin(0);
    rig.SetCamFollowFactor(15);
    rig.SetAutoScrollDamp(150);
    SetLens(*rig.Cam(), 0.3f, 2000,
            {"Default", "Water", "MainCity_Shadow", "MainCity", "Char", "MainCity_Reflect", "MainCity_Reflect_1",
             "Terrain"});
    rig.ResetCameraBoundaries();
}

void CameraController::EnterMainCity() {
    ResolutionSetMode::SetCameraViewPortRect(m_mainCamera);
    if (!TouchCamera) return;
    TouchCamera->OnCameraZoom.Add(this, &CameraController::OnCameraZoomChanged);
    ApplyCityPreset(*TouchCamera);
    SetTouchCameraEnabled(false);
    SetTouchEnabled(false);
    SetMotionBlurEnabled(false);
}

void CameraController::OnHideMainCity() {
    if (TouchCamera) TouchCamera->OnCameraZoom.Remove(this, &CameraController::OnCameraZoomChanged);
    // A move of the city's camera still under way would go on placing the camera in the scene that comes next, and
    // call its callback there: it is interrupted, as a battle's entry interrupts it.
    InterruptCityMove();
}

void CameraController::EnterOpenCountry(float x, float y, float z, float w) {
    ResolutionSetMode::SetCameraViewPortRect(m_mainCamera);
    const auto data = DataManager::Instance();
    const bool isInGuide = data && data->m_playerData && data->m_playerData->isInGuide;
    SetTouchEnabled(isInGuide);
    if (!TouchCamera) return;

    TouchCameraRig& rig = *TouchCamera;
    // A fling, zoom step or drag that the scene before began is over, as touch going off would have ended it: a scene
    // laid over the map may go with touch on, and its gesture, held to that scene's ground, would throw the map's
    // camera towards where that ground lies. The size of a zoom step stays as the city left it.
    rig.StopGestureMotion();
    rig.SetCamZoomMin(5);
    rig.SetCamZoomMax(isInGuide ? 11.5f : 14);
    rig.SetInMainCity(false);
    rig.SetEnableZoomTilt(false);
    rig.GetTransform().SetLocalEulerAngles({38, 0, 0});
    rig.SetIsSmoothingEnabled(true);
    rig.SetBoundaryMin({x - MAP_OUTER_SIZE_X, y - WorldTool::GetBigMapHeight() - MAP_OUTER_SIZE_Y});
    rig.SetBoundaryMax({WorldTool::GetBigMapWidth() + MAP_OUTER_SIZE_X - z, MAP_OUTER_SIZE_Y - w});
    rig.SetCamOverdragMargin(1);
    rig.SetCamOverzoomMargin(1);
    rig.SetCamFollowFactor(10);
    rig.SetAutoScrollDamp(250);
    SetLens(*m_mainCamera, 1, 28, {"Default", "Water", "OpenCountry", "Char", "SceneTop"});
    rig.ResetCameraBoundaries();
}

void CameraController::EnterBattle() {
    ResolutionSetMode::SetCameraViewPortRect(m_mainCamera);
    if (m_mainCamera) Tweens::StopAll(m_mainCamera->Owner());
    InterruptCityMove();
    SetTouchEnabled(false);
}

namespace {

/// A pose the camera can stand in: a field of view that is not used may be anything.
bool IsPlace(const CamInfo& move) {
    return Math::IsFinite(move.camPos) && Math::IsFinite(move.camRot) &&
           (std::isfinite(move.camFov) || !(move.camFov > 0));
}

}  // namespace

void CameraController::CityCameraMoveAndRotate(const CamInfo& camInfo) {
    if (m_interrupting && !camInfo.isSoon) {
        // Asked for by the callback of a move that is being interrupted: it would run beside the one that interrupts,
        // out of reach. It fails, when the frame ends, so that a failure that asks for it again asks as any script
        // does, and no chain of failures runs within one call.
        Timer::TimeTool::Instance()->Delay(0, camInfo.errCallBack);
        return;
    }
    if (!IsPlace(camInfo)) {
        // Refused as a move that never arrives, at the frame's end like the one above, and the move under way goes on.
        Debug::LogWarning("CityCameraMoveAndRotate: the camera cannot be moved to a pose that is no number");
        Timer::TimeTool::Instance()->Delay(0, camInfo.errCallBack);
        return;
    }
    // Copied, since the interrupted move's callback may change the script's record.
    const CamInfo move = camInfo;
    // Stopped before touch goes off, because its end switches touch on.
    InterruptCityMove();
    SetTouchCameraEnabled(false);
    SetTouchEnabled(false);

    if (move.isSoon) return PlaceCityCamera(move);
    TweenCityCamera(move);
}

void CameraController::PlaceCityCamera(const CamInfo& move) {
    Transform& node = m_mainCamera->GetTransform();
    node.SetEulerAngles(move.camRot);
    node.SetPosition(move.camPos);
    if (move.camFov > 0) m_mainCamera->SetFieldOfView(move.camFov);
    EndCityMove(move.isInBuild);
    // The HUDs follow the camera whatever the scripts' callback does.
    Log::Guard([&move] { move.callback(); });
    OnCamMoved();
}

void CameraController::TweenCityCamera(const CamInfo& move) {
    const Handle<Camera> camera = m_mainCamera;
    Transform& node = camera->GetTransform();
    TouchCamera->SetCameraScrollVelocity(Vector3(0));
    const Vector3 angles = node.EulerAngles();
    const Vector3 turn(Math::DeltaAngle(angles.x, move.camRot.x), Math::DeltaAngle(angles.y, move.camRot.y),
                       Math::DeltaAngle(angles.z, move.camRot.z));
    const auto step = [=, position = node.Position(), fov = camera->FieldOfView()](float progress) {
        camera->GetTransform().SetEulerAngles(angles + turn * progress);
        camera->GetTransform().SetPosition(Math::LerpUnclamped(position, move.camPos, progress));
        if (move.camFov > 0) camera->SetFieldOfView(Math::LerpUnclamped(fov, move.camFov, progress));
        Instance().OnCamMoved();
    };
    const auto endWith = [&move](const Action& callback) {
        return [isInBuild = move.isInBuild, callback] {
            Instance().EndCityMove(isInBuild);
            callback();
        };
    };
    m_moveTween = Tweens::Custom(camera->Owner(), move.duration, step)
                      .SetEase(Ease::CircOut)
                      .OnComplete(endWith(move.callback))
                      .OnKill(endWith(move.errCallBack))
                      .Id();
}

void CameraController::InterruptCityMove() {
    const bool outer = std::exchange(m_interrupting, true);
    Tweens::Stop(std::exchange(m_moveTween, 0));
    m_interrupting = outer;
}

void CameraController::EndCityMove(bool isInBuild) {
    m_moveTween = 0;
    if (!isInBuild) TouchCamera->ResetPeakZoom();
    SetTouchCameraEnabled(!isInBuild);
    SetTouchEnabled(!isInBuild);
}

bool CameraController::TouchEnabled() const {
    return InputController && InputController->Enabled();
}

void CameraController::SetTouchEnabled(bool enabled) {
    if (InputController) InputController->SetEnabled(enabled);
}

bool CameraController::TouchCameraEnabled() const {
    return TouchCamera && TouchCamera->Enabled();
}

void CameraController::SetTouchCameraEnabled(bool enabled) {
    if (!TouchCamera) return;
    TouchCamera->SetEnabled(enabled);
    if (enabled) TouchCamera->ResetCameraBoundaries();
}

bool CameraController::MotionBlurEnabled() const {
    return m_MotionBlur && m_MotionBlur->Enabled();
}

void CameraController::SetMotionBlurEnabled(bool enabled) {
    if (m_MotionBlur) m_MotionBlur->SetEnabled(enabled);
}

void CameraController::SetOpenOverLayLerp(bool open) {
    Shader::GlobalKeywords().Set("_EnableEffect", open);
    Shader::GlobalKeywords().Set("_DisableEffect", !open);
}

void CameraController::OpenBlureEffect(bool openFilter, float offsetPosX, float offsetPosY, float area) {
    // Only the highest quality opens it, but any closes it: one opened there must not outlast a lower choice.
    if (openFilter && DeviceQuality::Instance().GetCurrentQuality() != QualityEnum::Perfect) return;
    if (!m_filter) {
        if (!openFilter || !m_mainCamera) return;
        m_filter = m_mainCamera->Owner().AddComponent<TiltShift>();
        m_filter->SetlayerWithoutBlur(Layers::FromName("NotBlur"));
        m_filter->Init();
    }
    m_filter->SetEnabled(openFilter);
    m_filter->OffsetPos = {offsetPosX, offsetPosY};
    m_filter->Area = area;
}

void CameraController::SetMainCamera(bool useDefault) {
    if (!m_mainCamera) return;
    m_mainCamera->Owner().SetTag(std::string(useDefault ? Camera::kMainTag : "Untagged"));
    m_mainCamera->Owner().SetActive(useDefault);
}

void CameraController::SetResolution(QualityEnum quality) {
    if (resolutionSetMode) resolutionSetMode->SetResolution(quality);
}

void CameraController::SetRenderCamera(Handle<Camera> camera) {
    if (sceneCameraRTMode) sceneCameraRTMode->SetRenderCamera(camera);
}

void CameraController::SwitchToBGMode() {
    if (sceneCameraRTMode) sceneCameraRTMode->SwitchToBGMode();
}

void CameraController::SwitchToNormalMode() {
    if (sceneCameraRTMode) sceneCameraRTMode->SwitchToNormalMode();
}

void CameraController::OnInputClick(Vector3 screenPos, bool, bool) {
    if (!m_mainCamera || !m_mainCamera->Enabled()) return;
    // Told first, and the tap reaches the scene whatever the scripts' handler does.
    Util::TellScripts(LuaEventConst::CHAT_VIEW_CLOSE);
    const auto hit = Physics::Raycast(m_mainCamera->ScreenPointToRay(Vector2(screenPos)));
    if (hit) SceneManager::Instance()->OnSceneTap(hit->collider->Owner());
}

// Gestures are told from inside the input controller's frame, where a handler's error must go no further: the touch
// camera hears the gesture after the scripts, and a drag whose start or stop it missed would stand still or never end.
void CameraController::OnDragStart(Vector3, bool) {
    Util::TellScripts(LuaEventConst::ON_DRAG_START);
}

void CameraController::OnDragStop(Vector3 position, Vector3 momentum) {
    Util::TellScripts(LuaEventConst::ON_DRAG_STOP, position, momentum);
}

void CameraController::OnPinchStart(Vector3, float) {
    Util::TellScripts(LuaEventConst::ON_PINCH_START);
}

void CameraController::OnPinchStop() {
    Util::TellScripts(LuaEventConst::ON_PINCH_STOP);
}

void CameraController::OnCameraZoomChanged(float zoom) {
    const auto game = GameManager::Instance();
    // Told from the middle of the touch camera's step, which must go on whatever the scripts' handler does.
    if (game && game->m_gameState == GAME_STATE::GAMING)
        Util::TellScripts(LuaEventConst::MAIN_CITY_CAMERA_ZOOMING, zoom);
}

void CameraController::OnIdleZoomChange(float idleTime, float progress) {
    Util::RaiseLuaEvent(LuaEventConst::ON_IDLE_ZOOM_CHANGE, idleTime, progress);
}

void CameraController::OnIsDragHandler(bool isDrag) {
    Time::SetTargetFrameRate(isDrag ? kDraggingFrameRate : kRestingFrameRate);
}

void CameraController::OnCamMoved() {
    if (MainCityMgr::IsCurrentScene()) MainCityMgr::Instance()->UpdateSceneObjectOneTime();
}

}  // namespace GameFramework
