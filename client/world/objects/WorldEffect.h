#pragma once

#include "client/framework/events/Action.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
}

/// Short-lived and shared effects on the world map, named by resource id. An unknown id plays nothing.
namespace GameFramework::WorldEffect {

using LoadedCallback = Engine::Delegate<void(Engine::Handle<Engine::SceneObject>, int)>;

/// Plays for `lifeTime` seconds; `endCall` comes `aheadCallBackTime` before the end. Both callbacks run even when the
/// effect fails to load.
void PlayAutoDestory(int effectId, const Engine::Vector3& targetPos, float lifeTime, float aheadCallBackTime,
                     Action endCall, LoadedCallback completeCall);

/// One instance for each effect and exact position, which lasts until every request for it has been taken back.
void PlaySington(int effectId, const Engine::Vector3& targetPos);
void RequestDestorySington(int effectId, const Engine::Vector3& targetPos);
/// Destroys the shared effects.
void Clear();

}  // namespace GameFramework::WorldEffect
