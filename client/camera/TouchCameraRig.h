#pragma once

#include "client/camera/TouchInputController.h"
#include "engine/base/Curve.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/ComponentType.h"

namespace Pannix {

enum class CameraPlaneAxes { XY_2D_SIDESCROLL, XZ_TOP_DOWN };
enum class PerspectiveZoomMode { FIELD_OF_VIEW, TRANSLATION };

/// Moves its camera over a ground plane in answer to gestures: a drag carries the ground along and flings it, a pinch
/// zooms in steps, and springs bring both back into range.
///
/// In the main city the pitch follows the zoom, and the camera backs away from the peak in the town's middle. That
/// arithmetic takes the camera to look along +x.
///
/// Spread over TouchCameraRig.cpp and TouchCameraRigMotion.cpp (motion).
class TouchCameraRig : public Engine::ScriptComponent {
public:
    using Required = Engine::Requires<Engine::Camera, TouchInputController>;
    using Vector2 = Engine::Vector2;
    using Vector3 = Engine::Vector3;

    /// The new zoom, when a gesture changed it.
    Engine::Event<float> OnCameraZoom;
    /// Idle seconds and zoom progress, now and then in the main city.
    Engine::Event<float, float> OnIdleZoomChange;
    /// At the end of each frame's camera work.
    Engine::Event<> OnCamMoved;
    /// Whether a drag began or ended, `changeTime` seconds later.
    Engine::Event<bool> OnRefreshDragStateHandler;

    /// The size of one zoom step, and the seconds that it takes.
    float zoomInterval = 9;
    float zoomIntervalTime = 0.25f;

    Engine::Handle<Engine::Camera> Cam() const { return m_camera; }

    /// By mode: the distance to the ground at the screen's centre, the field of view or the orthographic size.
    float CamZoom() const;
    void SetCamZoom(float zoom);
    float CamZoomMin() const { return m_camZoomMin; }
    void SetCamZoomMin(float zoom) { m_camZoomMin = zoom; }
    float CamZoomMax() const { return m_camZoomMax; }
    void SetCamZoomMax(float zoom) { m_camZoomMax = zoom; }
    /// Kept for the scripts; the zoom springs back to the limits themselves.
    float CamOverzoomMargin() const { return m_camOverzoomMargin; }
    void SetCamOverzoomMargin(float margin) { m_camOverzoomMargin = margin; }
    float CamOverdragMargin() const { return m_camOverdragMargin; }
    void SetCamOverdragMargin(float margin) { m_camOverdragMargin = margin; }
    float CamFollowFactor() const { return m_camFollowFactor; }
    void SetCamFollowFactor(float factor) { m_camFollowFactor = factor; }
    float AutoScrollDamp() const { return m_autoScrollDamp; }
    void SetAutoScrollDamp(float damp) { m_autoScrollDamp = damp; }

    /// The ground rectangle that the view must stay in. It counts from the next `ResetCameraBoundaries`.
    void SetBoundaryMin(const Vector2& corner) { m_boundaryMin = corner; }
    void SetBoundaryMax(const Vector2& corner) { m_boundaryMax = corner; }
    /// Where the camera itself may therefore stand.
    const Vector2& CamPosMin() const { return m_camPosMin; }
    const Vector2& CamPosMax() const { return m_camPosMax; }

    void SetCameraAxes(CameraPlaneAxes axes) { m_cameraAxes = axes; }
    void SetPerspectiveZoomMode(PerspectiveZoomMode mode) { m_perspectiveZoomMode = mode; }
    void SetTiltAngleMin(float angle) { m_tiltAngleMin = angle; }
    void SetEnableZoomTilt(bool enable) { m_enableZoomTilt = enable; }
    /// The pitch when zoomed fully in, and fully out.
    float ZoomTiltAngleMin() const { return m_zoomTiltAngleMin; }
    void SetZoomTiltAngleMin(float angle) { m_zoomTiltAngleMin = angle; }
    void SetZoomTiltAngleMax(float angle) { m_zoomTiltAngleMax = angle; }
    void SetIsSmoothingEnabled(bool enabled) { m_isSmoothingEnabled = enabled; }
    void SetInMainCity(bool inMainCity) { m_inMainCity = inMainCity; }
    void SetHasPeak(bool hasPeak) { m_hasPeak = hasPeak; }
    /// 0 is near, 1 is far. Nearly 1 also restarts the idle time.
    float ZoomProgress() const { return m_zoomProgress; }
    void SetZoomProgress(float progress);

