#include "client/camera/TouchInputController.h"

#include "client/camera/TouchWrapper.h"
#include "engine/base/Time.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/Root.h"
#include "engine/scene/Fields.h"
#include "engine/system/Screen.h"

namespace Pannix {

using namespace Engine;

namespace {

const ComponentClass<TouchInputController> kRegistered;

/// Seconds that a finger must have been down before its travel can start a drag.
constexpr float dragDurationThreshold = 0.01f;
/// The travel before a drag's start is made up over a tenth of a second.
constexpr float kCorrectionRate = 10;
constexpr int kIdleReportFrames = 30;

Vector3 Relative(const Vector3& pixels) {
    return pixels / Vector3(Screen::Width(), Screen::Height(), 1);
}

float RelativeDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Relative(a - b));
}

Vector3 FirstFinger() {
    return TouchWrapper::Touch0().value_or(WrappedTouch()).Position;
}

std::array<Vector3, 2> FirstTwoFingers() {
    const std::vector<WrappedTouch> touches = TouchWrapper::GetTouchesFromInputTouches();
    return {touches[0].Position, touches[1].Position};
}

std::array<int, 2> FirstTwoFingerIds() {
    const std::vector<WrappedTouch> touches = TouchWrapper::GetTouchesFromInputTouches();
    return {touches[0].FingerId, touches[1].FingerId};
}

bool UiTakesTouches() {
    if (!Gui::Stage::Exists()) return false;
    Gui::Stage& stage = Gui::Stage::Instance();
    return stage.IsTouchOnUI() || !stage.GetRoot().Touchable();
}

}  // namespace

void TouchInputController::Reflect(Fields& fields) {
    fields("clickDurationThreshold", m_clickDurationThreshold);
    fields("doubleclickDurationThreshold", m_doubleclickDurationThreshold);
    fields("tiltMoveDotTreshold", m_tiltMoveDotTreshold);
    fields("tiltHorizontalDotThreshold", m_tiltHorizontalDotThreshold);
    fields("dragStartDistanceThresholdRelative", m_dragStartDistanceThresholdRelative);
    fields("longTapStartsDrag", m_longTapStartsDrag);
}

void TouchInputController::OnDisable() {
    // A gesture that touch going off cuts short is over, and its end is told now, in the scene where it began. A finger
    // still down, or down again, when touch comes back is ignored until it lifts, and one lifted unseen is no click.
    if (m_isPinching) {
        m_isPinching = false;
        m_dragStartOffset = Vector3(0);
        OnPinchStop.Raise();
    }
    if (m_isDragging) StopDrag();
    m_wasFingerDownLastFrame = m_wasDraggingLastFrame = m_wasPinchingLastFrame = m_isClickPrevented = false;
}

void TouchInputController::FollowScreen() {
    // The fingers themselves are carried to the same point of the picture on a screen that takes another size: a drag
    // measured from where it began on the old screen would leap by the difference, though the finger stood still.
    const Vector3 now(Screen::Width(), Screen::Height(), 1);
    const Vector3 before(std::exchange(m_screen, Vector2(now)), 1);
    if (before == now || before.x <= 0 || before.y <= 0) return;
    for (Vector3* position : {&m_lastFinger0DownPos, &m_dragStartPos, &m_dragStartOffset, &m_touchPositionLastFrame[0],
                              &m_touchPositionLastFrame[1]}) {
        *position = *position * now / before;
    }
}

