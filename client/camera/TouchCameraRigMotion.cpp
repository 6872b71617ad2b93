// The rig's motion: fingers, drags and pinches turned into glides, zooms and momentum.
#include "client/camera/TouchCameraRig.h"
#include "client/camera/TouchWrapper.h"
#include "engine/base/Time.h"
#include "engine/scene/SceneObject.h"

namespace Pannix {

using namespace Engine;

namespace {

constexpr float kLongestStep = 0.1f;
/// The change of relative finger distance in one frame that starts a zoom step.
constexpr float kPinchThreshold = 0.01f;
/// The ground distance of a drag in the city that cancels a zoom step.
constexpr float kZoomCancellingDrag = 0.1f;

}  // namespace

void TouchCameraRig::OnFingerDown(Vector3) {
    // Two fingers that landed together, as the wheel's do, were followed by no finger-up.
    m_canDrag = true;
    m_scrollVelocity = Vector3(0);
}

void TouchCameraRig::OnFingerUp() {
    m_canDrag = true;
}

void TouchCameraRig::OnDragStart(Vector3, bool) {
    // A drag begun while the camera is off would take it back, once on, to where the drag began. One that an earlier
    // handler ended by turning touch off has had its stop told already, and no other is coming.
    if (!m_canDrag || !IsActiveAndEnabled() || !m_input->IsActiveAndEnabled()) return;
    m_scrollVelocity = Vector3(0);
    m_dragStartCamPos = m_targetPositionClamped = GetTransform().Position();
    m_dragPicture = Picture();
    m_dragCameraMoves.Clear();
    SetDragging(true);
}

void TouchCameraRig::OnDragUpdate(Vector3 start, Vector3 current, Vector3 correction) {
    if (!m_canDrag) {
        m_targetPositionClamped = GetTransform().Position();
        return SetDragging(false);
    }
    const Vector3 travel = GroundUnder(current + correction) - GroundUnder(start);
    if (const Vector4 picture = Picture(); picture != m_dragPicture) {
        // A screen of another size shows the ground otherwise, and the finger, carried to the same point of the
        // picture, stands over other ground than it held: the drag goes on from where it was heading, holding the
        // ground under the finger now.
        m_dragPicture = picture;
        m_dragStartCamPos = m_targetPositionClamped + travel;
    }
    m_targetPositionClamped = GetClampToBoundaries(m_dragStartCamPos - travel);
    if (m_inMainCity && glm::length(travel) > kZoomCancellingDrag) m_zoomDirection = 0;
    if (UsesPeak()) {
        const Vector3 hitPoint = GetHitPoint(m_targetPositionClamped);
        m_targetPositionClamped = hitPoint - GetTransform().Forward() * DistanceOverPeak(CalcPeakZoom(hitPoint));
    }
}

void TouchCameraRig::OnDragStop(Vector3, Vector3) {
    // A drag whose finger the system took back, or that touch going off ended with the finger still down, stops where
    // the camera is: nobody flung it.
    if (m_canDrag && !TouchWrapper::AnyCanceled() && m_input->IsActiveAndEnabled()) {
        m_scrollVelocity = Math::ClampMagnitude(m_dragCameraMoves.Mean(), m_autoScrollVelocityMax);
        m_dragStopTime = Time::PreciseNow();
        m_dragCameraMoves.Clear();
    }
    SetDragging(false);
}

void TouchCameraRig::OnPinchStart(Vector3 center, float distance) {
    m_canDrag = false;
    // As a drag: one begun while the camera is off would zoom it, once on, about ground that it may have left.
    if (!IsActiveAndEnabled() || !m_input->IsActiveAndEnabled()) return;
    m_isPinching = true;
    m_pinchCenter = center;
    m_pinchScreen = ScreenSize();
    m_pinchPicture = Picture();
    m_pinchStartIntersectionCenter = GroundUnder(center);
    m_pinchDistanceCurrent = m_pinchDistanceLastFrame = distance;
    m_targetPositionClamped = GetTransform().Position();
}

void TouchCameraRig::OnPinchUpdate(const PinchUpdateData& data) {
    if (!m_isPinching) return;
    m_pinchDistanceLastFrame = std::exchange(m_pinchDistanceCurrent, data.pinchDistance);
}

void TouchCameraRig::OnPinchStop() {
    m_isPinching = false;
    m_dragCameraMoves.Clear();
    m_pinchDistanceCurrent = m_pinchDistanceLastFrame = 0;
    if (m_inMainCity && TouchWrapper::TouchCount() == 0) m_canDrag = true;
}

void TouchCameraRig::OnIdle(float seconds) {
    if (m_inMainCity && m_camera->Enabled()) OnIdleZoomChange.Raise(seconds, m_zoomProgress);
}

void TouchCameraRig::OnDisable() {
    // The moves of a drag that touch going off cut short, a fling and a zoom step still under way, are stale by the
    // time touch comes back: the camera may have been placed anew meanwhile (by a jump, a scripted move, another
    // scene's preset), and must not be flung or zoomed from there.
    StopGestureMotion();
}

void TouchCameraRig::StopGestureMotion() {
    m_dragCameraMoves.Clear();
    m_scrollVelocity = Vector3(0);
    // The drag is over for the camera, though the finger may go on.
    if (m_isDragging) SetDragging(false);
    // And so is the pinch: the ground under its first centre is no longer under it.
    m_isPinching = false;
    m_pinchDistanceCurrent = m_pinchDistanceLastFrame = 0;
    m_zoomDirection = 0;
}

void TouchCameraRig::SetDragging(bool dragging) {
    m_isDragging = dragging;
    CallAfter(dragging ? "SetDragTrue" : "SetDragFalse", m_changeTime,
              [this, dragging] { OnRefreshDragStateHandler.Raise(dragging); });
}

void TouchCameraRig::OnLateUpdate() {
    DecayMomentum();
    // A level camera never meets the ground, and everything below reckons from there.
    if (GetTransform().EulerAngles().x == 0) return;
    if (m_camera->PixelRect().Size() != m_boundedViewSize) ResetCameraBoundaries();
    const float seconds = std::min(Time::Delta(), kLongestStep);
    DoMobilePinch(seconds);
    // A handler of the zoom that turned the touch camera off, as a script's jump does, has placed the camera itself.
    if (!IsActiveAndEnabled()) return;
    UpdatePosition(seconds);
    if (!m_isPinching && !m_isDragging) SpringZoom(seconds);
    OnCamMoved.Raise();
}

void TouchCameraRig::DecayMomentum() {
    if (!IsAutoScrolling()) return;
    const float speed = glm::length(m_scrollVelocity);
    const float ramp =
        Math::Clamp01(static_cast<float>(Time::PreciseNow() - m_dragStopTime) * m_dampFactorTimeMultiplier);
    const float weight =
        m_autoScrollDampCurve.Keys().empty() ? 1 : m_autoScrollDampCurve.Evaluate(1 - speed / m_autoScrollVelocityMax);
    const float loss = ramp * m_autoScrollDamp * Time::SmoothDelta() * weight;
    m_scrollVelocity = std::abs(loss) < speed ? m_scrollVelocity * (1 - loss / speed) : Vector3(0);
}

void TouchCameraRig::DoMobilePinch(float seconds) {
    if (const Vector4 picture = Picture(); picture != m_pinchPicture) {
        // As a drag's: the centre goes to the same point of the picture, and the zoom holds the ground under it now.
        const Vector2 screen = ScreenSize();
        if (m_pinchScreen.x > 0 && m_pinchScreen.y > 0) m_pinchCenter *= Vector3(screen / m_pinchScreen, 1);
        m_pinchScreen = screen;
        m_pinchPicture = picture;
        m_pinchStartIntersectionCenter = GroundUnder(m_pinchCenter);
    }
    const float amount = CalcZoomAmount(m_pinchDistanceCurrent - m_pinchDistanceLastFrame, seconds);
    if (amount == 0) return;
    DoCameraZoom(amount);
    if (!IsActiveAndEnabled()) return;
    // The ground under the pinch's first centre stays there.
    const Vector3 slip = GroundUnder(m_pinchCenter) - m_pinchStartIntersectionCenter;
    SetCameraPosition(GetClampToBoundaries(GetTransform().Position() - slip));
    m_targetPositionClamped = GetTransform().Position();
}

float TouchCameraRig::CalcZoomAmount(float difference, float seconds) {
    if (std::abs(difference) > kPinchThreshold) {
        m_zoomDirection = Math::Sign(difference);
        m_zoomIntervalAccumulated = 0;
    }
    if (m_zoomIntervalAccumulated >= zoomInterval || m_zoomDirection == 0) return 0;
    const float step = std::min(zoomInterval - m_zoomIntervalAccumulated, zoomInterval / zoomIntervalTime * seconds);
    m_zoomIntervalAccumulated += step;
    ResetCameraBoundaries();
    return m_zoomDirection * step;
}

void TouchCameraRig::DoCameraZoom(float amount) {
    const float zoom = ClampZoom(CamZoom() - amount);
    if (m_enableZoomTilt) UpdateTiltForAutoTilt(zoom);
    SetCamZoom(zoom);
    OnCameraZoom.Raise(zoom);
}

void TouchCameraRig::UpdatePosition(float seconds) {
    Transform& node = GetTransform();
    const bool held = m_isDragging || m_isPinching;
    if (held) {
        const Vector3 before = node.Position();
        MoveCamera(Math::Lerp(before, m_targetPositionClamped, m_isSmoothingEnabled ? m_camFollowFactor * seconds : 1));
        if (seconds > 0) m_dragCameraMoves.Add((before - node.Position()) / seconds);
    }

    Vector3 position = node.Position();
    for (const int axis : {0, SecondAxis()}) position[axis] -= m_scrollVelocity[axis] * seconds;
    if (!held) position += DragSpring(position) * seconds * m_dragBackSpringFactor;
    SetCameraPosition(m_inMainCity ? position : GetClampToBoundaries(position));
}

Vector3 TouchCameraRig::DragSpring(const Vector3& position) {
    Vector3 spring(0);
    for (int ground = 0; ground < 2; ++ground) {
        const int axis = ground == 0 ? 0 : SecondAxis();
        const float low = m_camPosMin[ground] + m_camOverdragMargin, high = m_camPosMax[ground] - m_camOverdragMargin;
        spring[axis] = Math::Clamp(position[axis], low, high) - position[axis];
        if (spring[axis] != 0) m_scrollVelocity[axis] = 0;
    }
    return spring;
}

void TouchCameraRig::SpringZoom(float seconds) {
    const float zoom = CamZoom(), excess = zoom - ClampZoom(zoom);
    if (!Math::Approximately(excess, 0)) SetCamZoom(zoom - excess * Math::Clamp01(seconds * m_zoomBackSpringFactor));
}

}  // namespace Pannix
