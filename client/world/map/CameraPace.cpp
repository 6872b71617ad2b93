/*
 * Times how long the camera has run or stood still, and turns that into hide and show signals for
 * the main interface. `Observe` must run first in a frame, since `MainUiChange` reads only the
 * state that it leaves.
 */
#include "client/world/map/CameraPace.h"

#include <utility>

#include "engine/base/Time.h"

namespace GameFramework {

namespace {

/// A camera that has moved less than this counts as still.
constexpr float kStillDistance = 0.05f;
constexpr float kStillSpeed = 0.01f;

}  // namespace

void CameraPace::Observe(const Engine::Vector3& position) {
    const float distance = glm::distance(position, m_lastCameraPosLateUpt);
    // The stored position is left alone while the camera stands, so slow drift adds up: at 0.02 a
    // frame, the third frame reaches 0.06 and counts as movement.
    if (distance < kStillDistance || (m_cmrDragSpeed < kStillSpeed && m_cmrRunTime > 0)) {
        m_cmrStopTime += Engine::Time::kFixedStep;
        m_cmrRunTime = m_cmrDragSpeed = 0;
        return;
    }
    m_cmrRunTime += Engine::Time::kFixedStep;
    m_cmrDragSpeed = Engine::Time::Delta() > 0 ? distance / Engine::Time::Delta() : 0;
    m_cmrStopTime = 0;
    m_lastCameraPosLateUpt = position;
}

std::optional<bool> CameraPace::MainUiChange(float hideAfter, float hideSpeed, float showAfter) {
    if (m_cmrRunTime > hideAfter && m_cmrDragSpeed > hideSpeed) {
        // The flag makes each change come out once, however long the drag or the rest lasts.
        if (!std::exchange(m_dargEventSended, true)) return true;
    } else if (m_cmrStopTime > showAfter && std::exchange(m_dargEventSended, false)) {
        return false;
    }
    return std::nullopt;
}

}  // namespace GameFramework
