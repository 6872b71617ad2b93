#pragma once

#include <memory>

#include "client/framework/boot/Singleton.h"
#include "client/platform/quality/ResolutionSetMode.h"
#include "client/render/posteffects/SceneCameraRTMode.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Pannix {
class TouchCameraRig;
class TouchInputController;
}  // namespace Pannix

namespace GameFramework {

struct CamInfo;
class MotionBlur;
class TiltShift;

/// Owns the rig of the main camera for the whole run: loads each scene's preset into it, passes gestures to the scripts
/// and taps to the scene, and plays scripted moves. The touch switches have many writers, and the last one wins.
class CameraController : public Singleton<CameraController> {
public:
    /// The margins round the world map that the view may reach into.
    static constexpr float MAP_OUTER_SIZE_X = 12;
    static constexpr float MAP_OUTER_SIZE_Y = 10;

    /// The screen's size in pixels.
    static int WIDTH();
    static int HEIGHT();

    /// Takes the main camera and equips it. Without one, the handles stay empty and the switches do nothing.
    void InitController();
    void RemoveController();

    Engine::Handle<Engine::Camera> mainCamera() const { return m_mainCamera; }
    /// A camera that paints the screen black, made on first use and disabled until someone enables it.
    Engine::Handle<Engine::Camera> maskCamera();

    /// Leaves touch off; the city switches it on when its entry zoom ends.
    void EnterMainCity();
    /// Interrupts a scripted move under way.
    void OnHideMainCity();
    /// The map's own margins: left, bottom, right and top.
    void EnterOpenCountry(float x, float y, float z, float w);
    void EnterBattle();
    /// The part of the city's preset that concerns a rig and its camera.
    static void ApplyCityPreset(Pannix::TouchCameraRig& rig);

    /// Touch is off while it moves. A move under way is interrupted first.
    void CityCameraMoveAndRotate(const CamInfo& camInfo);
    /// Stops a scripted move under way, which calls its `errCallBack`; a move that its callback asks for fails. Every
    /// scene calls it as it hides or leaves, since the move would otherwise place the camera of the scene that comes.
    void InterruptCityMove();

    /// Whether gestures are recognised.
    bool TouchEnabled() const;
    void SetTouchEnabled(bool enabled);
    /// Whether the rig moves the camera.
    bool TouchCameraEnabled() const;
    void SetTouchCameraEnabled(bool enabled);
    bool MotionBlurEnabled() const;
    void SetMotionBlurEnabled(bool enabled);
    /// Switches the shader keyword by which the city takes on its weather.
    void SetOpenOverLayLerp(bool open);
    /// The tilt-shift blur, opened at the highest quality only; closed at any, and by the blur itself at a lower one.
    void OpenBlureEffect(bool openFilter, float offsetPosX, float offsetPosY, float area);
    /// False takes the main camera out of the way of a scene that brings its own.
    void SetMainCamera(bool useDefault);

    void SetResolution(QualityEnum quality);
    void SetRenderCamera(Engine::Handle<Engine::Camera> camera);
    void SwitchToBGMode();
    void SwitchToNormalMode();

    Engine::Handle<Pannix::TouchCameraRig> TouchCamera;
    Engine::Handle<Pannix::TouchInputController> InputController;
    /// Where the player listens from: a child of the main camera, which the scenes put on the ground that it looks at.
    Engine::Handle<Engine::Transform> CenterAudio;
    std::unique_ptr<SceneCameraRTMode> sceneCameraRTMode;
    std::unique_ptr<ResolutionSetMode> resolutionSetMode;

private:
    /// The two ways of `CityCameraMoveAndRotate`, once the move under way has stopped.
    void PlaceCityCamera(const CamInfo& move);
    void TweenCityCamera(const CamInfo& move);
    void EndCityMove(bool isInBuild);
    /// Ends a scripted move under way without its end.
    void OnReturnLogin();

    void OnInputClick(Engine::Vector3 screenPos, bool isDoubleClick, bool isLongTap);
    void OnDragStart(Engine::Vector3 position, bool isLongTap);
    void OnDragStop(Engine::Vector3 position, Engine::Vector3 momentum);
    void OnPinchStart(Engine::Vector3 center, float distance);
    void OnPinchStop();
    void OnCameraZoomChanged(float zoom);
    void OnIdleZoomChange(float idleTime, float progress);
    void OnIsDragHandler(bool isDrag);
    void OnCamMoved();

    Engine::Handle<Engine::Camera> m_mainCamera;
    Engine::Handle<Engine::Camera> m_maskCamera;
    Engine::Handle<TiltShift> m_filter;
    Engine::Handle<MotionBlur> m_MotionBlur;
    /// The tween of the scripted move under way, or 0.
    int m_moveTween = 0;
    /// While a scripted move is being interrupted, whose callback may ask for another.
    bool m_interrupting = false;
};

}  // namespace GameFramework
