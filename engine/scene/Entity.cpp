#include "engine/scene/Entity.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/scene/SceneState.h"

namespace Engine {
namespace {

/// Slot 0 is never given out and never has generation 0, so a default id is dead.
constexpr uint32_t kFirstGeneration = 1;

struct Slots {
    std::vector<uint32_t> generations{kFirstGeneration};
    std::vector<uint32_t> free;
    int lastInstanceId = 0;
};

/// Never destroyed, since destructors of statics look at handles.
Slots& TheSlots() {
    static Slots& slots = *new Slots;
    return slots;
}

}  // namespace

constinit const uint32_t* EntityId::s_generations = &kFirstGeneration;

void ThrowEmptyHandle() {
    throw EmptyHandleError();
}

Entity::Entity() : m_instanceId(++TheSlots().lastInstanceId) {
    Slots& slots = TheSlots();
    if (slots.free.empty()) {
        slots.free.push_back(static_cast<uint32_t>(slots.generations.size()));
        slots.generations.push_back(kFirstGeneration);
        EntityId::s_generations = slots.generations.data();
    }
    m_id = {slots.free.back(), slots.generations[slots.free.back()]};
    slots.free.pop_back();
}

Entity::~Entity() {
    // Still alive only when a derived constructor threw.
    if (m_id.IsAlive()) FreeSlot();
}

void Entity::Destroy(float delay) {
    const double due = Time::PreciseNow() + (delay > 0 ? delay : 0);
    m_destroyDue = std::min(m_destroyDue, due);
    SceneState::Get().doomed.emplace(due, this);
}

bool Entity::IsDestroyDue() const {
    // The frame's end destroys what is due by the frame's time, which stands still until then.
    return IsDestroyed() || IsDue(m_destroyDue, Time::PreciseNow());
}

void Entity::Retire() {
    if (IsDestroyed()) return;
    FreeSlot();
    m_lifetime.End();
    SceneState::Get().retired.emplace_back(this);
}

void Entity::FreeSlot() {
    ++TheSlots().generations[m_id.slot];
    TheSlots().free.push_back(m_id.slot);
}

}  // namespace Engine
