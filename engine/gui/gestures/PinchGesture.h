#pragma once

#include <optional>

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
    std::optional<float> m_startDistance;
    float m_scale = 1;
    float m_delta = 0;
    Vector2 m_centre{0, 0};
    bool m_hasBegun = false;
};

}  // namespace Engine::Gui
