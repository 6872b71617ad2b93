/*
 * Registers the marker component's class with the engine; nothing else happens here.
 */
#include "client/scenes/battle/import/EffectNodeImport.h"

#include "engine/scene/ComponentType.h"

namespace GameFramework {

const Engine::ComponentClass<EffectNodeImport> kRegistered;

}  // namespace GameFramework
