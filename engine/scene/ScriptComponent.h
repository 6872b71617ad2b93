#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

namespace Engine {

enum class FrameHookKind { FixedUpdate, Update, LateUpdate };
inline constexpr size_t kFrameHookKinds = 3;

/// What a delayed call counts its seconds in.
enum class CallClock {
    Game,      ///< Scaled game time, which a time scale of 0 holds.
    Unscaled,  ///< The frames' unscaled time, which a run at a fixed step advances by its step.
    Steady,    ///< `Time::Steady`, which neither the time scale nor the frame rate moves.
};
inline constexpr size_t kCallClocks = 3;

/// A behaviour that takes part in the frame. Per-frame hooks that a class doesn't override cost nothing.
///
/// A class runs its hooks before those of others by declaring `static constexpr int kExecutionOrder = -1;`, and has
/// other components added ahead of it by declaring `using Required = Requires<A, B>;`.
class ScriptComponent : public Behaviour {
public:
    /// Once, before the first update for which the component is enabled.
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}

    /// These reach the components of active objects, enabled or not.
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnLowMemory() {}
    /// Returns false to keep the application running.
    virtual bool OnQuitRequest() { return true; }
    virtual void OnQuit() {}

    /// Runs the routine to its first wait. It goes on while the component is disabled, and ends when the component is
    /// destroyed or its object deactivated. On an inactive object this logs an error and runs nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Calls after `delay` seconds of `clock`, and then every `interval`, at most once a frame. Calls end only with
    /// the component, which they may therefore capture. Several may share a name.
    void CallAfter(std::string name, float delay, std::function<void()> call, CallClock clock = CallClock::Game);
    void CallRepeating(std::string name, float delay, float interval, std::function<void()> call,
                       CallClock clock = CallClock::Game);
    void CancelCalls(std::string_view name);
    void CancelAllCalls();
    bool IsCallPending(std::string_view name) const;

    struct DelayedCall;

protected:
    ScriptComponent() = default;

private:
    friend class HookList;
    friend class SceneState;

    void RefreshActivity() final;
    void RunningChanged() final;
    void RunStart();
    void Schedule(std::string name, float delay, float interval, std::function<void()> call, CallClock clock);

    /// The component's place in each of the scene's hook lists, or -1.
    std::array<int, kFrameHookKinds> m_hookSlots{-1, -1, -1};
    bool m_started = false;
    std::vector<RoutineHandle> m_routines;
    std::vector<std::weak_ptr<DelayedCall>> m_calls;
};

}  // namespace Engine
