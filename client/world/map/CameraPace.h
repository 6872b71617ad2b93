#pragma once

#include <optional>

#include "engine/base/Math.h"

namespace GameFramework {

/// How the world map's camera has been moving, measured once a frame after it has moved: how long it has run or stood
/// still, and how fast it went; and from that, when the main interface makes way for a fast drag and comes back once
/// the camera rests. Plain state, held by the map for one visit.
class CameraPace {
public:
    /// The camera is now at `position`. A camera that has moved very little, or crept after running, stands.
    void Observe(const Engine::Vector3& position);
    /// World units per second; 0 while it stands.
    float Speed() const { return m_cmrDragSpeed; }
    /// Seconds of fixed steps.
    float StopTime() const { return m_cmrStopTime; }

    /// True when the main interface should hide, having run longer than `hideAfter` seconds faster than `hideSpeed`;
    /// false when it should show again, once hidden and the camera has stood longer than `showAfter`; none otherwise.
    std::optional<bool> MainUiChange(float hideAfter, float hideSpeed, float showAfter);

private:
    Engine::Vector3 m_lastCameraPosLateUpt{0};
    float m_cmrStopTime = 0, m_cmrRunTime = 0, m_cmrDragSpeed = 0;
    /// The interface has been told to hide.
    bool m_dargEventSended = false;
};

}  // namespace GameFramework
