#include "engine/scene/ScriptComponent.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/RoutineRun.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneState.h"

namespace Engine {

void ScriptComponent::RefreshActivity() {
    if (!Owner().ActiveInHierarchy() || m_stage == Stage::Ending) StopAllRoutines();
    Behaviour::RefreshActivity();
}

void ScriptComponent::RunningChanged() {
    SceneState& scene = SceneState::Get();
    if (!m_started) {
        if (m_running) scene.starting.emplace_back(this);
        return;
    }
    for (size_t kind = 0; kind < kFrameHookKinds; ++kind) {
        if (!Type().hooks[kind]) continue;
        HookList& list = scene.hooks[kind][Type().executionOrder];
        m_running ? list.Add(*this, kind) : list.Remove(*this, kind);
    }
}

void ScriptComponent::RunStart() {
    if (m_started || !m_running) return;
    m_started = true;
    RunningChanged();
    Log::Guard([this] { OnStart(); });
}

RoutineHandle ScriptComponent::StartRoutine(Routine routine) {
    if (!Owner().ActiveInHierarchy() || m_stage == Stage::Ending) {
        Log::Error("A routine cannot start on the inactive object \"{}\"", Name());
        return {};
    }
    // Swept only when about to grow, so that starting many takes linear time.
    if (m_routines.size() == m_routines.capacity()) std::erase_if(m_routines, std::mem_fn(&RoutineHandle::IsDone));
    const auto run = std::make_shared<RoutineRun>();
    m_routines.emplace_back(run);
    RoutineRun::Start(run, std::move(routine));
    return RoutineHandle(run);
}

void ScriptComponent::StopAllRoutines() {
    for (const RoutineHandle& routine : std::exchange(m_routines, {})) routine.Stop();
}

void ScriptComponent::CallAfter(std::string name, float delay, std::function<void()> call, CallClock clock) {
    Schedule(std::move(name), delay, 0, std::move(call), clock);
}

void ScriptComponent::CallRepeating(std::string name, float delay, float interval, std::function<void()> call,
                                    CallClock clock) {
    Schedule(std::move(name), delay, interval, std::move(call), clock);
}

void ScriptComponent::Schedule(std::string name, float delay, float interval, std::function<void()> call,
                               CallClock clock) {
    if (m_calls.size() == m_calls.capacity()) std::erase_if(m_calls, [](const auto& call) { return call.expired(); });
    const auto delayed = std::make_shared<DelayedCall>(DelayedCall{this, std::move(name), interval, std::move(call)});
    m_calls.push_back(delayed);
    SceneState::Get().calls[static_cast<size_t>(clock)].emplace(SceneState::Now(clock) + (delay > 0 ? delay : 0),
                                                                delayed);
}

void ScriptComponent::CancelCalls(std::string_view name) {
    for (const auto& weak : m_calls) {
        if (const auto call = weak.lock(); call && call->name == name) call->pending = false;
    }
}

void ScriptComponent::CancelAllCalls() {
    for (const auto& weak : std::exchange(m_calls, {})) {
        if (const auto call = weak.lock()) call->pending = false;
    }
}

bool ScriptComponent::IsCallPending(std::string_view name) const {
    return std::ranges::any_of(m_calls, [&](const auto& weak) {
        const auto call = weak.lock();
        return call && call->pending && call->name == name;
    });
}

}  // namespace Engine
