#pragma once

#include "engine/base/Delegate.h"

namespace GameFramework {

/// A callback without arguments. An empty one, or one whose owner has ended, does nothing.
using Action = Engine::Delegate<void()>;

}  // namespace GameFramework
