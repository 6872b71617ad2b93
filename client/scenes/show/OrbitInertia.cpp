/*
 * Turns finger positions into degrees and keeps the last step, which Release makes the start of a
 * linearly shrinking coast.
 */
#include "client/scenes/show/OrbitInertia.h"

#include <cmath>

namespace GameFramework {

void OrbitInertia::Start(float x) {
    m_LastPosX = x;
    m_IsDragStopIng = false;
}

std::optional<float> OrbitInertia::Drag(float x, float degreesPerPixel, bool clamped) {
    const float dx = x - m_LastPosX;
    // The last position stays put here, so slow movement adds up over calls until it leaves the
    // dead zone.
    if (std::abs(dx) <= kDeadZone) {
        m_LastAroundStep = dx * degreesPerPixel;
        return std::nullopt;
    }
    m_LastPosX = x;
    const float pixels = clamped && std::abs(dx) >= m_MaxRound ? (dx < 0 ? -m_MaxRound : m_MaxRound) : dx;
    m_LastAroundStep = pixels * degreesPerPixel;
    return m_LastAroundStep;
}

void OrbitInertia::Release() {
    m_IsDragStopIng = true;
    m_LastAround_Dir = m_LastAroundStep < 0 ? -1 : 1;
    m_LastAroundStep = std::abs(m_LastAroundStep);
    // A last step of 7 degrees loses 8.75 per second, whatever the frame rate.
    m_SubAroundStep = m_LastAroundStep / m_SubAroundTime;
}

std::optional<float> OrbitInertia::Coast(float deltaTime) {
    if (!m_IsDragStopIng) return std::nullopt;
    const float next = m_LastAroundStep - m_SubAroundStep * deltaTime;
    // The step is left unreduced here, so the final turn repeats the previous one.
    if (next <= 0) {
        m_IsDragStopIng = false;
    } else {
        m_LastAroundStep = next;
    }
    if (m_LastAroundStep <= kCoastEnd) m_IsDragStopIng = false;
    return static_cast<float>(m_LastAround_Dir) * m_LastAroundStep;
}

void OrbitInertia::Halt() {
    m_LastAroundStep = 0;
    m_IsDragStopIng = false;
}

}  // namespace GameFramework
