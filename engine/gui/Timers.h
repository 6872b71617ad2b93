#pragma once

#include <any>
#include <memory>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/gui/Ticker.h"

namespace Engine::Gui {

using TimerCallback = Delegate<void(const std::any&)>;

/// Calls back after a while, in unscaled time. A callback has at most one timer: adding it again restarts it.
class Timers : public Object {
public:
    static const std::shared_ptr<Timers>& Instance();

    /// `repeat` 0 goes on until removed.
    void Add(float interval, int repeat, TimerCallback callback, std::any parameter = {});
    /// Once, in the next frame.
    void CallLater(TimerCallback callback, std::any parameter = {});
    /// Every frame.
    void AddUpdate(TimerCallback callback, std::any parameter = {});
    bool Exists(const TimerCallback& callback) const;
    void Remove(const TimerCallback& callback);
    void Clear();

private:
    struct Timer {
        float interval;
        int repeat;
        TimerCallback callback;
        std::any parameter;
        float elapsed = 0;
    };

    void Advance(float seconds);

    std::vector<std::shared_ptr<Timer>> m_timers;
    Ticker m_ticker{*this, Ticker::Phase::Animation, [this](float seconds) { Advance(seconds); }};
};

}  // namespace Engine::Gui