void TouchInputController::OnUpdate() {
    FollowScreen();
    // Fingers that the system takes back, as when the window loses the focus or goes to the background, were not let go
    // by the player: they leave now, in the frame that tells of it, and a drag they leave has no momentum to carry on.
    const bool takenBack = TouchWrapper::AnyCanceled();
    if (takenBack) m_dragMomentum.Clear();
    const int fingers = takenBack ? 0 : TouchWrapper::TouchCount();
    if (fingers == 0) {
        m_isInputOnLockedArea = false;
    } else if (!m_wasFingerDownLastFrame && (UiTakesTouches() || !TouchWrapper::FirstJustLanded())) {
        // A finger seen first after it came down, as one that was down while touch was off or that landed on the
        // loading screen of a scene switch, began on no scene that touch saw: like one that began on the UI, it is
        // neither a tap nor a drag of this one.
        m_isInputOnLockedArea = true;
    }
    // Nor is it a click, as it is none on the UI.
    if (takenBack) m_isClickPrevented = true;

    // A handler that turns touch off, as a script may on hearing a gesture begin, or takes its camera away, as a scene
    // with a camera of its own does, has ended that gesture: the rest of the frame would note the fingers as touch's
    // own and take them up again, stale, when touch comes back.
    bool resumed = false;
    if (!m_isInputOnLockedArea) {
        const bool pinching = TrackPinch(fingers);
        if (!IsActiveAndEnabled()) return;
        if (!pinching) {
            resumed = TrackDrag(fingers);
            if (!IsActiveAndEnabled()) return;
            TrackClick(fingers);
            if (!IsActiveAndEnabled()) return;
        }
    }
    if (m_isDragging && fingers > 0 && !resumed) m_dragMomentum.Add(FirstFinger() - m_lastFinger0DownPos);
    EndFrame(fingers);
}

bool TouchInputController::TrackPinch(int fingers) {
    // Two fingers other than the two that began it, as when a third came down and one of the first two left, are
    // another pinch: taken up as the old one, its distance would leap by the space between the fingers that changed,
    // a zoom that nobody made.
    const bool otherPair = m_isPinching && fingers == 2 && FirstTwoFingerIds() != m_pinchFingers;
    if (m_isPinching && (fingers <= 1 || otherPair)) {
        m_dragStartOffset = Vector3(0);
        m_isPinching = false;
        OnPinchStop.Raise();
        if (!otherPair || !IsActiveAndEnabled()) return false;
    }
    if (fingers != 2) return m_isPinching;
    if (std::exchange(m_isPinching, true)) {
        UpdatePinch(FirstTwoFingers());
    } else {
        m_pinchFingers = FirstTwoFingerIds();
        StartPinch(FirstTwoFingers());
    }
    return true;
}

bool TouchInputController::TrackDrag(int fingers) {
    const bool resumed = m_wasPinchingLastFrame && fingers > 0;
    if (resumed) {
        StartDrag(FirstFinger(), false);
    } else if (m_wasFingerDownLastFrame && fingers > 0 && !m_isDragging) {
        const double held = Time::Real() - m_lastFingerDownTimeReal;
        const bool isLongTap = held > m_clickDurationThreshold;
        const bool travelled = RelativeDistance(FirstFinger(), m_dragStartPos) >= m_dragStartDistanceThresholdRelative;
        if ((held >= dragDurationThreshold && travelled) || (m_longTapStartsDrag && isLongTap)) {
            m_dragStartOffset = m_lastFinger0DownPos - m_dragStartPos;
            StartDrag(m_lastFinger0DownPos, isLongTap);
        }
    }
    if (m_isDragging) fingers > 0 ? UpdateDrag(FirstFinger()) : StopDrag();
    return resumed;
}

void TouchInputController::TrackClick(int fingers) {
    if (m_isDragging || m_wasDraggingLastFrame || m_wasPinchingLastFrame || m_isClickPrevented) return;
    const double now = Time::Real();
    if (!m_wasFingerDownLastFrame && fingers > 0) {
        m_lastFingerDownTimeReal = now;
        m_dragStartPos = FirstFinger();
        m_isFingerDown = true;
        OnFingerDown.Raise(Vector3(TouchWrapper::GetAverageTouchPosFromInputTouches(), 0));
    } else if (m_wasFingerDownLastFrame && fingers == 0) {
        // Settled first: a script error in a handler would otherwise repeat the click in every frame.
        m_wasFingerDownLastFrame = false;
        const bool isDoubleClick = now - std::exchange(m_lastClickTimeReal, now) < m_doubleclickDurationThreshold;
        OnInputClick.Raise(m_lastFinger0DownPos, isDoubleClick,
                           now - m_lastFingerDownTimeReal > m_clickDurationThreshold);
    }
}

