#include "engine/scene/SceneState.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/ComponentType.h"

namespace Engine {

ObjectIndex::Objects::iterator ObjectIndex::Add(const std::string& key, SceneObject* object) {
    Objects& objects = m_objects[key];
    return objects.insert(objects.end(), object);
}

void ObjectIndex::Remove(const std::string& key, Objects::iterator place) {
    const auto entry = m_objects.find(key);
    entry->second.erase(place);
    if (entry->second.empty()) m_objects.erase(entry);
}

const ObjectIndex::Objects& ObjectIndex::At(std::string_view key) const {
    static const Objects kNone;
    const auto entry = m_objects.find(key);
    return entry == m_objects.end() ? kNone : entry->second;
}

void HookList::Add(ScriptComponent& component, size_t kind) {
    component.m_hookSlots[kind] = static_cast<int>(m_components.size());
    m_components.push_back(&component);
}

void HookList::Remove(ScriptComponent& component, size_t kind) {
    m_components[std::exchange(component.m_hookSlots[kind], -1)] = nullptr;
    m_hasGaps = true;
}

void HookList::Compact(size_t kind) {
    std::erase(m_components, nullptr);
    for (int slot = 0; ScriptComponent * component : m_components) component->m_hookSlots[kind] = slot++;
}

template <void (ScriptComponent::*Hook)()>
void HookList::RunAll() {
    // Those added during the run lie beyond `count`, so none runs twice.
    for (size_t i = 0, count = m_components.size(); i < count; ++i) {
        if (ScriptComponent* component = m_components[i]) Log::Guard([component] { (component->*Hook)(); });
    }
}

void HookList::Run(FrameHookKind kind) {
    if (std::exchange(m_hasGaps, false)) Compact(static_cast<size_t>(kind));
    switch (kind) {
        case FrameHookKind::FixedUpdate:
            return RunAll<&ScriptComponent::OnFixedUpdate>();
        case FrameHookKind::Update:
            return RunAll<&ScriptComponent::OnUpdate>();
        case FrameHookKind::LateUpdate:
            return RunAll<&ScriptComponent::OnLateUpdate>();
    }
}

SceneState& SceneState::Get() {
    static SceneState& state = *new SceneState;
    return state;
}

void SceneState::RunStarts() {
    while (!starting.empty()) {
        auto batch = std::exchange(starting, {});
        std::erase(batch, nullptr);
        std::ranges::stable_sort(batch, {}, [](const auto& component) { return component->Type().executionOrder; });
        for (const Handle<ScriptComponent>& component : batch) {
            if (component) component->RunStart();
        }
    }
}

void SceneState::RunHooks(FrameHookKind kind) {
    for (auto& [order, list] : hooks[static_cast<size_t>(kind)]) list.Run(kind);
}

double SceneState::Now(CallClock clock) {
    switch (clock) {
        case CallClock::Game:
            return Time::PreciseNow();
        case CallClock::Unscaled:
            return Time::PreciseUnscaled();
        case CallClock::Steady:
            return Time::Steady();
    }
    return Time::PreciseNow();
}

void SceneState::RunDelayedCalls() {
    for (size_t clock = 0; clock < kCallClocks; ++clock) {
        RunDelayedCalls(calls[clock], Now(static_cast<CallClock>(clock)));
    }
}

void SceneState::RunDelayedCalls(CallQueue& queue, double now) {
    // Taken out first, so that a call which schedules another cannot hold up the frame.
    std::vector<CallQueue::node_type> due;
    while (!queue.empty() && IsDue(queue.begin()->first, now)) due.push_back(queue.extract(queue.begin()));

    for (auto& entry : due) {
        ScriptComponent::DelayedCall& delayed = *entry.mapped();
        if (!delayed.pending || !delayed.owner) continue;
        delayed.pending = delayed.interval > 0;
        Log::Guard(delayed.call);
        if (!delayed.pending) continue;
        // Repeats keep their beat; those that a long frame missed are dropped.
        const double beats = std::max(1.0, std::ceil((now - entry.key()) / delayed.interval + 1e-4));
        entry.key() += beats * delayed.interval;
        queue.insert(std::move(entry));
    }
}

void SceneState::DestroyDoomed() {
    while (!doomed.empty() && IsDue(doomed.begin()->first, Time::PreciseNow())) {
        DestroyNow(doomed.extract(doomed.begin()).mapped());
    }
}

void SceneState::DropDoomed() {
    for (const auto& [due, entity] : doomed) {
        if (entity) entity->m_destroyDue = std::numeric_limits<double>::infinity();
    }
    doomed.clear();
}

void SceneState::FreeRetired() {
    // A destructor may let go of a template, whose prototype then retires in turn.
    while (!retired.empty()) std::exchange(retired, {}).clear();
}

}  // namespace Engine
