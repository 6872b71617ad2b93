#pragma once

#include "engine/gui/widgets/Gauge.h"

namespace Engine::Gui {

/// A gauge that the game sets.
class ProgressBar : public Gauge {
public:
    /// Ends a tween.
    void SetValue(double value) override;
    /// Moves evenly to the value, in unscaled seconds.
    void TweenValue(double value, float duration);

private:
    void Advance(float seconds);

    double m_target = 0;
    float m_timeLeft = 0;
    Ticker m_ticker{*this, Ticker::Phase::Animation, [this](float seconds) { Advance(seconds); }};
};

}  // namespace Engine::Gui
