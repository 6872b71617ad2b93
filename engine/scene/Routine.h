#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

class RoutineRun;

/// Resumes after the updates of a later frame.
struct NextFrame {};
/// Resumes once the frame is drawn. Two in a row take two frames.
struct EndOfFrame {};
/// Resumes after that much game time, and no sooner than the next frame.
struct Seconds {
    explicit Seconds(float seconds) : length(seconds) {}
    float length;
};
/// The same in unscaled time.
struct UnscaledSeconds {
    explicit UnscaledSeconds(float seconds) : length(seconds) {}
    float length;
};

/// Refers to a started routine without keeping it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRun> run) : m_run(std::move(run)) {}

    /// True once it has finished or been stopped, and for an empty handle.
    bool IsDone() const;
    explicit operator bool() const { return !IsDone(); }
    /// A routine that stops itself runs on to its next wait.
    void Stop() const;

private:
    std::weak_ptr<RoutineRun> m_run;
};

/// Work spread over frames. Nothing runs until `ScriptComponent::StartRoutine` or another routine's `co_await` takes
/// it.
///
///     Routine Lantern::Flicker(int times) {   // parameters by value: references would dangle
///         for (int i = 0; i < times; ++i) co_await Seconds(0.1f);
///         co_await FadeOut();                 // another routine, run in place
///         co_await request;                   // anything with IsDone(), or a shared_ptr to it
///     }
///
/// Write routines as functions, not as lambdas with captures, whose closure would not outlive the first wait. Keep
/// lambdas and braced temporaries out of a `co_await` expression too: GCC 12 destroys them twice.
class [[nodiscard]] Routine {
public:
    class promise_type;

    Routine(Routine&& other) noexcept : m_coroutine(std::exchange(other.m_coroutine, {})) {}
    ~Routine() {
        if (m_coroutine) m_coroutine.destroy();
    }

private:
    friend class RoutineRun;

    explicit Routine(std::coroutine_handle<promise_type> coroutine) : m_coroutine(coroutine) {}

    std::coroutine_handle<promise_type> m_coroutine;
};

class Routine::promise_type {
public:
    struct Wait {
        bool await_ready() const { return ready; }
        void await_suspend(std::coroutine_handle<>) const {}
        /// Passes on what an awaited routine threw.
        void await_resume() const;

        promise_type* promise;
        bool ready = false;
    };

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    Wait await_transform(NextFrame);
    Wait await_transform(EndOfFrame);
    Wait await_transform(Seconds seconds);
    Wait await_transform(UnscaledSeconds seconds);
    Wait await_transform(Routine&& routine);
    Wait await_transform(const RoutineHandle& routine);

    template <class Request>
    Wait await_transform(const std::shared_ptr<Request>& request) {
        return Until([request] { return !request || request->IsDone(); });
    }
    template <class Request>
    requires requires(const Request& request) { request.IsDone(); }
    Wait await_transform(const Request& request) {
        return Until([&request] { return request.IsDone(); });
    }

private:
    friend class RoutineRun;

    Wait Until(std::function<bool()> isDone);

    RoutineRun* m_run = nullptr;
};

}  // namespace Engine
