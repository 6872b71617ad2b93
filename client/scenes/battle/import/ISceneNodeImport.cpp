/*
 * Picks the lighting on each call; an empty target is never invoked, which would throw.
 */
#include "client/scenes/battle/import/ISceneNodeImport.h"

#include "engine/graphics/Lighting.h"

namespace GameFramework {

Engine::Lighting& LightingOf(const LightingTarget& target) {
    return target ? target() : Engine::Lighting::Current();
}

}  // namespace GameFramework
