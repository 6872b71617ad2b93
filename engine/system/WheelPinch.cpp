#include "engine/system/WheelPinch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Time.h"
#include "engine/system/Screen.h"

namespace Engine {
namespace {

constexpr int kFirstFingerId = 100;
/// In screen widths. With the spread below, a notch is as brisk as a deliberate pinch on any screen.
constexpr float kStartReach = 0.2f;
constexpr float kMinReach = 2;
constexpr float kMaxReach = 5000;
constexpr float kSpreadPerNotch = 1.25f;
/// The least turn that spreads the fingers: a quarter notch moves them by some 2% of the screen, which any pinch
/// recogniser sees, where a tenth moves them by less than 1%.
constexpr float kLeastTurn = 0.25f;
// The fingers spread in a single frame: a stepped zoom starts its step afresh at every frame in which they move, so a
// longer spread would add part of a step to every notch.
constexpr int kFramesPerTurn = 1;
constexpr float kLongestFrame = 0.1f;
/// A turn of less than a notch is played once the wheel has stood still this long, so that a touch pad's small turns
/// add up to a notch, a step, rather than each making a step of its own.
constexpr float kQuietSeconds = 0.1f;
/// Fractions of a notch added up in floats may fall short of a whole one by this much.
constexpr float kWholeNotch = 1 - 1e-3f;

}  // namespace

void WheelPinch::Turn(float notches, Vector2 pointer) {
    if (!std::isfinite(notches)) return;
    m_sinceTurn = 0;
    m_saved += notches;
    if (std::abs(m_saved) < kLeastTurn) return;
    notches = std::exchange(m_saved, 0.0f);
    if (m_pending * notches < 0) m_pending = 0;
    if (m_pending == 0 && !m_active) m_pointer = pointer;
    m_pending += notches;
}

void WheelPinch::Interrupt() {
    m_framesLeft = 0;
    m_pending = 0;
    m_active = m_active && m_landed;
}

void WheelPinch::Advance(std::vector<Touch>& touches) {
    const float frame = std::min(Time::UnscaledDelta(), kLongestFrame);
    m_sinceLanding += frame;
    m_sinceTurn += frame;
    if (std::exchange(m_justLifted, false)) return;
    if (!m_active) {
        const bool due = std::abs(m_pending) >= kWholeNotch || (m_pending != 0 && m_sinceTurn >= kQuietSeconds);
        if (!due || m_sinceLanding < kSecondsPerNotch) return;
        m_active = true;
        m_landed = false;
        m_centre = m_pointer;
        m_reach = m_targetReach = kStartReach * static_cast<float>(Screen::Width());
        // One notch a pinch; a remainder too small to read as one waits for more.
        const float notches = std::clamp(m_pending, -1.0f, 1.0f);
        m_pending -= notches;
        if (std::abs(m_pending) < kLeastTurn) m_saved += std::exchange(m_pending, 0.0f);
        m_targetReach = std::clamp(m_targetReach * std::pow(kSpreadPerNotch, notches), kMinReach, kMaxReach);
        m_framesLeft = kFramesPerTurn;
        m_sinceLanding = 0;
    }

    TouchPhase phase = TouchPhase::Moved;
    float step = 0;
    if (!m_landed) {
        phase = TouchPhase::Began;
        m_landed = true;
    } else if (m_framesLeft == 0) {
        phase = TouchPhase::Canceled;
        m_active = false;
        m_justLifted = true;
    } else {
        step = (m_targetReach - m_reach) / static_cast<float>(m_framesLeft--);
        m_reach += step;
    }
    touches.push_back({kFirstFingerId, phase, m_centre - Vector2(m_reach, 0), Vector2(-step, 0), true});
    touches.push_back({kFirstFingerId + 1, phase, m_centre + Vector2(m_reach, 0), Vector2(step, 0), true});
}

}  // namespace Engine
