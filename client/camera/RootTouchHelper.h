#pragma once

#include <string>

/// Named locks on the UI root: while any is held, neither the UI nor the camera takes touches.
/// A lock doesn't expire by itself. Once the time of the last has passed, the next click anywhere clears them all, and
/// a return to login clears them at once.
namespace GameFramework::RootTouchHelper {

/// True releases the lock of that name. False takes it for `lockTime` real seconds, or extends it; never shortens it.
void SetRootTouchable(const std::string& name, bool touchable, float lockTime);

}  // namespace GameFramework::RootTouchHelper
