#include "client/camera/TouchCameraRig.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/camera/TouchWrapper.h"
#include "client/framework/boot/Debug.h"
#include "engine/base/Math.h"
#include "engine/scene/Fields.h"
#include "engine/system/Screen.h"

namespace Pannix {

using namespace Engine;

namespace {

const ComponentClass<TouchCameraRig> kRegistered;

/// The camera never stands further from the main city's gate than this.
constexpr float kCityLowestX = -131;
/// Zoomed out beyond this, the player doesn't count as idle.
constexpr float kFarZoomProgress = 0.95f;

}  // namespace

void TouchCameraRig::Reflect(Fields& fields) {
    fields("cameraAxes", m_cameraAxes, "XY_2D_SIDESCROLL XZ_TOP_DOWN");
    fields("perspectiveZoomMode", m_perspectiveZoomMode, "FIELD_OF_VIEW TRANSLATION");
    fields("groundLevelOffset", m_groundLevelOffset);
    fields("camZoomMin", m_camZoomMin);
    fields("camZoomMax", m_camZoomMax);
    fields("boundaryMin", m_boundaryMin);
    fields("boundaryMax", m_boundaryMax);
    fields("tiltAngleMin", m_tiltAngleMin);
    fields("tiltAngleMax", m_tiltAngleMax);
    fields("enableZoomTilt", m_enableZoomTilt);
    fields("autoScrollDampCurve", m_autoScrollDampCurve);
}

void TouchCameraRig::OnCreate() {
    m_camera = GetComponent<Camera>();
    m_input = GetComponent<TouchInputController>();
    SetDragging(false);
    if (m_enableZoomTilt) ResetZoomTilt();
    ResetCameraBoundaries();
    if (m_camZoomMin > m_camZoomMax) std::swap(m_camZoomMin, m_camZoomMax);
    m_canDrag = TouchWrapper::TouchCount() == 0;
    CheckDirection();
}

void TouchCameraRig::CheckDirection() const {
    const Vector3 forward = GetTransform().Forward();
    if (Math::Approximately(forward, -Math::kUp) && !IsTopDown()) {
        Debug::LogError(
            "Camera is pointing down but the cameraAxes is not set to TOP_DOWN. "
            "Make sure to set the cameraAxes variable properly.");
    } else if (Math::Approximately(forward, Math::kForward) && IsTopDown()) {
        Debug::LogError(
            "Camera is pointing sidewards but the cameraAxes is not set to 2D_SIDESCROLL. "
            "Make sure to set the cameraAxes variable properly.");
    }
}

void TouchCameraRig::OnStart() {
    m_input->OnFingerDown.Add(this, &TouchCameraRig::OnFingerDown);
    m_input->OnFingerUp.Add(this, &TouchCameraRig::OnFingerUp);
    m_input->OnDragStart.Add(this, &TouchCameraRig::OnDragStart);
    m_input->OnDragUpdate.Add(this, &TouchCameraRig::OnDragUpdate);
    m_input->OnDragStop.Add(this, &TouchCameraRig::OnDragStop);
    m_input->OnPinchStart.Add(this, &TouchCameraRig::OnPinchStart);
    m_input->OnPinchUpdateExtended.Add(this, &TouchCameraRig::OnPinchUpdate);
    m_input->OnPinchStop.Add(this, &TouchCameraRig::OnPinchStop);
    m_input->OnIdleEvent.Add(this, &TouchCameraRig::OnIdle);
    StartRoutine(ResetBoundariesNextFrame());
}

Routine TouchCameraRig::ResetBoundariesNextFrame() {
    co_await NextFrame();
    ResetCameraBoundaries();
}

void TouchCameraRig::EnableCam(bool enable) {
    // The idle handler looks at the camera's state for itself.
    m_camera->SetEnabled(enable);
}

Plane TouchCameraRig::RefPlane() const {
    return IsTopDown() ? Plane{Math::kUp, -m_groundLevelOffset} : Plane{-Math::kForward, m_groundLevelOffset};
}

Vector3 TouchCameraRig::GetIntersectionPoint(const Ray& ray) const {
    const Plane plane = RefPlane();
    const std::optional<float> distance = plane.Raycast(ray);
    const Vector3 point = ray.PointAt(distance.value_or(0));
    if (Math::IsFinite(point) || !Math::IsFinite(ray.origin) || !Math::IsFinite(ray.direction)) return point;
    // A camera within reach of the float range meets the ground past it (endless times an axis it does not move
    // along is no number): reckoned in double and held to the float range, the point stays one that the zoom spring
    // can bring back from.
    const glm::dvec3 normal(plane.normal), origin(ray.origin), direction(ray.direction);
    const double approach = glm::dot(direction, normal);
    const double along = distance ? -(glm::dot(origin, normal) + plane.distance) / approach : 0;
    constexpr double kLargest = std::numeric_limits<float>::max();
    return Vector3(glm::clamp(origin + direction * along, -kLargest, kLargest));
}

Vector2 TouchCameraRig::GroundPoint(const Ray& ray) const {
    const Vector3 point = GetIntersectionPoint(ray);
    return {point.x, point[SecondAxis()]};
}

Vector3 TouchCameraRig::GroundUnder(const Vector3& screenPoint) const {
    return GetIntersectionPoint(m_camera->ScreenPointToRay(Vector2(screenPoint)));
}

Vector2 TouchCameraRig::ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Vector4 TouchCameraRig::Picture() const {
    const Rect picture = m_camera->PixelRect();
    return {picture.Min(), picture.Size()};
}

Vector3 TouchCameraRig::GroundAtCentre() const {
    return GroundUnder(Vector3(Screen::Width(), Screen::Height(), 0) * 0.5f);
}

float TouchCameraRig::CamZoom() const {
    if (m_camera->Orthographic()) return m_camera->OrthographicSize();
    if (m_perspectiveZoomMode == PerspectiveZoomMode::FIELD_OF_VIEW) return m_camera->FieldOfView();
    const Vector3 position = GetTransform().Position(), ground = GroundAtCentre();
    const float distance = glm::distance(position, ground);
    // A camera put some 1e19 off squares its distance past the float range; read endless, the zoom spring would take
    // endless from it and leave the camera nowhere for good.
    if (std::isfinite(distance)) return distance;
    const double far = glm::distance(glm::dvec3(position), glm::dvec3(ground));
    return static_cast<float>(std::min(far, double(std::numeric_limits<float>::max())));
}

void TouchCameraRig::SetCamZoom(float zoom) {
    if (m_camera->Orthographic()) {
        m_camera->SetOrthographicSize(zoom);
    } else if (m_perspectiveZoomMode == PerspectiveZoomMode::FIELD_OF_VIEW) {
        m_camera->SetFieldOfView(zoom);
    } else {
        MoveCamera(GroundAtCentre() - GetTransform().Forward() * zoom);
    }
    ResetCameraBoundaries();
}

float TouchCameraRig::ClampZoom(float zoom) const {
    const float shift = UsesPeak() ? m_peakZoom : 0;
    return Math::Clamp(zoom, m_camZoomMin + shift, m_camZoomMax + shift);
}

Vector3 TouchCameraRig::GetCameraPosByChangeForward(const Vector3& groundPoint) const {
    return groundPoint - GetTransform().Forward() * CamZoom();
}

Vector3 TouchCameraRig::GetWorldPosByCameraPos(const Vector3& position) const {
    return position + GetTransform().Forward() * CamZoom();
}

void TouchCameraRig::ResetCameraBoundaries() {
    const auto seenAt = [this](float x, float y) { return GroundPoint(m_camera->ViewportPointToRay({x, y})); };
    m_boundedViewSize = m_camera->PixelRect().Size();
    const Vector2 beneath = GroundPoint(Ray(GetTransform().Position(), -RefPlane().normal));
    const Vector2 right = seenAt(1, 0.5f), left = seenAt(0, 0.5f), near = seenAt(0.5f, 0);
    // The city shows the horizon, so its far edge is the middle of the screen.
    Vector2 far = seenAt(0.5f, m_inMainCity ? 0.5f : 1);
    if (m_inMainCity && far.x < near.x) far.x = m_boundaryMax.x * 0.5f;

    m_camPosMin = m_boundaryMin + (beneath - glm::min(glm::min(right, left), glm::min(near, far)));
    m_camPosMax = m_boundaryMax + (beneath - glm::max(glm::max(right, left), glm::max(near, far)));
    for (int axis = 0; axis < 2; ++axis) {
        if (m_camPosMax[axis] - m_camPosMin[axis] >= 2 * m_camOverdragMargin) continue;
        const float middle = (m_camPosMin[axis] + m_camPosMax[axis]) / 2;
        m_camPosMin[axis] = middle - m_camOverdragMargin;
        m_camPosMax[axis] = middle + m_camOverdragMargin;
    }
    if (!m_inMainCity) return;
    m_camPosMax.x = m_boundXMaxRef - CamZoom() * std::cos(GetTransform().EulerAngles().x * Math::kDegreesToRadians);
    m_camPosMin.x = std::max(m_camPosMin.x, kCityLowestX);
}

Vector3 TouchCameraRig::GetClampToBoundaries(Vector3 position) const {
    position.x = Math::Clamp(position.x, m_camPosMin.x, m_camPosMax.x);
    position[SecondAxis()] = Math::Clamp(position[SecondAxis()], m_camPosMin.y, m_camPosMax.y);
    return position;
}

Vector3 TouchCameraRig::GetHitPoint(const Vector3& position) const {
    const float pitch = GetTransform().LocalEulerAngles().x;
    if (Math::Approximately(pitch, 0)) return {std::numeric_limits<float>::max(), 0, position.z};
    const float radians = pitch * Math::kDegreesToRadians;
    const float x = position.x + position.y / std::tan(radians);
    if (std::isfinite(x) || !std::isfinite(position.x) || !std::isfinite(position.y)) return {x, 0, position.z};
    // Past the float range the ground lies at its edge, as it does for a camera that looks straight ahead.
    constexpr double kLargest = std::numeric_limits<float>::max();
    const double far = double(position.x) + double(position.y) / std::tan(double(radians));
    return {static_cast<float>(std::clamp(far, -kLargest, kLargest)), 0, position.z};
}

float TouchCameraRig::CalcPeakZoom(const Vector3& hitPoint) const {
    const float inside = m_peakDistanceBound - glm::distance(hitPoint, m_peakPoint);
    return inside > 0 ? inside * inside / m_peakDistanceBound * m_peakScaleBound * (1 - m_zoomProgress) : 0;
}

float TouchCameraRig::DistanceOverPeak(float peakZoom) const {
    return peakZoom + m_camZoomMin + (m_camZoomMax - m_camZoomMin) * m_zoomProgress;
}

void TouchCameraRig::SetZoomProgress(float progress) {
    m_zoomProgress = progress;
    if (progress > kFarZoomProgress) m_input->SetIdleTime(0);
}

void TouchCameraRig::ResetPeakZoom() {
    if (!UsesPeak()) return;
    SetZoomProgress(Math::InverseLerp(m_zoomTiltAngleMin, m_zoomTiltAngleMax, GetTransform().LocalEulerAngles().x));
    m_peakZoom = CalcPeakZoom(GetHitPoint(GetTransform().Position()));
}

void TouchCameraRig::SetCameraPosition(Vector3 target) {
    bool changesDistance = false;
    if (UsesPeak()) {
        const Vector3 hitPoint = GetHitPoint(target);
        m_peakZoom = CalcPeakZoom(hitPoint);
        const float distance = DistanceOverPeak(m_peakZoom);
        target = hitPoint - GetTransform().Forward() * distance;
        changesDistance = std::abs(distance - CamZoom()) > 0.1f;
    }
    if (Math::SqrMagnitude(target - GetTransform().Position()) > 0.0001f) MoveCamera(target);
    // The limits are those of the distance that the camera takes, not of the one that it leaves: reckoned before the
    // move, they would hold it, and spring it back, as if it still stood where a script's zoom or move had put it.
    if (changesDistance) ResetCameraBoundaries();
}

void TouchCameraRig::MoveCamera(const Vector3& position) {
    Transform& node = GetTransform();
    if (Math::IsFinite(position)) return node.SetPosition(position);
    // Endless less endless is no number, and a camera that stands at no number is lost to every later step: an axis
    // that overflows stays at the edge of the range, one that is no number where it was.
    constexpr float kLargest = std::numeric_limits<float>::max();
    Vector3 held = node.Position();
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isnan(position[axis])) held[axis] = Math::Clamp(position[axis], -kLargest, kLargest);
    }
    node.SetPosition(held);
}

float TouchCameraRig::CurrentTilt() const {
    return Math::Angle(glm::cross(RefPlane().normal, GetTransform().Right()), -GetTransform().Forward());
}

void TouchCameraRig::UpdateTiltForAutoTilt(float zoom) {
    SetZoomProgress(Math::InverseLerp(m_camZoomMin, m_camZoomMax, zoom - (UsesPeak() ? m_peakZoom : 0)));
    const float tilt = Math::LerpUnclamped(m_zoomTiltAngleMin, m_zoomTiltAngleMax, m_zoomProgress);

    Transform& node = GetTransform();
    const Vector3 pivot = GetIntersectionPoint(Ray(node.Position(), node.Forward()));
    node.RotateAround(pivot, node.Right(), Math::Clamp(tilt, m_tiltAngleMin, m_tiltAngleMax) - CurrentTilt());
    ResetCameraBoundaries();
}

}  // namespace Pannix
