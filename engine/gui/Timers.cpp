/*
 * Keeps a list of timers that one animation ticker advances each frame. Add starts the ticker, and
 * Advance stops it once the list is empty. Removing a timer only nulls its callback; Advance
 * erases such entries after its pass, so callbacks may add and remove timers freely.
 */
#include "engine/gui/Timers.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/gui/display/Stage.h"

namespace Engine::Gui {

const std::shared_ptr<Timers>& Timers::Instance() {
    static const auto instance = std::make_shared<Timers>();
    return instance;
}

void Timers::Add(float interval, int repeat, TimerCallback callback, std::any parameter) {
    Stage::Instance();  // Its frame is what ticks.
    Remove(callback);
    m_timers.push_back(std::make_shared<Timer>(Timer{interval, repeat, std::move(callback), std::move(parameter)}));
    m_ticker.Start();
}

void Timers::CallLater(TimerCallback callback, std::any parameter) {
    Add(0, 1, std::move(callback), std::move(parameter));
}

void Timers::AddUpdate(TimerCallback callback, std::any parameter) {
    Add(0, 0, std::move(callback), std::move(parameter));
}

bool Timers::Exists(const TimerCallback& callback) const {
    return callback && std::ranges::any_of(m_timers, [&](const auto& timer) { return timer->callback == callback; });
}

void Timers::Remove(const TimerCallback& callback) {
    for (const auto& timer : m_timers) {
        if (timer->callback == callback) timer->callback = nullptr;
    }
}

void Timers::Clear() {
    for (const auto& timer : std::exchange(m_timers, {})) timer->callback = nullptr;
}

void Timers::Advance(float seconds) {
    // Walks a copy, since a callback may change the list. A timer added during the pass first
    // counts time in the next one.
    for (const auto& timer : std::vector(m_timers)) {
        timer->elapsed += seconds;
        // With an interval of 1, an elapsed 2.5 calls back once and carries 0.5 over. An interval
        // of 0 passes in every frame.
        if (timer->elapsed < timer->interval) continue;
        // Keeps the beat, but makes up for no beats missed in a long frame.
        timer->elapsed = timer->interval > 0 ? std::fmod(timer->elapsed, timer->interval) : 0;
        const TimerCallback callback = timer->callback;
        // The last call drops the timer beforehand, so Exists is already false inside the
        // callback, and adding it again there makes a new timer that outlasts the erasing below.
        if (timer->repeat > 0 && --timer->repeat == 0) timer->callback = nullptr;
        Log::Guard([&] { callback(timer->parameter); });
    }
    std::erase_if(m_timers, [](const auto& timer) { return !timer->callback; });
    if (m_timers.empty()) m_ticker.Stop();
}

}  // namespace Engine::Gui
