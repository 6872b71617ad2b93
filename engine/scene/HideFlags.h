#pragma once

#include <cstdint>

#include "engine/scene/Entity.h"

namespace Engine {

/// Marks for tools that list or save a scene. The frame takes no notice of them, and clones don't inherit them.
enum class HideFlags : uint8_t { None = 0, Hidden = 1, NotSaved = 2, HiddenAndNotSaved = Hidden | NotSaved };

HideFlags GetHideFlags(const Entity& entity);
void SetHideFlags(const Entity& entity, HideFlags flags);

}  // namespace Engine
