#pragma once

#include <vector>

#include "engine/system/Input.h"

namespace Engine {

/// Plays the mouse wheel as two fingers either side of the pointer, spreading or closing over a few frames.
/// Both land in one frame and leave in one frame, so what is left of a pinch never turns into a drag or a tap.
class WheelPinch {
public:
    /// Positive notches spread the fingers. Fractions of a notch, as touch pads and free-spinning wheels send, are
    /// saved up until they make a spread that reads as a pinch.
    void Turn(float notches, Vector2 pointer);
    /// Lifts the fingers on the next Advance.
    void Interrupt();
    /// True until a whole frame has passed without the fingers, so that the next touch starts afresh.
    bool IsBusy() const { return m_active || m_justLifted; }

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
    /// Notches turned but not yet spread.
    float m_saved = 0;
};

}  // namespace Engine
