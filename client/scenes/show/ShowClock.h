#pragma once

#include "engine/base/Time.h"

namespace GameFramework {

/// Seconds of real time since start-up, in the single precision that the shows keep their end times in.
inline float RealNow() {
    return static_cast<float>(Engine::Time::Real());
}

}  // namespace GameFramework
