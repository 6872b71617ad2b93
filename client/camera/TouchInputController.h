#pragma once

#include <array>

#include "client/camera/MomentumSamples.h"
#include "engine/base/Event.h"
#include "engine/scene/ScriptComponent.h"

namespace Pannix {

struct PinchUpdateData {
    Engine::Vector3 pinchCenter;
    float pinchDistance = 0;
    float pinchStartDistance = 0;
    /// Degrees turned in this frame, and the same per pixel that the fingers spread or closed.
    float pinchAngleDelta = 0;
    float pinchAngleDeltaNormalized = 0;
    /// How far two fingers side by side slid up together.
    float pinchTiltDelta = 0;
    float pinchTotalFingerMovement = 0;
};

/// Tells clicks, drags and pinches apart and reports them; it moves nothing itself. A touch that begins on the UI, or
/// under a touch lock, is ignored until every finger has lifted.
/// Positions are screen pixels. Distances are relative: x in screen widths and y in screen heights.
class TouchInputController : public Engine::ScriptComponent {
public:
    /// Gestures are known before anything else updates.
    static constexpr int kExecutionOrder = -100;

    /// The mean position of the fingers.
    Engine::Event<Engine::Vector3> OnFingerDown;
    Engine::Event<> OnFingerUp;
    /// Position, and whether resting long started it.
    Engine::Event<Engine::Vector3, bool> OnDragStart;
    /// Start, current position, and the part of the travel before the start that is to be made up by now.
    Engine::Event<Engine::Vector3, Engine::Vector3, Engine::Vector3> OnDragUpdate;
    /// Position, and the mean of the last moves in pixels a frame.
    Engine::Event<Engine::Vector3, Engine::Vector3> OnDragStop;
    /// Centre and distance of the fingers.
    Engine::Event<Engine::Vector3, float> OnPinchStart;
    Engine::Event<const PinchUpdateData&> OnPinchUpdateExtended;
    Engine::Event<> OnPinchStop;
    /// Position, is a double click, is a long tap.
    Engine::Event<Engine::Vector3, bool, bool> OnInputClick;
    /// `IdleTime`, in every 30th frame.
    Engine::Event<float> OnIdleEvent;

    /// Seconds since a finger was last down.
    float IdleTime() const { return m_idleTime; }
    void SetIdleTime(float seconds) { m_idleTime = seconds; }
    bool IsInputOnLockedArea() const { return m_isInputOnLockedArea; }
    void SetIsInputOnLockedArea(bool locked) { m_isInputOnLockedArea = locked; }
    bool LongTapStartsDrag() const { return m_longTapStartsDrag; }
    MomentumSamples& DragFinalMomentumVector() { return m_dragMomentum; }

    /// Reports a click as if the player had made it.
    void OnInputClickTrigger(const Engine::Vector3& position, bool isDoubleClick, bool isLongTap) {
        OnInputClick.Raise(position, isDoubleClick, isLongTap);
    }

    void Reflect(Engine::Fields& fields) override;

private:
    using FingerPair = std::array<Engine::Vector3, 2>;

    void OnDisable() override;
    void OnUpdate() override;
    /// True while a pinch goes on.
    bool TrackPinch(int fingers);
    /// True when the finger left over from a pinch has just begun to drag.
    bool TrackDrag(int fingers);
    void TrackClick(int fingers);
    void EndFrame(int fingers);
    /// Carries the positions kept from earlier frames over to a screen that has taken another size since.
    void FollowScreen();

    void StartDrag(const Engine::Vector3& position, bool isLongTap);
    void UpdateDrag(const Engine::Vector3& position);
    void StopDrag();
    void StartPinch(const FingerPair& fingers);
    void UpdatePinch(const FingerPair& fingers);
    float TiltDelta(const FingerPair& moves, const Engine::Vector3& fingerAxis) const;

    float m_clickDurationThreshold = 0.7f;
    float m_doubleclickDurationThreshold = 0.5f;
    float m_tiltMoveDotTreshold = 0.7f;
    float m_tiltHorizontalDotThreshold = 0.5f;
    float m_dragStartDistanceThresholdRelative = 0.05f;
    bool m_longTapStartsDrag = true;

    double m_lastFingerDownTimeReal = 0;
    double m_lastClickTimeReal = 0;
    float m_idleTime = 0;
    Engine::Vector3 m_lastFinger0DownPos;
    bool m_wasFingerDownLastFrame = false;
    bool m_isInputOnLockedArea = false;
    /// The current touch has dragged or pinched, so it won't click.
    bool m_isClickPrevented = false;
    /// `OnFingerDown` was raised, and `OnFingerUp` is still due.
    bool m_isFingerDown = false;

    bool m_isDragging = false;
    bool m_wasDraggingLastFrame = false;
    Engine::Vector3 m_dragStartPos;
    Engine::Vector3 m_dragStartOffset;
    float m_timeSinceDragStart = 0;
    MomentumSamples m_dragMomentum;

    bool m_isPinching = false;
    bool m_wasPinchingLastFrame = false;
    float m_pinchStartDistance = 1;
    float m_totalFingerMovement = 0;
    FingerPair m_touchPositionLastFrame;
    /// The fingers of the pinch under way.
    std::array<int, 2> m_pinchFingers{};
    /// The screen's size in pixels that the positions above are measured on.
    Engine::Vector2 m_screen{};
};

}  // namespace Pannix
