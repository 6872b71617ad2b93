#pragma once

#include <limits>
#include <vector>

#include "engine/system/Input.h"

namespace Engine {

/// Plays the mouse wheel as two fingers either side of the pointer, spreading or closing over a few frames.
/// Both land in one frame and leave in one frame, so what is left of a pinch never turns into a drag or a tap.
/// Each notch is a pinch of its own, the next held back until the zoom step that one started has run, so that notches
/// turned in one frame, as a quick spin sends them, zoom as far as the same notches turned one by one.
class WheelPinch {
public:
    /// From one notch's pinch to the next: a little longer than the cameras' zoom step (0.3 s), which a spread starts
    /// afresh. Frames are counted at most 0.1 s long, as the cameras count them.
    static constexpr float kSecondsPerNotch = 0.35f;

    /// Positive notches spread the fingers. Fractions of a notch, as touch pads and free-spinning wheels send, are
    /// saved up until they make a whole notch, or the wheel stands still with a spread's worth turned. A turn the
    /// other way drops the notches still to come.
    void Turn(float notches, Vector2 pointer);
    /// Lifts the fingers on the next Advance, and drops the notches still to come.
    void Interrupt();
    /// True until a whole frame has passed without the fingers, so that the next touch starts afresh.
    bool IsBusy() const { return m_active || m_justLifted || m_pending != 0; }

    /// Moves on by a frame and appends the fingers, if they are down.
    void Advance(std::vector<Touch>& touches);

private:
    bool m_active = false;
    bool m_landed = false;
    bool m_justLifted = false;
    Vector2 m_centre{};
    /// Pixels from the centre to each finger.
    float m_reach = 0;
    float m_targetReach = 0;
    int m_framesLeft = 0;
    /// Notches turned but less than a spread's worth.
    float m_saved = 0;
    /// Notches turned and still to be spread, one pinch each.
    float m_pending = 0;
    /// Where the pointer was when they were turned.
    Vector2 m_pointer{};
    /// Seconds since the last pinch landed, and since the wheel last turned.
    float m_sinceLanding = std::numeric_limits<float>::infinity();
    float m_sinceTurn = 0;
};

}  // namespace Engine
