/*
 * Runs timers with two routines that share one map of pending events. A new handle goes into
 * m_starting; at the end of the frame StartWaits gives it a due time and puts it in m_waiting, or
 * fires it at once when its period is not positive. EndWaits fires what is due on later frames,
 * and a timer with calls left returns to m_starting.
 */
#include "client/framework/tools/TimeTool.h"

#include <algorithm>

#include "client/framework/boot/GameStart.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/Scene.h"

namespace GameFramework::Timer {
namespace {

using Engine::SceneObject;

Engine::Handle<SceneObject> FindHome() {
    if (const auto named = Engine::Scene::Find("TimeTool")) return named;
    const auto gameStart = GameStart::Instance();
    return gameStart && gameStart->TaskSchedule ? gameStart->TaskSchedule : SceneObject::Create("TimeTool");
}

}  // namespace

Engine::Handle<TimeTool> TimeTool::Instance() {
    if (!m_instance) m_instance = FindHome()->GetOrAddComponent<TimeTool>();
    return m_instance;
}

void TimeTool::OnCreate() {
    if (!m_instance) m_instance = this;
}

void TimeTool::OnEnable() {
    StartRoutine(StartWaits());
    StartRoutine(EndWaits());
}

int TimeTool::Delay(float time, Action function) {
    return Add({.period = time, .callsLeft = 1, .function = std::move(function), .done = {}});
}

int TimeTool::Countdown(float duration, Action function) {
    return Add({.period = duration, .callsLeft = std::nullopt, .function = std::move(function), .done = {}});
}

int TimeTool::Countdown(int tick, Action function, Action done) {
    function();
    // A tick of 3 gives four calls: one now and one after each second, with done following the
    // last.
    return Add({.period = 1, .callsLeft = std::max(tick, 1), .function = std::move(function), .done = std::move(done)});
}

int TimeTool::Add(TimeEvent event) {
    m_ttDic.emplace(++m_ttIndex, std::move(event));
    m_starting.push_back(m_ttIndex);
    return m_ttIndex;
}

void TimeTool::RemoveTimeEvent(int index) {
    // A handle still in m_starting may stay there, since StartWaits skips those that the map no
    // longer has.
    if (const auto removed = m_ttDic.extract(index)) m_waiting.erase({removed.mapped().due, index});
}

Engine::Routine TimeTool::StartWaits() {
    for (;;) {
        co_await Engine::EndOfFrame();
        // The list is emptied before the loop, so handles that callbacks add, or a repeating timer
        // without a period, wait for the next frame's end.
        for (const int index : std::exchange(m_starting, {})) {
            const auto found = m_ttDic.find(index);
            if (found == m_ttDic.end()) continue;

            TimeEvent& event = found->second;
            if (event.period > 0) {
                event.due = Engine::Time::PreciseNow() + event.period;
                m_waiting.emplace(event.due, index);
            } else {
                Fire(index);
            }
        }
    }
}

Engine::Routine TimeTool::EndWaits() {
    for (;;) {
        co_await Engine::NextFrame();
        while (!m_waiting.empty() && m_waiting.begin()->first <= Engine::Time::PreciseNow()) {
            Fire(m_waiting.extract(m_waiting.begin()).value().second);
        }
    }
}

/// Settles what becomes of the timer first, so that its callbacks are free to add and remove any.
void TimeTool::Fire(int index) {
    TimeEvent& event = m_ttDic.at(index);
    const bool isLast = event.callsLeft ? --*event.callsLeft == 0 : !event.function;
    // Copies, because the entry may be erased, here or by the callback itself, while its function
    // still runs.
    const Action function = event.function;
    const Action done = isLast ? event.done : Action();
    if (isLast) {
        m_ttDic.erase(index);
    } else {
        m_starting.push_back(index);
    }
    Engine::Log::Guard(function);
    Engine::Log::Guard(done);
}

}  // namespace GameFramework::Timer
