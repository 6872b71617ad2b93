#pragma once

#include <vector>

#include "engine/gui/Ticker.h"
#include "engine/gui/gestures/Gesture.h"

namespace Engine::Gui {

/// Two fingers that part or close, at least one of which came down on the host. Neither clicks once it has begun.
class PinchGesture : public Gesture {
public:
    /// The fingers' distance over what it was when the second came down.
    float Scale() const { return m_scale; }
    /// What the latest action added to the scale.
    float Delta() const { return m_delta; }
    /// Between the fingers, in stage pixels.
    Vector2 Centre() const { return m_centre; }

protected:
    void OnTouch(EventContext& context) override;
    void Finish() override;

private:
    void Follow();
    void End();

    /// The touches that came down on the host.
    std::vector<int> m_ownIds;
    /// The touches that were down in the last frame.
    std::vector<int> m_ids;
    float m_startDistance = 1;
    float m_scale = 1;
    float m_delta = 0;
    Vector2 m_centre{0, 0};
    bool m_hasBegun = false;
    Ticker m_ticker{*this, Ticker::Phase::Animation, [this](float) { Follow(); }};
};

}  // namespace Engine::Gui
