/*
 * Derives one running state from the enabled flag, the creation stage and the owner's activity,
 * and calls a hook only when that state flips.
 */
#include "engine/scene/Behaviour.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void Behaviour::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (IsCreated()) RefreshActivity();
}

void Behaviour::RefreshActivity() {
    const bool running = m_enabled && IsCreated() && Owner().ActiveInHierarchy();
    // The new state is stored before the hook runs, so a nested call with the same result stops
    // here.
    if (std::exchange(m_running, running) == running) return;
    RunningChanged();
    Log::Guard([&] { running ? OnEnable() : OnDisable(); });
}

}  // namespace Engine
