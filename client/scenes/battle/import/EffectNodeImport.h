#pragma once

#include "engine/scene/Component.h"

namespace GameFramework {

/// Marks an effect object of a battle layout; the authoring side places it, and it has no behaviour.
class EffectNodeImport : public Engine::Component {};

}  // namespace GameFramework
