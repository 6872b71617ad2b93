#pragma once

#include "engine/base/Time.h"

namespace Testing {

/// Takes game time on to `seconds` at once, as a game left open that long would have it, in frames of 33 s at the
/// greatest time scale, each with its fixed steps; no scene runs meanwhile. The scale is 1 again afterwards.
inline void RunGameClockTo(double seconds) {
    Engine::Time::SetScale(100);
    while (Engine::Time::PreciseNow() < seconds) {
        Engine::Time::BeginFrame(1);
        while (Engine::Time::NextFixedStep()) continue;
    }
    Engine::Time::SetScale(1);
}

}  // namespace Testing
