#pragma once

#include <vector>

#include "engine/motion/AnimationClip.h"
#include "tools/pack/JsonField.h"

namespace Pack {

/// From a list of {"time", "function", "argument"}.
std::vector<Engine::AnimationEvent> ReadAnimationEvents(const JsonField& list);

}  // namespace Pack
