/*
 * Keeps two lists: the objects made, and those switched off with their earlier state, from which
 * showing restores them.
 */
#include "client/scenes/battle/import/CoveredObjects.h"

#include "engine/scene/SceneObject.h"

namespace GameFramework {

void CoveredObjects::Made(const Engine::Handle<Engine::SceneObject>& object) {
    if (!object) return;
    m_made.push_back(object);
    if (m_hidden) SwitchOff(object);
}

void CoveredObjects::SetShown(bool shown) {
    // True when the state is already the one asked for. Hiding twice would otherwise record the
    // objects as inactive, and showing would leave them off.
    if (shown != m_hidden) return;
    m_hidden = !shown;
    if (m_hidden) {
        for (const Engine::Handle<Engine::SceneObject>& object : m_made) SwitchOff(object);
        return;
    }
    for (const auto& [object, active] : m_off) {
        if (object) object->SetActive(active);
    }
    m_off.clear();
}

void CoveredObjects::Forget() {
    m_made.clear();
    m_off.clear();
}

void CoveredObjects::SwitchOff(const Engine::Handle<Engine::SceneObject>& object) {
    if (!object) return;
    // Must be read before the switch below.
    m_off.emplace_back(object, object->ActiveSelf());
    object->SetActive(false);
}

}  // namespace GameFramework
