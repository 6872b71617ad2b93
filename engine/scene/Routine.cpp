/*
 * Carries coroutines across frames. A run holds a stack of routines and resumes the innermost; a
 * `co_await` passes through `await_transform`, which either pushes another routine or stores a
 * condition and the moment to test it. `ResumeAll` tests the stored conditions at its moment, and
 * `Resume` then runs on to the next wait. What a routine throws stays in the run until the
 * awaiting routine takes it or `Resume` logs it.
 */
#include "engine/scene/Routine.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/RoutineRun.h"
#include "engine/scene/SceneState.h"

namespace Engine {

using Promise = Routine::promise_type;

bool RoutineHandle::IsDone() const {
    const auto run = m_run.lock();
    return !run || run->IsDone();
}

void RoutineHandle::Stop() const {
    if (const auto run = m_run.lock()) run->Stop();
}

void Promise::Wait::await_resume() const {
    // Taking the failure out of the run means that one caught by the awaiting routine is not
    // logged later by `Resume`.
    if (const auto failure = std::exchange(promise->m_run->m_failure, nullptr)) std::rethrow_exception(failure);
}

void Promise::unhandled_exception() {
    m_run->m_failure = std::current_exception();
}

Promise::Wait Promise::await_transform(NextFrame) {
    // The frame number is captured at the await, so the condition is false at first and can't hold
    // in the same frame.
    return Until([frame = Time::FrameCount()] { return Time::FrameCount() > frame; });
}

Promise::Wait Promise::await_transform(EndOfFrame) {
    // The condition holds at once, yet the routine still suspends: `ResumeAll` tests a run once
    // per walk, so a second wait falls to the next frame.
    m_run->WaitFor(RoutineRun::Moment::EndOfFrame, [] { return true; });
    return {this};
}

Promise::Wait Promise::await_transform(Seconds seconds) {
    return Until([frame = Time::FrameCount(), due = Time::PreciseNow() + seconds.length] {
        return Time::FrameCount() > frame && IsDue(due, Time::PreciseNow());
    });
}

Promise::Wait Promise::await_transform(UnscaledSeconds seconds) {
    return Until([frame = Time::FrameCount(), due = Time::PreciseUnscaled() + seconds.length] {
        return Time::FrameCount() > frame && IsDue(due, Time::PreciseUnscaled());
    });
}

Promise::Wait Promise::await_transform(Routine&& routine) {
    // This leaves `m_waiting` false, so the loop in `Resume` goes straight on into the pushed
    // routine without losing a frame.
    m_run->Push(std::move(routine));
    return {this};
}

Promise::Wait Promise::await_transform(const RoutineHandle& routine) {
    return Until([routine] { return routine.IsDone(); });
}

Promise::Wait Promise::Until(std::function<bool()> isDone) {
    // A stopped run must suspend even when the condition already holds, or the routine would run
    // on past this wait.
    if (!m_run->IsDone() && isDone()) return {this, true};
    m_run->WaitFor(RoutineRun::Moment::AfterUpdates, std::move(isDone));
    return {this};
}

void RoutineRun::Start(const std::shared_ptr<RoutineRun>& run, Routine routine) {
    SceneState::Get().routines.push_back(run);
    run->Push(std::move(routine));
    run->Resume();
}

void RoutineRun::ResumeAll(Moment moment) {
    auto& routines = SceneState::Get().routines;
    std::erase_if(routines, [](const auto& run) { return run->m_done; });
    // Routines started during the walk lie beyond `count`, and have just had their turn.
    for (size_t i = 0, count = routines.size(); i < count && i < routines.size(); ++i) {
        const std::shared_ptr<RoutineRun> run = routines[i];
        if (run->m_done || run->m_moment != moment) continue;
        std::optional<bool> isOver;
        Log::Guard([&] { isOver = run->m_isOver(); });
        if (!isOver) {
            run->Stop();  // A wait that throws ends its routine, as a throw in the body does.
        } else if (*isOver) {
            run->Resume();
        }
    }
}

void RoutineRun::Stop() {
    m_done = true;
    // A coroutine can't be destroyed while it runs. Here only the flag is set, and `Resume` calls
    // `Stop` again once the routine has suspended.
    if (m_executing) return;
    m_isOver = nullptr;
    // Innermost first, and off the stack first: a local's destructor may stop this routine again.
    while (!m_stack.empty()) {
        const Routine innermost = std::move(m_stack.back());
        m_stack.pop_back();
    }
}

void RoutineRun::Push(Routine routine) {
    routine.m_coroutine.promise().m_run = this;
    m_stack.push_back(std::move(routine));
}

void RoutineRun::WaitFor(Moment moment, std::function<bool()> isOver) {
    m_moment = moment;
    m_isOver = std::move(isOver);
    m_waiting = true;
}

void RoutineRun::Resume() {
    m_executing = true;
    m_waiting = false;
    while (!m_done && !m_waiting) {
        // The handle is copied because an awaited routine is pushed during the resume, which may
        // reallocate `m_stack`.
        const auto innermost = m_stack.back().m_coroutine;
        innermost.resume();
        if (innermost.done()) m_stack.pop_back();
        if (m_stack.empty()) m_done = true;
    }
    m_executing = false;
    if (m_failure) Log::Guard([this] { std::rethrow_exception(std::exchange(m_failure, nullptr)); });
    if (m_done) Stop();
}

}  // namespace Engine
