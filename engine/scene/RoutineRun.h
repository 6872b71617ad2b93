#pragma once

#include <vector>

#include "engine/scene/Routine.h"

namespace Engine {

/// A started routine with the routines it awaits, and what the innermost is waiting for. Internal to the scene.
class RoutineRun : public std::enable_shared_from_this<RoutineRun> {
public:
    enum class Moment { AfterUpdates, EndOfFrame };

    /// Runs it to its first wait.
    static void Start(const std::shared_ptr<RoutineRun>& run, Routine routine);
    /// Resumes all that wait for this moment and whose wait is over, oldest first.
    static void ResumeAll(Moment moment);

    bool IsDone() const { return m_done; }
    void Stop();

private:
    friend class Routine::promise_type;

    void Push(Routine routine);
    void Resume();
    void WaitFor(Moment moment, std::function<bool()> isOver);

    /// Outermost first.
    std::vector<Routine> m_stack;
    std::exception_ptr m_failure;
    std::function<bool()> m_isOver;
    Moment m_moment = Moment::AfterUpdates;
    bool m_waiting = false;
    bool m_executing = false;
    bool m_done = false;
};

}  // namespace Engine
