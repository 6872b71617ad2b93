/*
 * Ties the shared object's registration in the sound engine to the life of its component;
 * OnAllEmittersDisabled destroys the object, which also takes it off the listeners' lists.
 */
#include "client/audio/MultiPositionEmitter.h"

#include "client/audio/ListenerManager.h"
#include "client/audio/SoundHost.h"
#include "engine/scene/SceneObject.h"

namespace Melvane {

void MultiPositionEmitter::OnCreate() {
    Sound().RegisterObject(SoundId(Owner()));
}

void MultiPositionEmitter::OnDestroy() {
    Sound().UnregisterObject(SoundId(Owner()));
    ListenerManager::RemoveEmitterFromListeners(Owner());
}

void MultiPositionEmitter::OnAllEmittersDisabled() {
    Owner().DestroyNow();
}

}  // namespace Melvane
