/*
 * Moves a level linearly: `MoveTo` sets target and speed, and each `Advance` then covers its share
 * of the way.
 */
#pragma once

#include <cmath>

#include "engine/base/Math.h"

namespace Engine {

/// A level on its way, in a straight line, to a target.
class SoundFade {
public:
    explicit SoundFade(float level = 1) : m_level(level), m_target(level) {}

    void MoveTo(float target, float seconds) {
        m_target = target;
        if (seconds > 0) {
            // From level 1 to 0 in 0.5 seconds is 2 per second; from 0.5 it is 1, so the fade
            // takes the full time.
            m_speed = std::abs(target - m_level) / seconds;
        } else {
            m_level = target;
        }
    }

    void Advance(float seconds) { m_level = Math::MoveTowards(m_level, m_target, m_speed * seconds); }

    float Level() const { return m_level; }
    bool IsClosing() const { return m_target == 0; }
    bool IsClosed() const { return IsClosing() && m_level == 0; }

private:
    float m_level;
    float m_target;
    float m_speed = 0;
};

}  // namespace Engine
