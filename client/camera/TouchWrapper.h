#pragma once

#include <optional>
#include <vector>

#include "engine/base/Math.h"

namespace Pannix {

struct WrappedTouch {
    /// Screen pixels; z is 0.
    Engine::Vector3 Position;
    int FingerId = 0;
};

/// The fingers on the screen, oldest first. A lifted one still counts in the frame in which it was lifted.
namespace TouchWrapper {

int TouchCount();
std::optional<WrappedTouch> Touch0();
std::vector<WrappedTouch> GetTouchesFromInputTouches();
/// Zero without a touch.
Engine::Vector2 GetAverageTouchPosFromInputTouches();
/// Whether the system took a touch back in this frame, as it does when the window loses the focus.
bool AnyCanceled();
/// Whether the first touch came down in this frame.
bool FirstJustLanded();

}  // namespace TouchWrapper
}  // namespace Pannix
