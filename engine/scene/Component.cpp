/*
 * Moves a component from dormant through creation to its end, and settles its activity after each
 * step.
 */
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

const std::string& Component::Name() const {
    return m_owner->Name();
}

void Component::Refresh() {
    if (m_stage == Stage::Dormant && m_owner->ActiveInHierarchy()) {
        m_stage = Stage::Creating;
        Log::Guard([this] { OnCreate(); });
        // OnCreate may have destroyed this very component; its Ending stage must then survive.
        if (m_stage == Stage::Creating) m_stage = Stage::Created;
    }
    RefreshActivity();
}

void Component::RunDestroyHooks() {
    const Stage before = std::exchange(m_stage, Stage::Ending);
    if (before == Stage::Ending) return;
    // With the stage at Ending, IsCreated is false, so a running behaviour gets OnDisable here,
    // ahead of OnDestroy.
    RefreshActivity();
    // A dormant component never had its OnCreate, so it gets no OnDestroy.
    if (before != Stage::Dormant) Log::Guard([this] { OnDestroy(); });
}

bool Component::IsDestroyDue() const {
    // A component goes with its owner.
    return Entity::IsDestroyDue() || m_stage == Stage::Ending || m_owner->IsDestroyDue();
}

void Component::DestroyNow() {
    if (m_stage == Stage::Ending || IsDestroyed()) return;
    RunDestroyHooks();
    std::erase(m_owner->m_components, this);
    Retire();
}

}  // namespace Engine
