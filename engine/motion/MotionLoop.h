#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace Engine {

/// Steps the running components of this folder once a frame, between the updates and the late updates.
namespace MotionLoop {

/// In this order, after the tweens: so a timeline overrides an animator, and effects start from where both left off.
enum class Stage { Clips, Timelines, Effects };

/// Until `Remove`, which a component's `OnDisable` must call. What a step throws is logged.
void Add(const Component& component, Stage stage, std::function<void()> step);
void Remove(const Component& component, Stage stage);

}  // namespace MotionLoop

}  // namespace Engine