    /// The momentum of a fling; the camera moves against it.
    const Vector3& CameraScrollVelocity() const { return m_scrollVelocity; }
    void SetCameraScrollVelocity(const Vector3& velocity) { m_scrollVelocity = velocity; }
    bool IsAutoScrolling() const { return Engine::Math::SqrMagnitude(m_scrollVelocity) > 0; }
    bool IsDragging() const { return m_isDragging; }
    bool IsPinching() const { return m_isPinching; }

    void ResetCameraBoundaries();
    /// After the camera was placed by hand: takes the zoom progress from its pitch.
    void ResetPeakZoom();
    /// The other way round: takes the pitch from the zoom.
    void ResetZoomTilt() { UpdateTiltForAutoTilt(CamZoom()); }

    /// Where a ray meets the ground plane, behind its origin if need be.
    Vector3 GetIntersectionPoint(const Engine::Ray& ray) const;
    /// The ground point that a camera at `position` would see at the present pitch, looking along +x.
    Vector3 GetHitPoint(const Vector3& position) const;
    /// From a ground point to where the camera must stand to look at it at the present zoom, and back.
    Vector3 GetCameraPosByChangeForward(const Vector3& groundPoint) const;
    Vector3 GetWorldPosByCameraPos(const Vector3& position) const;

    /// Switches the camera, and the idle reports with it.
    void EnableCam(bool enable);
    /// Forgets what the gestures under way would still do to the camera: a fling, a zoom step, and a drag's or a
    /// pinch's hold on it. For a camera placed anew while touch stays on, as a jump on the world map places it: moved
    /// on from there, it would be carried back towards where the gesture began. The fingers must lift to move it again.
    void StopGestureMotion();

