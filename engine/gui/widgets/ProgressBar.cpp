/*
 * Changes a gauge's value at once, or evenly through a ticker.
 */
#include "engine/gui/widgets/ProgressBar.h"

namespace Engine::Gui {

void ProgressBar::SetValue(double value) {
    m_ticker.Stop();
    Gauge::SetValue(value);
}

void ProgressBar::TweenValue(double value, float duration) {
    m_target = value;
    m_timeLeft = duration;
    m_ticker.Start();
}

void ProgressBar::Advance(float seconds) {
    if (seconds >= m_timeLeft) {
        SetValue(m_target);
        return;
    }
    // With 0.5 s left, a step of 0.1 s covers a fifth of the remaining way, so the pace stays
    // even.
    Gauge::SetValue(std::lerp(GetValue(), m_target, static_cast<double>(seconds / m_timeLeft)));
    m_timeLeft -= seconds;
}

}  // namespace Engine::Gui
