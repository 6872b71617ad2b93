#pragma once

#include <optional>

#include "engine/gui/Ticker.h"
#include "engine/gui/gestures/Gesture.h"

namespace Engine::Gui {

/// A touch that stays where it is. It begins, with its first action, after `trigger`, and is no click from then on.
class LongPressGesture : public Gesture {
public:
    /// Unscaled seconds to the first action, and between the later ones.
    float trigger = 0.6f;
    float interval = 0.15f;
    /// Whether there is only the first action.
    bool once = false;
    /// Pixels that the touch may stray.
    float radius = 30;

protected:
    void OnTouch(EventContext& context) override;
    void Finish() override;

private:
    void Advance(float seconds);

    std::optional<InputEvent> m_touch;
    float m_untilAction = 0;
    bool m_hasBegun = false;
    Ticker m_ticker{*this, Ticker::Phase::Animation, [this](float seconds) { Advance(seconds); }};
};

}  // namespace Engine::Gui
