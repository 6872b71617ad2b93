/*
 * Keeps one global sound object at a time: a new component first destroys the previous object,
 * then registers its own and adds it as a default listener.
 */
#include "client/audio/GlobalAudioEmitter.h"

#include "client/audio/SoundHost.h"
#include "engine/scene/SceneObject.h"

namespace Melvane {

void GlobalAudioEmitter::OnCreate() {
    if (s_globalObject != AudioObject(Owner())) Engine::DestroyNow(s_globalObject);
    s_globalObject = Owner();
    Sound().RegisterObject(SoundId(s_globalObject));
    Sound().AddDefaultListener(SoundId(s_globalObject));
}

void GlobalAudioEmitter::OnDestroy() {
    Sound().UnregisterObject(SoundId(Owner()));
}

}  // namespace Melvane