void TouchInputController::EndFrame(int fingers) {
    if (!m_isInputOnLockedArea) m_wasFingerDownLastFrame = fingers > 0;
    if (m_wasFingerDownLastFrame) m_lastFinger0DownPos = FirstFinger();
    m_wasDraggingLastFrame = m_isDragging;
    m_wasPinchingLastFrame = m_isPinching;

    if (fingers > 0) {
        m_idleTime = 0;
    } else {
        m_isClickPrevented = false;
        if (std::exchange(m_isFingerDown, false)) OnFingerUp.Raise();
        m_idleTime += Time::Delta();
    }
    if (Time::FrameCount() % kIdleReportFrames == 0) OnIdleEvent.Raise(m_idleTime);
}

void TouchInputController::StartDrag(const Vector3& position, bool isLongTap) {
    m_isDragging = true;
    m_dragStartPos = position;
    m_isClickPrevented = true;
    m_timeSinceDragStart = 0;
    m_dragMomentum.Clear();
    OnDragStart.Raise(position, isLongTap);
}

void TouchInputController::UpdateDrag(const Vector3& position) {
    if (!OnDragUpdate.HasSubscriber()) return;
    m_timeSinceDragStart += Time::Delta();
    OnDragUpdate.Raise(m_dragStartPos, position,
                       m_dragStartOffset * Math::Clamp01(m_timeSinceDragStart * kCorrectionRate));
}

void TouchInputController::StopDrag() {
    m_isDragging = false;
    OnDragStop.Raise(m_lastFinger0DownPos, std::exchange(m_dragMomentum, {}).Mean());
}

void TouchInputController::StartPinch(const FingerPair& fingers) {
    m_touchPositionLastFrame = fingers;
    m_pinchStartDistance = RelativeDistance(fingers[0], fingers[1]);
    m_isClickPrevented = true;
    m_totalFingerMovement = 0;
    OnPinchStart.Raise((fingers[0] + fingers[1]) * 0.5f, m_pinchStartDistance);
}

void TouchInputController::UpdatePinch(const FingerPair& fingers) {
    const FingerPair before = std::exchange(m_touchPositionLastFrame, fingers);
    const Vector3 axis = fingers[1] - fingers[0], axisBefore = before[1] - before[0];
    const float turn = Math::Approximately(axis, axisBefore) ? 0 : Math::SignedAngle(axisBefore, axis, Math::kForward);
    const float spread = std::abs(glm::length(axisBefore) - glm::length(axis));
    const FingerPair moves{Relative(fingers[0] - before[0]), Relative(fingers[1] - before[1])};
    m_totalFingerMovement += glm::length(moves[0]) + glm::length(moves[1]);

    OnPinchUpdateExtended.Raise({.pinchCenter = (fingers[0] + fingers[1]) * 0.5f,
                                 .pinchDistance = RelativeDistance(fingers[0], fingers[1]),
                                 .pinchStartDistance = m_pinchStartDistance,
                                 .pinchAngleDelta = turn,
                                 .pinchAngleDeltaNormalized = Math::Approximately(spread, 0) ? 0 : turn / spread,
                                 .pinchTiltDelta = TiltDelta(moves, axis),
                                 .pinchTotalFingerMovement = m_totalFingerMovement});
}

float TouchInputController::TiltDelta(const FingerPair& moves, const Vector3& fingerAxis) const {
    const float up0 = Math::Normalize(Vector2(moves[0])).y, up1 = Math::Normalize(Vector2(moves[1])).y;
    const bool together = up0 * up1 > 0 && std::min(std::abs(up0), std::abs(up1)) > m_tiltMoveDotTreshold;
    const bool sideBySide = std::abs(Math::Normalize(fingerAxis).x) >= m_tiltHorizontalDotThreshold;
    return together && sideBySide ? (moves[0].y + moves[1].y) / 2 : 0;
}

}  // namespace Pannix