    void Reflect(Engine::Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    Engine::Routine ResetBoundariesNextFrame();
    void CheckDirection() const;

    // Geometry.
    bool IsTopDown() const { return m_cameraAxes == CameraPlaneAxes::XZ_TOP_DOWN; }
    bool UsesPeak() const { return m_inMainCity && m_hasPeak; }
    /// The world axis that is the ground's second: z or y. Its first is x.
    int SecondAxis() const { return IsTopDown() ? 2 : 1; }
    Engine::Plane RefPlane() const;
    Vector2 GroundPoint(const Engine::Ray& ray) const;
    Vector3 GroundUnder(const Vector3& screenPoint) const;
    Vector3 GroundAtCentre() const;
    /// The screen's size in pixels, which finger positions are measured on.
    static Vector2 ScreenSize();
    /// Where the camera's picture lies on the screen, in pixels, as a corner and a size: what a finger's position
    /// shows of the ground.
    Engine::Vector4 Picture() const;
    Vector3 GetClampToBoundaries(Vector3 position) const;
    float ClampZoom(float zoom) const;
    float CalcPeakZoom(const Vector3& hitPoint) const;
    float DistanceOverPeak(float peakZoom) const;
    void SetCameraPosition(Vector3 target);
    /// Moves the camera, held to the float range: a camera near its edge reckons sums past it.
    void MoveCamera(const Vector3& position);
    void UpdateTiltForAutoTilt(float zoom);
    float CurrentTilt() const;

    // Gestures.
    void OnFingerDown(Vector3 position);
    void OnFingerUp();
    void OnDragStart(Vector3 position, bool isLongTap);
    void OnDragUpdate(Vector3 start, Vector3 current, Vector3 correction);
    void OnDragStop(Vector3 position, Vector3 momentum);
    void OnPinchStart(Vector3 center, float distance);
    void OnPinchUpdate(const PinchUpdateData& data);
    void OnPinchStop();
    void OnIdle(float seconds);
    void SetDragging(bool dragging);

    // A frame's motion.
    void DecayMomentum();
    void DoMobilePinch(float seconds);
    float CalcZoomAmount(float difference, float seconds);
    void DoCameraZoom(float amount);
    void UpdatePosition(float seconds);
    Vector3 DragSpring(const Vector3& position);
    void SpringZoom(float seconds);

    Engine::Handle<Engine::Camera> m_camera;
    Engine::Handle<TouchInputController> m_input;

    CameraPlaneAxes m_cameraAxes = CameraPlaneAxes::XY_2D_SIDESCROLL;
    PerspectiveZoomMode m_perspectiveZoomMode = PerspectiveZoomMode::FIELD_OF_VIEW;
    float m_groundLevelOffset = 0;
    float m_camZoomMin = 4;
    float m_camZoomMax = 12;
    float m_camOverzoomMargin = 1;
    float m_camOverdragMargin = 5;
    Vector2 m_boundaryMin{-10000};
    Vector2 m_boundaryMax{10000};
    Vector2 m_camPosMin;
    Vector2 m_camPosMax;
    /// The camera's picture size in pixels when the limits were last reckoned: a turned or resized screen shows more
    /// or less of the ground, so the limits are reckoned again.
    Vector2 m_boundedViewSize{0, 0};

    float m_tiltAngleMin = 45;
    float m_tiltAngleMax = 90;
    bool m_enableZoomTilt = false;
    float m_zoomTiltAngleMin = 45;
    float m_zoomTiltAngleMax = 25;
    float m_zoomProgress = 0;

    bool m_inMainCity = false;
    bool m_hasPeak = false;
    float m_boundXMaxRef = 140;
    Vector3 m_peakPoint{130, 0, 51};
    float m_peakScaleBound = 0.5f;
    float m_peakDistanceBound = 80;
    /// How much further back the peak makes the camera stand.
    float m_peakZoom = 0;

    bool m_isSmoothingEnabled = true;
    float m_camFollowFactor = 15;
    float m_autoScrollDamp = 300;
    Engine::Curve m_autoScrollDampCurve{{{0, 1, 0, 0}, {0.7f, 0.9f, -0.5f, -0.5f}, {1, 0.01f, -0.85f, -0.85f}}};
    float m_autoScrollVelocityMax = 60;
    float m_dampFactorTimeMultiplier = 2;
    float m_zoomBackSpringFactor = 20;
    float m_dragBackSpringFactor = 10;
    float m_changeTime = 1;

    /// Off from the start of a pinch until every finger has lifted.
    bool m_canDrag = true;
    bool m_isDragging = false;
    Vector3 m_dragStartCamPos;
    /// The picture that the drag under way is measured on.
    Engine::Vector4 m_dragPicture{};
    Vector3 m_targetPositionClamped;
    MomentumSamples m_dragCameraMoves;
    Vector3 m_scrollVelocity;
    /// Game seconds, in double: a float of weeks of them steps by half a second, and the glide's braking with it.
    double m_dragStopTime = 0;

    bool m_isPinching = false;
    Vector3 m_pinchStartIntersectionCenter;
    Vector3 m_pinchCenter;
    /// The screen's size that the pinch's centre is measured on, and the picture that its ground is.
    Vector2 m_pinchScreen{};
    Engine::Vector4 m_pinchPicture{};
    float m_pinchDistanceCurrent = 0;
    float m_pinchDistanceLastFrame = 0;
    /// The running zoom step: +1 inwards, -1 outwards or 0, and how much of it is done.
    float m_zoomDirection = 0;
    float m_zoomIntervalAccumulated = 0;
};

}  // namespace Pannix
