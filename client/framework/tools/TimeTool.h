#pragma once

#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/framework/events/Action.h"
#include "engine/scene/Routine.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework::Timer {

/// Delayed and repeated calls in game time, for the client and the scripts. Each returns a handle, 1, 2, 3..., that
/// cancels it. A wait begins at the end of the frame in which it is asked for, and a wait of no time ends there.
/// What a callback throws is logged. A frame costs the same however many timers are waiting.
class TimeTool : public Engine::ScriptComponent {
public:
    /// Made on demand.
    static Engine::Handle<TimeTool> Instance();

    /// Calls once, after `time` seconds.
    int Delay(float time, Action function);

    template <class Function, class Argument>
    int Delay(float time, Function function, Argument obj) {
        return Delay(time, [function = std::move(function), obj = std::move(obj)] { function(obj); });
    }

    /// Calls every `duration` seconds, until it is removed or the function's owner or Lua state ends.
    int Countdown(float duration, Action function);

    /// Calls `function` now and after each of `tick` seconds, but at least one; then `done`.
    int Countdown(int tick, Action function, Action done);

    /// A handle that is not pending is ignored.
    void RemoveTimeEvent(int index);

    size_t PendingCount() const { return m_ttDic.size(); }

    void OnCreate() override;
    void OnEnable() override;

private:
    struct TimeEvent {
        float period = 0;
        std::optional<int> callsLeft;  ///< None for a timer without an end.
        Action function;
        Action done;
        double due = 0;  ///< Game time; set while it is in `m_waiting`.
    };

    int Add(TimeEvent event);
    Engine::Routine StartWaits();
    Engine::Routine EndWaits();
    void Fire(int index);

    static inline Engine::Handle<TimeTool> m_instance;

    std::unordered_map<int, TimeEvent> m_ttDic;
    int m_ttIndex = 0;
    /// The handles whose wait begins at the end of this frame.
    std::vector<int> m_starting;
    /// Due time and handle, the earliest first.
    std::set<std::pair<double, int>> m_waiting;
};

}  // namespace GameFramework::Timer
