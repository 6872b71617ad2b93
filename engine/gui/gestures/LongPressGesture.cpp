/*
 * Times a touch that stays put: OnTouch records it and starts the ticker, Advance raises the
 * events from frame to frame, and Finish resets it all. One touch is followed at a time; others
 * are ignored meanwhile.
 */
#include "engine/gui/gestures/LongPressGesture.h"

#include <utility>

#include "engine/gui/display/Stage.h"

namespace Engine::Gui {

void LongPressGesture::OnTouch(EventContext& context) {
    const InputEvent& input = context.input;
    if (context.type == EventType::TouchBegin && !m_touch) {
        m_touch = input;
        m_untilAction = trigger;
        m_ticker.Start();
    } else if (m_touch && m_touch->touchId == input.touchId) {
        if (context.type == EventType::TouchEnd || glm::distance(input.position, m_touch->position) > radius) Finish();
    }
}

void LongPressGesture::Advance(float seconds) {
    // The end of the touch does not arrive when a listener further in has stopped it.
    const std::vector<int> down = Stage::Instance().TouchIds();
    if (IsDestroyed() || std::ranges::find(down, m_touch->touchId) == down.end()) return Finish();
    if ((m_untilAction -= seconds) > 0 || (once && m_hasBegun)) return;
    // Lateness shortens the next wait: 0.02 late with an interval of 0.15 leaves 0.13. The floor
    // of 0 keeps missed actions from piling up.
    m_untilAction = std::max(m_untilAction + interval, 0.0f);
    if (!std::exchange(m_hasBegun, true)) {
        Stage::Instance().CancelClick(m_touch->touchId);
        Dispatch(EventType::GestureBegin);
    }
    // A GestureBegin listener may have switched the gesture off, which clears the flag.
    if (m_hasBegun) Dispatch(EventType::GestureAction);
}

void LongPressGesture::Finish() {
    m_touch.reset();
    m_ticker.Stop();
    if (std::exchange(m_hasBegun, false)) Dispatch(EventType::GestureEnd);
}

}  // namespace Engine::Gui
